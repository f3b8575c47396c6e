#include <array>

#include "endless_loop.h"
#include "game_data/game_status.h"
#include "guest/resident_sections.h"
#include "opcode_handlers.h"
#include "script_fatal.h"
#include "script_interpreter/native.h"
#include "script_interpreter/opcodes.h"
#include "script_interpreter/scheduler.h"

namespace game {

namespace {

// Indexed by opcode; 0 (fetch) and 1 (the end marker) are the loop's own.
constexpr std::array<ScriptHandler, op::kLastOpcode + 1> kHandlers = {
    nullptr,
    nullptr,
    evt_handle_finish,
    evt_handle_label_mark,
    evt_handle_go_to_label,
    evt_handle_repeat,
    evt_handle_repeat_end,
    evt_handle_repeat_exit,
    evt_handle_pause_frames,
    evt_handle_pause_seconds,
    evt_handle_when_equal,
    evt_handle_when_not_equal,
    evt_handle_when_less,
    evt_handle_when_greater,
    evt_handle_when_less_or_equal,
    evt_handle_when_greater_or_equal,
    evt_handle_when_any_bit,
    evt_handle_when_no_bit,
    evt_handle_otherwise,
    evt_handle_when_end,
    evt_handle_select,
    evt_handle_select_raw,
    evt_handle_choice_equal,
    evt_handle_choice_not_equal,
    evt_handle_choice_less,
    evt_handle_choice_greater,
    evt_handle_choice_less_or_equal,
    evt_handle_choice_greater_or_equal,
    evt_handle_choice_else,
    evt_handle_choice_equal_or,
    evt_handle_choice_equal_and,
    evt_handle_choice_any_bit,
    evt_handle_choice_group_end,
    evt_handle_choice_in_range,
    evt_handle_select_exit,
    evt_handle_select_end,
    evt_handle_assign,
    evt_handle_assign_raw,
    evt_handle_assign_float,
    evt_handle_add_int,
    evt_handle_subtract_int,
    evt_handle_multiply_int,
    evt_handle_divide_int,
    evt_handle_remainder_int,
    evt_handle_add_float,
    evt_handle_subtract_float,
    evt_handle_multiply_float,
    evt_handle_divide_float,
    evt_handle_source_words,
    evt_handle_take_words_1,
    evt_handle_take_words_2,
    evt_handle_take_words_3,
    evt_handle_take_words_4,
    evt_handle_pick_word,
    evt_handle_source_floats,
    evt_handle_take_floats_1,
    evt_handle_take_floats_2,
    evt_handle_take_floats_3,
    evt_handle_take_floats_4,
    evt_handle_pick_float,
    evt_handle_attach_array,
    evt_handle_attach_flag_array,
    evt_handle_alloc_array,
    evt_handle_bit_and,
    evt_handle_bit_and_raw,
    evt_handle_bit_or,
    evt_handle_bit_or_raw,
    evt_run_native_call,
    evt_handle_spawn,
    evt_handle_spawn_get_id,
    evt_handle_spawn_and_wait,
    evt_handle_bind_event,
    evt_handle_unbind_own_event,
    evt_handle_stop_by_id,
    evt_handle_restart_at,
    evt_handle_change_priority,
    evt_handle_change_time_scale,
    evt_handle_change_group,
    evt_handle_bind_event_extended,
    evt_handle_group_suspend,
    evt_handle_group_resume,
    evt_handle_others_suspend,
    evt_handle_others_resume,
    evt_handle_id_suspend,
    evt_handle_id_resume,
    evt_handle_id_is_live,
    evt_handle_detached_block,
    evt_handle_detached_block_end,
    evt_handle_attached_block,
    evt_handle_attached_block_end,
    evt_handle_no_op_90,
    evt_handle_dump_arg,
    evt_handle_mark_word,
    evt_handle_no_op_93,
    evt_handle_yield_step,
};

// A step may dispatch as often as its script asks: a long loop that goes straight on ends
// when its count runs out. After every so many dispatches the step looks whether the
// script is caught in a loop that can never give up the step, where the game would hang
// without a word; past the last bound no script of the game can still be finite.
constexpr uint32_t kEndlessLoopCheckInterval = 1u << 20;
constexpr uint64_t kDispatchBound = uint64_t{1} << 32;

void fetch(guest::Rdram rdram, ScriptInstance script) {
  const guest::addr_t command = script.nextCommand();
  const uint32_t count = guest::load<uint32_t>(rdram, command + 4);
  script.currentCommand() = command;
  script.opcode() = guest::load<uint8_t>(rdram, command + 3);
  script.argPointer() = command + 8;
  script.callInProgress() = 0;
  script.argCount() = static_cast<uint8_t>(count);
  script.nextCommand() = command + 8 + 4 * count;
}

}  // namespace

int32_t evt_execute_next_command(guest::Rdram rdram, ScriptInstance script) {
  for (uint64_t dispatches = 1;; ++dispatches) {
    if (dispatches % kEndlessLoopCheckInterval == 0 && (dispatches >= kDispatchBound || in_endless_loop(rdram, script)))
      stop_script_thread(rdram, "a step that never yields", script);
    const uint8_t opcode = script.opcode();
    if (opcode > op::kLastOpcode)
      stop_script_thread(rdram, "an opcode above 94", script);
    int32_t status = kScriptDoneGoOn;
    if (opcode == op::FETCH) {
      fetch(rdram, script);
      status = kScriptRepeat;
    } else if (opcode != op::CODE_END_MARK) {
      status = kHandlers[opcode](rdram, script);
    }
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
  }
}
GUEST_FUNCTION(guest::kSection3, 0x802C7404, evt_execute_next_command)

}  // namespace game
