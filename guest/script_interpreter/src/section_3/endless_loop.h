#pragma once

// Whether a script is caught in a loop that can never give up the step: a loop that runs
// for good (a repeat of count 0, or a label and an unconditional jump back to it) around
// the command in progress, whose body holds only commands that go straight on and none
// that can leave it.

#include "game_data/script_instance.h"
#include "recomp/guest_memory.h"

namespace game {

bool in_endless_loop(guest::Rdram rdram, ScriptInstance script);

}  // namespace game
