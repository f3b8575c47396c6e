#pragma once

// The natives a demo's script drives the game with: the demo byte, and the buttons and
// stick fed to the game in place of the controller's while a demo runs.

#include "script_interpreter/native.h"

namespace game {

int32_t ReadDemoFlag(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t HoldDemoButtons(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReleaseDemoButtons(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ReplaceDemoButtons(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t TiltDemoStickPolar(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t TiltDemoStickXY(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
