#include <array>
#include <optional>
#include <utility>

#include "calls/script_interpreter.h"
#include "endless_loop.h"
#include "guest/resident_sections.h"
#include "recomp/cached_lookup.h"
#include "script_fatal.h"
#include "script_interpreter/command_step.h"
#include "script_interpreter/native.h"
#include "script_interpreter/opcode_handlers.h"
#include "script_interpreter/opcodes.h"
#include "script_interpreter/scheduler.h"

namespace game {

namespace {

// The handlers' addresses, indexed by opcode, each called through the lookup; 0 (fetch)
// and 1 (the end marker) are the loop's own.
constexpr std::array<guest::addr_t, op::kLastOpcode + 1> kHandlers = {
    0,
    0,
    call::evt_handle_finish.address,
    call::evt_handle_label_mark.address,
    call::evt_handle_go_to_label.address,
    call::evt_handle_repeat.address,
    call::evt_handle_repeat_end.address,
    call::evt_handle_repeat_exit.address,
    call::evt_handle_pause_frames.address,
    call::evt_handle_pause_seconds.address,
    call::evt_handle_when_equal.address,
    call::evt_handle_when_not_equal.address,
    call::evt_handle_when_less.address,
    call::evt_handle_when_greater.address,
    call::evt_handle_when_less_or_equal.address,
    call::evt_handle_when_greater_or_equal.address,
    call::evt_handle_when_any_bit.address,
    call::evt_handle_when_no_bit.address,
    call::evt_handle_otherwise.address,
    call::evt_handle_when_end.address,
    call::evt_handle_select.address,
    call::evt_handle_select_raw.address,
    call::evt_handle_choice_equal.address,
    call::evt_handle_choice_not_equal.address,
    call::evt_handle_choice_less.address,
    call::evt_handle_choice_greater.address,
    call::evt_handle_choice_less_or_equal.address,
    call::evt_handle_choice_greater_or_equal.address,
    call::evt_handle_choice_else.address,
    call::evt_handle_choice_equal_or.address,
    call::evt_handle_choice_equal_and.address,
    call::evt_handle_choice_any_bit.address,
    call::evt_handle_choice_group_end.address,
    call::evt_handle_choice_in_range.address,
    call::evt_handle_select_exit.address,
    call::evt_handle_select_end.address,
    call::evt_handle_assign.address,
    call::evt_handle_assign_raw.address,
    call::evt_handle_assign_float.address,
    call::evt_handle_add_int.address,
    call::evt_handle_subtract_int.address,
    call::evt_handle_multiply_int.address,
    call::evt_handle_divide_int.address,
    call::evt_handle_remainder_int.address,
    call::evt_handle_add_float.address,
    call::evt_handle_subtract_float.address,
    call::evt_handle_multiply_float.address,
    call::evt_handle_divide_float.address,
    call::evt_handle_source_words.address,
    call::evt_handle_take_words_1.address,
    call::evt_handle_take_words_2.address,
    call::evt_handle_take_words_3.address,
    call::evt_handle_take_words_4.address,
    call::evt_handle_pick_word.address,
    call::evt_handle_source_floats.address,
    call::evt_handle_take_floats_1.address,
    call::evt_handle_take_floats_2.address,
    call::evt_handle_take_floats_3.address,
    call::evt_handle_take_floats_4.address,
    call::evt_handle_pick_float.address,
    call::evt_handle_attach_array.address,
    call::evt_handle_attach_flag_array.address,
    call::evt_handle_alloc_array.address,
    call::evt_handle_bit_and.address,
    call::evt_handle_bit_and_raw.address,
    call::evt_handle_bit_or.address,
    call::evt_handle_bit_or_raw.address,
    call::evt_run_native_call.address,
    call::evt_handle_spawn.address,
    call::evt_handle_spawn_get_id.address,
    call::evt_handle_spawn_and_wait.address,
    call::evt_handle_bind_event.address,
    call::evt_handle_unbind_own_event.address,
    call::evt_handle_stop_by_id.address,
    call::evt_handle_restart_at.address,
    call::evt_handle_change_priority.address,
    call::evt_handle_change_time_scale.address,
    call::evt_handle_change_group.address,
    call::evt_handle_bind_event_extended.address,
    call::evt_handle_group_suspend.address,
    call::evt_handle_group_resume.address,
    call::evt_handle_others_suspend.address,
    call::evt_handle_others_resume.address,
    call::evt_handle_id_suspend.address,
    call::evt_handle_id_resume.address,
    call::evt_handle_id_is_live.address,
    call::evt_handle_detached_block.address,
    call::evt_handle_detached_block_end.address,
    call::evt_handle_attached_block.address,
    call::evt_handle_attached_block_end.address,
    call::evt_handle_no_op_90.address,
    call::evt_handle_dump_arg.address,
    call::evt_handle_mark_word.address,
    call::evt_handle_no_op_93.address,
    call::evt_handle_yield_step.address,
};

// Each handler's lookup, kept until the lookup changes: while nothing is registered,
// replaced or removed anywhere, a command costs no probe of the table, and the first
// command after a change finds what the lookup holds then (a replacement or a hook at a
// handler's address included).
constinit std::array<recomp::overlays::CachedLookup, op::kLastOpcode + 1> handler_lookups =
    []<size_t... I>(std::index_sequence<I...>) {
  return std::array{recomp::overlays::CachedLookup{kHandlers[I]}...};
}
(std::make_index_sequence<op::kLastOpcode + 1>{});

int32_t dispatch(guest::Rdram rdram, ScriptInstance script, uint8_t opcode) {
  return guest::abi::CallShapeOf<int32_t(ScriptInstance)>::Shape::run(rdram, handler_lookups[opcode].get(), script);
}

// A step may dispatch as often as its script asks: a long loop that goes straight on ends
// when its count runs out. After every so many dispatches the step looks whether the
// script is caught in a loop that can never give up the step, where the game would hang
// without a word; past the last bound no script of the game can still be finite.
constexpr uint32_t kEndlessLoopCheckInterval = 1u << 20;
constexpr uint64_t kDispatchBound = uint64_t{1} << 32;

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
      fetch_next_command(rdram, script);
      status = kScriptRepeat;
    } else if (opcode != op::CODE_END_MARK) {
      status = dispatch(rdram, script, opcode);
    }
    if (const std::optional<int32_t> report = step_report_for(rdram, script, status))
      return *report;
  }
}
GUEST_FUNCTION(guest::kSection3, 0x802C7404, evt_execute_next_command)

}  // namespace game
