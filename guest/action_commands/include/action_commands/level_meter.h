#pragma once

// The commands whose mashed meter reports a level rather than a pass or fail: the init
// and start they share.

#include <cstdint>

#include "action_commands/command_frame.h"
#include "script_interpreter/native.h"

namespace game {

inline constexpr int32_t kLevelPrompt = 0, kLevelFrame = 1, kLevelMeterDy = 28;

// The start of the init: the outcome bytes and the table, and, unless action commands
// are off (false), the command's id, anchor, state, meter and its prompt and frame.
bool begin_level_command_init(guest::Rdram rdram, int16_t id, guest::addr_t table);
// The start: (prepare time, input time, difficulty); false when action commands are off.
bool start_level_command(guest::Rdram rdram, ScriptInstance script);

}  // namespace game
