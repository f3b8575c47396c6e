#pragma once

// Battle script functions that tune the movement records before a move (pace, arc
// gravity, the leap's animations) and keep the scripts' own numbers per actor and per part.

#include "game_data/battle_section.h"
#include "script_interpreter/native.h"

namespace game {

int32_t PutActorArcGravity(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutActorAuxArcGravity(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutActorPace(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutActorAuxPace(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutPartArcGravity(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutPartPace(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutActorLeapAnimations(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchActorScratch(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutActorScratch(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AccumulateActorScratch(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchPartScratch(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutPartScratch(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AccumulatePartScratch(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
