/*
 * Carries out one bytecode command per call, once fetch_next_command has filled the script record.
 * A handler finds its argument words at `argPointer` and passes them through the functions of
 * arguments.h; `nextCommand` already points past the command, so only a jump has to change it. The
 * scanners supply addresses for jumps out of or within a block. step_report_for then turns the
 * returned status into a repeat, the next fetch or the end of the step. The handlers are declared
 * in opcode order, so the 89th, evt_handle_no_op_90, is opcode 90.
 */
#pragma once

// The handlers of opcodes 2 to 94, each a guest function called with the script record
// (through the lookup, as every guest function is: call::evt_handle_finish and the
// others); each answers with a status of the native protocol (script_interpreter/native.h).

#include "game_data/script_instance.h"

namespace game {

// The forward scanners of the blocks. Each starts at the command after the one in
// progress; reaching the end marker stops the script thread.
guest::addr_t evt_skip_if(guest::Rdram rdram, ScriptInstance script);               // after OTHERWISE or WHEN_END
guest::addr_t evt_skip_else(guest::Rdram rdram, ScriptInstance script);             // after WHEN_END
// The result lies beyond REPEAT_END, so that command's handler does not run on this way out;
// whatever it would settle for the loop is left to the caller.
guest::addr_t evt_skip_past_repeat_end(guest::Rdram rdram, ScriptInstance script);  // after REPEAT_END
// Unlike the scanners above, this one stops on the closing command and not after it, so a script
// sent there still executes SELECT_END.
guest::addr_t evt_skip_to_select_end(guest::Rdram rdram, ScriptInstance script);    // at SELECT_END
// The choice itself is the address returned, so its own test runs next; an address one command
// later would enter its body untested.
guest::addr_t evt_goto_next_case(guest::Rdram rdram, ScriptInstance script);        // at the next choice or SELECT_END
// Labels are limited per script: a 16th label command stops the script thread when the script is
// indexed, which leaves room for 15.
guest::addr_t evt_find_label(guest::Rdram rdram, ScriptInstance script, int32_t label);

// Once a script is terminated its record is gone, and kScriptEnded is the status to answer with:
// step_report_for tests it first and returns without touching the record, whereas both done
// statuses write `opcode`.
int32_t evt_handle_finish(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_label_mark(guest::Rdram rdram, ScriptInstance script);
// A jump amounts to a new `nextCommand`. A command at 0x80240000 with two argument words has left
// it at 0x80240010 (8 bytes of header, 4 per word); replacing that before answering done makes the
// following fetch read from the target.
int32_t evt_handle_go_to_label(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_repeat(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_repeat_end(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_repeat_exit(guest::Rdram rdram, ScriptInstance script);
// A wait lasts over several steps by answering kScriptBlocked: `opcode` then stays as it is and
// the same handler is called again at the next step. The fetch clears `callInProgress`, so a first
// call can be told from a repeat.
int32_t evt_handle_pause_frames(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_pause_seconds(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_when_equal(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_when_not_equal(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_when_less(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_when_greater(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_when_less_or_equal(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_when_greater_or_equal(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_when_any_bit(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_when_no_bit(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_otherwise(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_when_end(guest::Rdram rdram, ScriptInstance script);
// The tested value has to outlive this command, because each choice is fetched as a command of its
// own and its handler is handed nothing but the script record.
int32_t evt_handle_select(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_select_raw(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_choice_equal(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_choice_not_equal(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_choice_less(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_choice_greater(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_choice_less_or_equal(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_choice_greater_or_equal(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_choice_else(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_choice_equal_or(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_choice_equal_and(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_choice_any_bit(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_choice_group_end(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_choice_in_range(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_select_exit(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_select_end(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_assign(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_assign_raw(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_assign_float(guest::Rdram rdram, ScriptInstance script);
// evt_store_int returns the previous value of a word or byte variable, not the sum. Reads have a
// trap too: a word variable holding -225,000,000 counts as fixed point and gives its integer part,
// while -219,999,999 reads as itself.
int32_t evt_handle_add_int(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_subtract_int(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_multiply_int(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_divide_int(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_remainder_int(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_add_float(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_subtract_float(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_multiply_float(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_divide_float(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_source_words(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_take_words_1(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_take_words_2(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_take_words_3(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_take_words_4(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_pick_word(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_source_floats(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_take_floats_1(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_take_floats_2(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_take_floats_3(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_take_floats_4(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_pick_float(guest::Rdram rdram, ScriptInstance script);
// Array indices are not range-tested on access, so the attached storage must cover every index the
// script uses.
int32_t evt_handle_attach_array(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_attach_flag_array(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_alloc_array(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_bit_and(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_bit_and_raw(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_bit_or(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_bit_or_raw(guest::Rdram rdram, ScriptInstance script);
// A native's ScriptArgs cursor starts at `argPointer`, so on every call, repeats included, that
// must be the native's own first argument. It must not creep forward between calls.
int32_t evt_run_native_call(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_spawn(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_spawn_get_id(guest::Rdram rdram, ScriptInstance script);
// The parent receives the child's locals when the child ends, so its own locals may differ after
// this command.
int32_t evt_handle_spawn_and_wait(guest::Rdram rdram, ScriptInstance script);
// Binding does not start the script; the trigger's callback does, when its condition holds.
// Triggers are updated before the scheduler runs, so one bound during a script pass is first
// tested in the next frame.
int32_t evt_handle_bind_event(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_unbind_own_event(guest::Rdram rdram, ScriptInstance script);
// The id can be that of the calling script, whose record is then gone as after a finish.
int32_t evt_handle_stop_by_id(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_restart_at(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_change_priority(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_change_time_scale(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_change_group(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_bind_event_extended(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_group_suspend(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_group_resume(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_others_suspend(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_others_resume(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_id_suspend(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_id_resume(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_id_is_live(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_detached_block(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_detached_block_end(guest::Rdram rdram, ScriptInstance script);
// Lifetime depends on how a block is started: a thread from spawn_child_thread is cut short when
// its starter ends, a script from launch_script runs on.
int32_t evt_handle_attached_block(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_attached_block_end(guest::Rdram rdram, ScriptInstance script);
// Even a command without effect must answer done. With status 0 the opcode would stay in place and
// the script would never get past it.
int32_t evt_handle_no_op_90(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_dump_arg(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_mark_word(guest::Rdram rdram, ScriptInstance script);
int32_t evt_handle_no_op_93(guest::Rdram rdram, ScriptInstance script);
// The two done statuses differ in timing: kScriptDone leaves the next command for the next step,
// kScriptDoneGoOn runs it at once unless `freeze_state` is 2.
int32_t evt_handle_yield_step(guest::Rdram rdram, ScriptInstance script);

}  // namespace game
