#pragma once

// Rooms kkj_x518 and x519: the player's sprite drawn again from player sprite slot 1 as
// reflections, by the draw functions of the render tasks the rooms' shared hook queues
// each frame with the player record. Each faces the drawn camera with the player's roll
// (+0x8C) and turn (+0xA8) at the player sprite's world scale of 5/7.

#include "game_data/player_record.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kKkjX518Section, 518);
GUEST_SECTION(kX519Section, 519);

// The reflection in the mirror plane z = 0, slot 1 playing the player's animation.
void kkj_x518_draw_player_reflection(guest::Rdram rdram, PlayerRecord player);
// The same with the other-facing variant of the player's animation (id XOR 0x1000000).
void x519_draw_player_reflection(guest::Rdram rdram, PlayerRecord player);
// Slot 1 as it is, twice: upside down below the plane y = 0, then upright in the plane
// z = 0 as a faint copy (image effect 7 at alpha 20, cleared after).
void x519_draw_player_floor_reflection(guest::Rdram rdram, PlayerRecord player);

}  // namespace game
