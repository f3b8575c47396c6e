#pragma once

// The per-frame pass over the current table's scripts, in priority order (lower first),
// each for as many interpreter steps as its time scale has earned; and one step of one
// script.

#include "game_data/script_instance.h"

namespace game {

// What one step of a script reports to the scheduler.
inline constexpr int32_t kStepOver = 0;
inline constexpr int32_t kStepEndPass = 1;       // no further script runs this frame
inline constexpr int32_t kStepScriptEnded = -1;  // the record is gone

void update_scripts_frame(guest::Rdram rdram);
void order_scripts_by_priority(guest::Rdram rdram);
void visit_scripts_draw(guest::Rdram rdram);
int32_t evt_execute_next_command(guest::Rdram rdram, ScriptInstance script);

}  // namespace game
