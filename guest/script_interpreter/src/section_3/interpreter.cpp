#include <array>
#include <utility>

#include "calls/script_interpreter.h"
#include "endless_loop.h"
#include "game_data/game_status.h"
#include "guest/resident_sections.h"
#include "recomp/cached_lookup.h"
#include "script_fatal.h"
#include "script_interpreter/native.h"
#include "script_interpreter/opcode_handlers.h"
#include "script_interpreter/opcodes.h"
#include "script_interpreter/scheduler.h"

namespace game {

namespace {

// Each opcode's handler: the address the loop looks it up at, and the entry its
// declaration registers there with the host form that entry runs. 0 (fetch) and 1 (the
// end marker) are the loop's own.
struct OpcodeHandler {
  guest::addr_t address;
  recomp_func_t* entry;
  int32_t (*host)(guest::Rdram rdram, ScriptInstance script);
};

// The loop names the handlers' host forms (as GUEST_HOST_FORM lets the declarations do)
// only to run one where the lookup holds its own entry (dispatch, below).
#define OPCODE_HANDLER(function) \
  OpcodeHandler { call::function.address, &guest::entry<&function>, &function }
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
constexpr std::array<OpcodeHandler, op::kLastOpcode + 1> kHandlers = {
    OpcodeHandler{},
    OpcodeHandler{},
    OPCODE_HANDLER(evt_handle_finish),
    OPCODE_HANDLER(evt_handle_label_mark),
    OPCODE_HANDLER(evt_handle_go_to_label),
    OPCODE_HANDLER(evt_handle_repeat),
    OPCODE_HANDLER(evt_handle_repeat_end),
    OPCODE_HANDLER(evt_handle_repeat_exit),
    OPCODE_HANDLER(evt_handle_pause_frames),
    OPCODE_HANDLER(evt_handle_pause_seconds),
    OPCODE_HANDLER(evt_handle_when_equal),
    OPCODE_HANDLER(evt_handle_when_not_equal),
    OPCODE_HANDLER(evt_handle_when_less),
    OPCODE_HANDLER(evt_handle_when_greater),
    OPCODE_HANDLER(evt_handle_when_less_or_equal),
    OPCODE_HANDLER(evt_handle_when_greater_or_equal),
    OPCODE_HANDLER(evt_handle_when_any_bit),
    OPCODE_HANDLER(evt_handle_when_no_bit),
    OPCODE_HANDLER(evt_handle_otherwise),
    OPCODE_HANDLER(evt_handle_when_end),
    OPCODE_HANDLER(evt_handle_select),
    OPCODE_HANDLER(evt_handle_select_raw),
    OPCODE_HANDLER(evt_handle_choice_equal),
    OPCODE_HANDLER(evt_handle_choice_not_equal),
    OPCODE_HANDLER(evt_handle_choice_less),
    OPCODE_HANDLER(evt_handle_choice_greater),
    OPCODE_HANDLER(evt_handle_choice_less_or_equal),
    OPCODE_HANDLER(evt_handle_choice_greater_or_equal),
    OPCODE_HANDLER(evt_handle_choice_else),
    OPCODE_HANDLER(evt_handle_choice_equal_or),
    OPCODE_HANDLER(evt_handle_choice_equal_and),
    OPCODE_HANDLER(evt_handle_choice_any_bit),
    OPCODE_HANDLER(evt_handle_choice_group_end),
    OPCODE_HANDLER(evt_handle_choice_in_range),
    OPCODE_HANDLER(evt_handle_select_exit),
    OPCODE_HANDLER(evt_handle_select_end),
    OPCODE_HANDLER(evt_handle_assign),
    OPCODE_HANDLER(evt_handle_assign_raw),
    OPCODE_HANDLER(evt_handle_assign_float),
    OPCODE_HANDLER(evt_handle_add_int),
    OPCODE_HANDLER(evt_handle_subtract_int),
    OPCODE_HANDLER(evt_handle_multiply_int),
    OPCODE_HANDLER(evt_handle_divide_int),
    OPCODE_HANDLER(evt_handle_remainder_int),
    OPCODE_HANDLER(evt_handle_add_float),
    OPCODE_HANDLER(evt_handle_subtract_float),
    OPCODE_HANDLER(evt_handle_multiply_float),
    OPCODE_HANDLER(evt_handle_divide_float),
    OPCODE_HANDLER(evt_handle_source_words),
    OPCODE_HANDLER(evt_handle_take_words_1),
    OPCODE_HANDLER(evt_handle_take_words_2),
    OPCODE_HANDLER(evt_handle_take_words_3),
    OPCODE_HANDLER(evt_handle_take_words_4),
    OPCODE_HANDLER(evt_handle_pick_word),
    OPCODE_HANDLER(evt_handle_source_floats),
    OPCODE_HANDLER(evt_handle_take_floats_1),
    OPCODE_HANDLER(evt_handle_take_floats_2),
    OPCODE_HANDLER(evt_handle_take_floats_3),
    OPCODE_HANDLER(evt_handle_take_floats_4),
    OPCODE_HANDLER(evt_handle_pick_float),
    OPCODE_HANDLER(evt_handle_attach_array),
    OPCODE_HANDLER(evt_handle_attach_flag_array),
    OPCODE_HANDLER(evt_handle_alloc_array),
    OPCODE_HANDLER(evt_handle_bit_and),
    OPCODE_HANDLER(evt_handle_bit_and_raw),
    OPCODE_HANDLER(evt_handle_bit_or),
    OPCODE_HANDLER(evt_handle_bit_or_raw),
    OPCODE_HANDLER(evt_run_native_call),
    OPCODE_HANDLER(evt_handle_spawn),
    OPCODE_HANDLER(evt_handle_spawn_get_id),
    OPCODE_HANDLER(evt_handle_spawn_and_wait),
    OPCODE_HANDLER(evt_handle_bind_event),
    OPCODE_HANDLER(evt_handle_unbind_own_event),
    OPCODE_HANDLER(evt_handle_stop_by_id),
    OPCODE_HANDLER(evt_handle_restart_at),
    OPCODE_HANDLER(evt_handle_change_priority),
    OPCODE_HANDLER(evt_handle_change_time_scale),
    OPCODE_HANDLER(evt_handle_change_group),
    OPCODE_HANDLER(evt_handle_bind_event_extended),
    OPCODE_HANDLER(evt_handle_group_suspend),
    OPCODE_HANDLER(evt_handle_group_resume),
    OPCODE_HANDLER(evt_handle_others_suspend),
    OPCODE_HANDLER(evt_handle_others_resume),
    OPCODE_HANDLER(evt_handle_id_suspend),
    OPCODE_HANDLER(evt_handle_id_resume),
    OPCODE_HANDLER(evt_handle_id_is_live),
    OPCODE_HANDLER(evt_handle_detached_block),
    OPCODE_HANDLER(evt_handle_detached_block_end),
    OPCODE_HANDLER(evt_handle_attached_block),
    OPCODE_HANDLER(evt_handle_attached_block_end),
    OPCODE_HANDLER(evt_handle_no_op_90),
    OPCODE_HANDLER(evt_handle_dump_arg),
    OPCODE_HANDLER(evt_handle_mark_word),
    OPCODE_HANDLER(evt_handle_no_op_93),
    OPCODE_HANDLER(evt_handle_yield_step),
};
#pragma GCC diagnostic pop
#undef OPCODE_HANDLER

// Each handler's lookup, kept until the lookup changes: while nothing is registered,
// replaced or removed anywhere, a command costs no probe of the table, and the first
// command after a change finds what the lookup holds then.
constinit std::array<recomp::overlays::CachedLookup, op::kLastOpcode + 1> handler_lookups =
    []<size_t... I>(std::index_sequence<I...>) {
  return std::array{recomp::overlays::CachedLookup{kHandlers[I].address}...};
}
(std::make_index_sequence<op::kLastOpcode + 1>{});

// Calls what the lookup holds at the opcode's handler address. Where that is the
// handler's own entry, the loop runs the host form as the entry would, without placing
// the script in a0 and reading the status from v0; anything else there (a replacement, a
// hook) is called as any guest function.
int32_t dispatch(guest::Rdram rdram, ScriptInstance script, uint8_t opcode) {
  const OpcodeHandler& handler = kHandlers[opcode];
  recomp_func_t* const found = handler_lookups[opcode].get();
  if (found == handler.entry)
    return handler.host(rdram, script);
  return guest::abi::CallShapeOf<int32_t(ScriptInstance)>::Shape::run(rdram, found, script);
}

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
      status = dispatch(rdram, script, opcode);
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
