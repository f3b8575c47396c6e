#pragma once

// Small natives for global game state and for script variables: the time-freeze mode,
// the game mode, game-flag bits, the status bar's updates and visibility, angle wrapping
// of a variable, reads and writes through a variable that holds a variable reference,
// and zeroing a variable. The demo-input natives are in demo_input.h.

#include "script_interpreter/native.h"

namespace game {

int32_t ApplyTimeFreezeMode(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ChangeGameMode(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ChangeGameFlagBits(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ToggleStatusBarUpdates(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PinStatusBarHidden(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t WrapIntegerAngle(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t WrapFloatAngle(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t StoreThroughReference(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t LoadThroughReference(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ZeroVariable(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
