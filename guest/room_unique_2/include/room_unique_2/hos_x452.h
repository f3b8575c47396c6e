#pragma once

// Room hos_x452: an NPC that circles the player 70 units out, 3 degrees a frame, with
// sparkles every 13 frames, and then spirals in onto the player; several can orbit at
// once, spaced 51 degrees apart by their slot numbers. And one effect started with fixed
// arguments.

#include "game_data/script_instance.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kHosX452Section, 452);

// (NPC id, slot number, a word kept in local variable 15): 0 while it runs, 2 at the end
// of the spiral.
int32_t hos_x452_OrbitNpcAroundPlayer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Returns 2.
int32_t hos_x452_SpawnEffect0F(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
