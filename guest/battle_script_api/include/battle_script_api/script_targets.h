#pragma once

// Battle script functions with which a turn script chooses whom to attack: build the own
// actor's target list with chosen targeting flags, walk it in its target order, pick a
// target in the actor's column, and read or set the chosen target.

#include "game_data/battle_section.h"
#include "script_interpreter/native.h"

namespace game {

int32_t ListOwnTargetsAtLocations(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ListOwnTargetsAtStations(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t TakeSelectedTarget(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AssignChosenTarget(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t StepOwnTarget(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PickTargetInColumn(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchOwnTargetCount(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchChosenTarget(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
