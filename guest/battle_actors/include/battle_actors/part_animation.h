#pragma once

// Animating an actor's parts (the player's through player sprite slot 0, everyone else's
// through its NPC sprite instance), the per-actor and per-part setters by id and index,
// the player's animation for an animation key and the actor's auxiliary script.

#include "data/battle_actors.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_section.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "recomp/guest_function.h"

namespace game {

// Battle code data: the auxiliary script started with one argument.
GUEST_DATA(kBattleSection, 0x80293820, kActorAuxScript, guest::addr_t)

// A negative or unchanged animation id does nothing (the sprite is not restarted).
void change_actor_part_anim(guest::Rdram rdram, int32_t id, int32_t index, int32_t anim);
void change_part_anim(guest::Rdram rdram, BattleActor actor, ActorPartRecord part, int32_t anim);
void set_actor_part_anim_rate(guest::Rdram rdram, int32_t id, int32_t index, float rate);
void set_actor_yaw(guest::Rdram rdram, int32_t id, int32_t degrees);
void set_actor_part_yaw(guest::Rdram rdram, int32_t id, int32_t index, int32_t degrees);
// Index 0 (and every index of the player) names the actor's own flags.
void set_actor_or_part_flags(guest::Rdram rdram, int32_t id, int32_t index, uint32_t bits);
void clear_actor_or_part_flags(guest::Rdram rdram, int32_t id, int32_t index, uint32_t bits);
// The player part's animation for a key after the low-HP and status remaps; 0 without a
// table.
uint32_t player_anim_for_key(guest::Rdram rdram, int32_t key);
ScriptInstance launch_actor_aux_script(guest::Rdram rdram, int32_t arg);

}  // namespace game
