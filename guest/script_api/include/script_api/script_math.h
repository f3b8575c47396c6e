#pragma once

// Arithmetic the bytecode lacks: an eased interpolation stepped in the script's local
// words, a random number, headings between NPCs and the player, ground-plane distances,
// waits on the player's distance from a point, and a point moved along a heading.

#include "script_interpreter/native.h"

namespace game {

int32_t StartLocalInterpolation(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t StepLocalInterpolation(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t PickRandomNumber(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t HeadingFromNpcToNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t HeadingFromPlayerToNpc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t HeadingFromNpcToPlayer(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AwaitPlayerNearPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t IsPlayerNearPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t AwaitPlayerAwayFromPoint(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t MovePointAlongHeading(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t GetPlanarDistance(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
