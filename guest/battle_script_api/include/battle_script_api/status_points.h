#pragma once

// Battle script functions on an enemy's status point (where its HP bar is drawn) and the
// corrections of its status icons: the point is placed from the home or the current
// position with the blueprint's offsets (and a shift of the script's choosing), and the
// placers bring the HP bar's fill up to date.

#include "game_data/battle_section.h"
#include "script_interpreter/native.h"

namespace game {

int32_t PlaceStatusPointAtStation(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PlaceStatusPointAtLocation(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutStatusPointShift(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutStatusDisplayShifts(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
