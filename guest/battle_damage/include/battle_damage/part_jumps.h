#pragma once

// Battle script commands that carry one part of an actor through the air on the part's own
// movement record, apart from the actor: a ballistic jump and a drop to a point given as
// arguments, and a fall to the ground. Each blocks its script until the motion ends.

#include "game_data/battle_section.h"
#include "script_interpreter/native.h"

namespace game {

int32_t JumpPartArc(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t DropPartToGoal(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t DropPartToGround(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
