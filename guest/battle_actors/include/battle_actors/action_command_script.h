#pragma once

// The battle script functions through which move and item scripts run an action command:
// getters and setters of the bytes the commands, the scripts and the damage routines
// share, the meter's set-up, and the two ends of the running command.

#include "script_interpreter/native.h"

namespace game {

// The sound a command may leave running, stopped when the command is ended with it.
inline constexpr int32_t kActionCommandLoopSound = static_cast<int32_t>(0x80000041u);
// Commands that the ending with the sound leaves to run out by themselves.
inline constexpr int16_t kCommandWhirlwind = 5, kCommandStopLeech = 6;

int32_t SetBattleWord434(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetupActionCommandMeter(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t GetActionResult(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetActionResult(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetCommandInputMode(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t GetCommandInputMode(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetActionCommandDelay(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t GetAutoSuccess(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetAutoSuccess(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ClearBattleFlag4000(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t EndActionCommandWithSound(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t EndActionCommand(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetMeterVisible(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PeekActionResult(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t GetBattleByte86(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetBattleByte86(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t GetGuardResult(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t GetBattleByte84(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetBattleByte84(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t GetBattleByte85(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetBattleByte85(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
