#pragma once

// Small routines of the main segment beside the collision code: the demo battles'
// player loadout, two script natives room scripts call, and a query of the encounter
// status.

#include "recomp/guest_function.h"
#include "script_interpreter/native.h"

namespace game {

// Resets the player's statistics to the attract-mode demo's loadout.
void set_demo_player_loadout(guest::Rdram rdram);

// Waits until the player stands within a view cone of the script owner's NPC (locals 0
// to 3: view distance, distance mode, view heading or -1, view angle; local 10: the
// NPC's animation); then local 0 = 1.
int32_t AwaitPlayerInNpcView(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// Local 0 wrapped into [0, 360); local 2 = a level from 255 (along z) to 160 (along x).
int32_t FoldAngleToLevel(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// 1 when the encounter status's marker byte has been set.
int32_t encounter_marker_is_set(guest::Rdram rdram);

}  // namespace game
