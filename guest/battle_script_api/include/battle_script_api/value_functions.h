#pragma once

// Battle script functions that compute values: ids composed from a script word and
// integers, variables scaled by the script's own actor's size factor, and a variable
// halved while the own actor carries one status.

#include "game_data/battle_section.h"
#include "script_interpreter/native.h"

namespace game {

inline constexpr int32_t kHalvingStatus = 10;

int32_t ComposeIdLowFE(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ComposeIdFlagged(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ScaleByOwnActor(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ScaleByOwnActor2(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ScaleByOwnActor3(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t HalveForOwnStatus10(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
