#pragma once

// Battle script functions that arrange an actor's parts: where each sits (an offset from
// the actor, or a position of its own), where it is aimed at, the actor's draw offset, the
// parts' animations and their rates, and the yaw of the actor and its parts.

#include "game_data/battle_section.h"
#include "script_interpreter/native.h"

namespace game {

int32_t FetchPartPlacement(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutPartPlacement(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchPartDrawnLocation(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutPartAimOffset(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchPartShift(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutPartShift(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t NudgePartShift(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutActorDrawShift(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PlayPartAnimation(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchPartAnimation(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutPartAnimationSpeed(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutActorFacing(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchActorFacing(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutPartFacing(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchPartFacing(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
