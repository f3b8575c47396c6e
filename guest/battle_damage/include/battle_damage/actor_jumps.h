#pragma once

// Battle script commands that carry a whole actor through the air toward the goal of one
// of its movement records: ballistic jumps (plain, on the second record, mirrored, and one
// that rebounds off the goal height) and drops to the goal or to the ground. Each blocks
// its script until the motion ends.

#include "game_data/battle_section.h"
#include "script_interpreter/native.h"

namespace game {

int32_t JumpActorArc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t JumpActorAltArc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t JumpActorMirroredArc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t JumpActorReboundArc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t DropActorToGround(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t DropActorToGoal(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
