#pragma once

// Starting and ending scripts. A script may wait for a child (started with
// `spawn_child_script`: the parent sleeps until the child ends and then receives the
// child's locals), own threads (`spawn_child_thread`: they end when it ends), or stand
// alone (`launch_script`). A full table, a failed allocation and a 16th label command
// stop the script thread for good.

#include "game_data/script_instance.h"

namespace game {

ScriptInstance launch_script(guest::Rdram rdram, guest::addr_t bytecode, int32_t priority, int32_t initialState);
ScriptInstance launch_script_in_group(guest::Rdram rdram, guest::addr_t bytecode, int32_t priority,
                                      int32_t initialState, int32_t group);
ScriptInstance spawn_child_script(guest::Rdram rdram, ScriptInstance parent, guest::addr_t bytecode,
                                  int32_t initialState);
ScriptInstance spawn_child_thread(guest::Rdram rdram, ScriptInstance starter, guest::addr_t bytecode,
                                  int32_t initialState);

// Ends a script after its awaited child and its threads; wakes the parent waiting for
// it. A record that is not in the current table is left alone.
void terminate_script(guest::Rdram rdram, ScriptInstance script);
void stop_scripts_with_id(guest::Rdram rdram, int32_t id);
void terminate_all_scripts(guest::Rdram rdram);

ScriptInstance rewind_script(guest::Rdram rdram, ScriptInstance script);
ScriptInstance restart_script_at(guest::Rdram rdram, ScriptInstance script, guest::addr_t bytecode, int32_t extraState);
// Rebuilds the label index from `nextCommand` to the end marker.
void evt_index_labels(guest::Rdram rdram, ScriptInstance script);

}  // namespace game
