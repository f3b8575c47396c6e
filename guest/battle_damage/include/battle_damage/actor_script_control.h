#pragma once

// Battle script functions on an actor's script slots: binding the turn, event and phase
// scripts' sources, starting the background script, and suspending, resuming or
// restarting the turn and background scripts that run.

#include "game_data/battle_section.h"
#include "script_interpreter/native.h"

namespace game {

int32_t SetActorTurnScript(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SuspendActorTurnScript(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ResumeActorTurnScript(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t StartActorBackgroundScript(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t ControlActorBackgroundScript(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetActorEventScript(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t SetActorPhaseScript(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
