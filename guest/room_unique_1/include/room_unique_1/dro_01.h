#pragma once

// Room dro_01's own code: the listener its player-orbit monitor calls while the player
// circles the red tree, a play-time check, a random point around a centre on the side
// away from the player, and a wait until the player crosses a line.

#include "data/room_unique_1.h"
#include "game_data/script_instance.h"
#include "guest/data.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "room_shared_1/orbit_monitor.h"

namespace game {

GUEST_SECTION(kDro01Section, 411);

// The script the listener starts once the player has circled the tree enough.
GUEST_DATA(kDro01Section, 0x80248504, dro_01_red_tree_script, guest::addr_t)

// The orbit monitor's listener, (record, event).
void dro_01_red_tree_orbit_listener(guest::Rdram rdram, OrbitMonitorRecord record, int32_t event);
// Local 0 = 0 once 30 minutes of play have passed since the stamp, else 1; returns 2.
int32_t dro_01_CheckPlayTimeElapsed(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Locals 0 and 1 = x and z of a point 30 to 50 from (183, -75), turned 30 to 40 degrees
// from the owner NPC's bearing away from the player's side; returns 2.
int32_t dro_01_PickPointAwayFromPlayer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// (x1, z1, x2, z2): waits (0, local 0 = 1) while the player is on or beyond the line
// through the two points, then 2 with local 0 = 0.
int32_t dro_01_WaitForPlayerAcrossLine(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
