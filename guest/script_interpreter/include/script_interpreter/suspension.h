#pragma once

// Pausing and resuming scripts without losing their place. A suspend or resume always
// walks a script's whole tree (its awaited child and its threads, recursively); each
// member is affected only when its `groupMask` shares a bit with the mask given.

#include "game_data/script_instance.h"

namespace game {

void suspend_script_tree(guest::Rdram rdram, ScriptInstance script, int32_t mask);
void resume_script_tree(guest::Rdram rdram, ScriptInstance script, int32_t mask);
void suspend_scripts_with_id(guest::Rdram rdram, int32_t id);
void resume_scripts_with_id(guest::Rdram rdram, int32_t id);
void suspend_scripts_with_id_masked(guest::Rdram rdram, int32_t id, int32_t mask);
void resume_scripts_with_id_masked(guest::Rdram rdram, int32_t id, int32_t mask);
void suspend_scripts_in_group(guest::Rdram rdram, int32_t mask);
void resume_scripts_in_group(guest::Rdram rdram, int32_t mask);
void suspend_other_scripts(guest::Rdram rdram, ScriptInstance spared, int32_t mask);
void resume_other_scripts(guest::Rdram rdram, ScriptInstance spared, int32_t mask);
// Applies the time-freeze mode to the whole table (at every start, rewind and restart).
void suspend_frozen_scripts(guest::Rdram rdram);
// The encounter code's hold bit on a whole tree; no group test.
void set_script_tree_bits(guest::Rdram rdram, ScriptInstance script, int32_t bits);
void clear_script_tree_bits(guest::Rdram rdram, ScriptInstance script, int32_t bits);

}  // namespace game
