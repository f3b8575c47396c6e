#pragma once

// The parts of a script's step (evt_execute_next_command) around each command's handler,
// inlined where the step runs: reading the next command into the script's record (the
// FETCH opcode), and what the step does with a handler's status: nothing where the next
// command runs at once, else the step's report to the scheduler.

#include <optional>

#include "game_data/game_status.h"
#include "game_data/script_instance.h"
#include "script_interpreter/native.h"
#include "script_interpreter/opcodes.h"
#include "script_interpreter/scheduler.h"

namespace game {

inline void fetch_next_command(guest::Rdram rdram, ScriptInstance script) {
  const guest::addr_t command = script.nextCommand();
  const uint32_t count = guest::load<uint32_t>(rdram, command + 4);
  script.currentCommand() = command;
  script.opcode() = guest::load<uint8_t>(rdram, command + 3);
  script.argPointer() = command + 8;
  script.callInProgress() = 0;
  script.argCount() = static_cast<uint8_t>(count);
  script.nextCommand() = command + 8 + 4 * count;
}

inline std::optional<int32_t> step_report_for(guest::Rdram rdram, ScriptInstance script, int32_t status) {
  if (status == kScriptEnded)
    return kStepScriptEnded;
  if (status < 0)
    return kStepEndPass;
  if (status == kScriptBlocked)
    return kStepOver;
  if (status == kScriptDone || status == kScriptDoneGoOn) {
    script.opcode() = op::FETCH;
    if (status == kScriptDone || game_status(rdram).freeze_state() == 2)
      return kStepOver;
  }
  return std::nullopt;
}

}  // namespace game
