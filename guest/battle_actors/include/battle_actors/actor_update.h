#pragma once

// The actors' update each frame before anything is drawn: each part's sprite animation is
// advanced and its world position resolved, the shadows of the actor and of its parts are
// laid on the floor below them, and the actor's render mode (opaque or translucent) is
// chosen for the frame's drawing.

#include "data/battle_actors.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_section.h"
#include "guest/data.h"
#include "recomp/guest_function.h"

namespace game {

// Four-byte rows by actor type (battle code data); byte 3 moves the actor's shadow in z.
GUEST_DATA(kBattleSection, 0x80282EE8, kActorShadowOffsets, guest::addr_t)

void btl_update_enemy_actors(guest::Rdram rdram);
void btl_update_player_side_actors(guest::Rdram rdram);
void btl_update_sprite_actor(guest::Rdram rdram, int32_t is_partner, BattleActor actor);
void btl_update_player_actor(guest::Rdram rdram);

}  // namespace game
