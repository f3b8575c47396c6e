#pragma once

// Battle script functions that turn, tilt and stretch actors and their parts: rotation
// angles about the three axes, the pivot they turn about, and three-axis scales.

#include "game_data/battle_section.h"
#include "script_interpreter/native.h"

namespace game {

// A component of an actor's orientation that, truncated, equals this keeps its angle.
inline constexpr int32_t kKeepAngle = -250000000;

int32_t PutActorOrientation(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutActorPivot(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchActorOrientation(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutPartOrientation(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutPartPivot(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchPartOrientation(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutActorStretch(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutActorStretchFactor(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchActorStretch(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PutPartStretch(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t FetchPartStretch(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
