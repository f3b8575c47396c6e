#pragma once

// The two script contexts (field and battle) and the lookups in the current one. The
// game-status byte +0x70 picks the context; every lookup reads `currentScriptTable`
// afresh.

#include "game_data/script_instance.h"

namespace game {

// Selects the context and forgets its scripts (the records are not freed), its run
// order and its context variables.
void reset_script_tables(guest::Rdram rdram);
// Selects the context; its scripts go on where they were.
void select_script_tables(guest::Rdram rdram);

ScriptInstance script_in_slot(guest::Rdram rdram, int32_t slot);
ScriptInstance find_script_by_id(guest::Rdram rdram, int32_t id);  // null when none
int32_t is_script_id_live(guest::Rdram rdram, int32_t id);
int32_t is_script_live(guest::Rdram rdram, ScriptInstance script);  // by address, not id

void set_script_run_priority(guest::Rdram rdram, ScriptInstance script, int32_t priority);
void set_script_group_mask(guest::Rdram rdram, ScriptInstance script, int32_t mask);
void set_script_step_rate(guest::Rdram rdram, ScriptInstance script, float factor);  // factor x `defaultStepRate`
void set_default_step_rate(guest::Rdram rdram, float rate);
float get_default_step_rate(guest::Rdram rdram);

}  // namespace game
