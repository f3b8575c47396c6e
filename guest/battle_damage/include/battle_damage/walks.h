#pragma once

// Battle script commands that walk an actor (on either of its movement records) or one of
// its parts over the ground to a goal at an even speed, with step dust and the footsteps
// of its sound set. Each blocks its script until the walk ends.

#include "game_data/battle_section.h"
#include "script_interpreter/native.h"

namespace game {

int32_t WalkActorToGoal(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t WalkActorAltToGoal(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t WalkPartToGoal(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
