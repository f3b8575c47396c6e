// Opcodes that start and stop scripts, run blocks as scripts, suspend and resume, and
// change a script's priority, time scale and group; and the debug opcodes.

#include <cstdio>

#include "calls/script_interpreter.h"
#include "command_args.h"
#include "data/script_interpreter.h"
#include "guest/data.h"
#include "guest/resident_sections.h"
#include "script_fatal.h"
#include "script_interpreter/lifecycle.h"
#include "script_interpreter/opcode_handlers.h"
#include "script_interpreter/opcodes.h"
#include "script_interpreter/script_tables.h"
#include "script_interpreter/suspension.h"

namespace game {

namespace {

GUEST_DATA(guest::kNoSection, 0x802DACA0, kDebugTextBuffer, guest::addr_t)

// What an independent script started by another one takes over from it.
void inherit(ScriptInstance from, ScriptInstance to) {
  to.ownerActorId() = from.ownerActorId();
  to.ownerNpcId() = from.ownerNpcId();
  for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
    to.localWords(i) = from.localWords(i).get();
  for (int i = 0; i < ScriptInstance::kLocalFlagWords; ++i)
    to.localFlagWords(i) = from.localFlagWords(i).get();
  to.arrayAddress() = from.arrayAddress().get();
  to.flagArrayAddress() = from.flagArrayAddress().get();
}

ScriptInstance spawn(guest::Rdram rdram, ScriptInstance script, guest::addr_t bytecode, int32_t state) {
  const ScriptInstance started =
      call::launch_script_in_group(rdram, bytecode, script.runPriority(), state, script.groupMask());
  inherit(script, started);
  return started;
}

// The commands of a block run as a script of its own, up to the first `end` command
// (blocks do not nest); the starting script goes on after it.
guest::addr_t skip_block(guest::Rdram rdram, ScriptInstance script, uint32_t end) {
  for (CommandWalk walk(rdram, script.nextCommand());;) {
    if (walk.opcode_word() == end)
      return walk.following();
    if (!walk.advance())
      stop_script_thread(rdram, "a block without its end command", script);
  }
}

int32_t end_block_script(guest::Rdram rdram, ScriptInstance script) {
  call::terminate_script(rdram, script);
  return kScriptEnded;
}

// The debug description of an argument word: the space, the index and the value.
const char* space_name(VarSpace space) {
  static constexpr const char* kNames[] = {"ArrayFlag", "ArrayWord",   "SaveByte",  "SaveByteB",   "SaveFlag",
                                           "SaveFlagB", "ContextFlag", "LocalFlag", "ContextWord", "LocalWord"};
  return kNames[static_cast<int>(space)];
}

}  // namespace

int32_t evt_handle_spawn(guest::Rdram rdram, ScriptInstance script) {
  spawn(rdram, script, static_cast<guest::addr_t>(int_arg(script, 0)), 0);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(guest::kSection3, 0x802C646C, evt_handle_spawn)

int32_t evt_handle_spawn_get_id(guest::Rdram rdram, ScriptInstance script) {
  const ScriptInstance started = spawn(rdram, script, static_cast<guest::addr_t>(int_arg(script, 0)), 0);
  call::evt_store_int(rdram, script, raw_arg(script, 1), started.scriptId());
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(guest::kSection3, 0x802C6524, evt_handle_spawn_get_id)

// The child runs and this script sleeps until it ends; the command is over already, so
// that the woken script fetches its next command. The status keeps the scheduler from
// stepping the sleeping script again this frame.
int32_t evt_handle_spawn_and_wait(guest::Rdram rdram, ScriptInstance script) {
  call::spawn_child_script(rdram, script, static_cast<guest::addr_t>(int_arg(script, 0)), 0);
  script.opcode() = op::FETCH;
  return kScriptEnded;
}
GUEST_FUNCTION(guest::kSection3, 0x802C65FC, evt_handle_spawn_and_wait)

// A script can end itself this way, by its own id or as a child or thread of a script it
// stops; either way the loop must not touch its record again.
int32_t evt_handle_stop_by_id(guest::Rdram rdram, ScriptInstance script) {
  call::stop_scripts_with_id(rdram, int_arg(script, 0));
  return call::is_script_live(rdram, script) != 0 ? kScriptDoneGoOn : kScriptEnded;
}
GUEST_FUNCTION(guest::kSection3, 0x802C6870, evt_handle_stop_by_id)

int32_t evt_handle_restart_at(guest::Rdram rdram, ScriptInstance script) {
  script.firstCommand() = static_cast<guest::addr_t>(int_arg(script, 0));
  call::rewind_script(rdram, script);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(guest::kSection3, 0x802C6640, evt_handle_restart_at)

int32_t evt_handle_change_priority(guest::Rdram rdram, ScriptInstance script) {
  call::set_script_run_priority(rdram, script, int_arg(script, 0));
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(guest::kSection3, 0x802C689C, evt_handle_change_priority)

int32_t evt_handle_change_time_scale(guest::Rdram rdram, ScriptInstance script) {
  call::set_script_step_rate(rdram, script, float_arg(script, 0));
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(guest::kSection3, 0x802C68D8, evt_handle_change_time_scale)

int32_t evt_handle_change_group(guest::Rdram rdram, ScriptInstance script) {
  call::set_script_group_mask(rdram, script, int_arg(script, 0));
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(guest::kSection3, 0x802C6914, evt_handle_change_group)

int32_t evt_handle_group_suspend(guest::Rdram rdram, ScriptInstance script) {
  call::suspend_scripts_in_group(rdram, int_arg(script, 0));
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(guest::kSection3, 0x802C6950, evt_handle_group_suspend)

int32_t evt_handle_group_resume(guest::Rdram rdram, ScriptInstance script) {
  call::resume_scripts_in_group(rdram, int_arg(script, 0));
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(guest::kSection3, 0x802C697C, evt_handle_group_resume)

int32_t evt_handle_others_suspend(guest::Rdram rdram, ScriptInstance script) {
  call::suspend_other_scripts(rdram, script, int_arg(script, 0));
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(guest::kSection3, 0x802C69A8, evt_handle_others_suspend)

int32_t evt_handle_others_resume(guest::Rdram rdram, ScriptInstance script) {
  call::resume_other_scripts(rdram, script, int_arg(script, 0));
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(guest::kSection3, 0x802C69E4, evt_handle_others_resume)

int32_t evt_handle_id_suspend(guest::Rdram rdram, ScriptInstance script) {
  call::suspend_scripts_with_id(rdram, int_arg(script, 0));
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(guest::kSection3, 0x802C6A20, evt_handle_id_suspend)

int32_t evt_handle_id_resume(guest::Rdram rdram, ScriptInstance script) {
  call::resume_scripts_with_id(rdram, int_arg(script, 0));
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(guest::kSection3, 0x802C6A4C, evt_handle_id_resume)

int32_t evt_handle_id_is_live(guest::Rdram rdram, ScriptInstance script) {
  call::evt_store_int(rdram, script, raw_arg(script, 1), call::is_script_id_live(rdram, int_arg(script, 0)));
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(guest::kSection3, 0x802C6A78, evt_handle_id_is_live)

int32_t evt_handle_detached_block(guest::Rdram rdram, ScriptInstance script) {
  const guest::addr_t start = script.nextCommand();
  script.nextCommand() = skip_block(rdram, script, op::DETACHED_BLOCK_END);
  spawn(rdram, script, start, ScriptInstance::kJoinRunningPass | ScriptInstance::kStartedAsBlock);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(guest::kSection3, 0x802C6C78, evt_handle_detached_block)

int32_t evt_handle_detached_block_end(guest::Rdram rdram, ScriptInstance script) {
  return end_block_script(rdram, script);
}
GUEST_FUNCTION(guest::kSection3, 0x802C6D4C, evt_handle_detached_block_end)

// The block runs as a thread of this script and ends when this script ends.
int32_t evt_handle_attached_block(guest::Rdram rdram, ScriptInstance script) {
  const guest::addr_t start = script.nextCommand();
  script.nextCommand() = skip_block(rdram, script, op::ATTACHED_BLOCK_END);
  const ScriptInstance thread = call::spawn_child_thread(
      rdram, script, start, ScriptInstance::kJoinRunningPass | ScriptInstance::kStartedAsBlock);
  thread.groupMask() = script.groupMask().get();
  thread.ownerActorId() = script.ownerActorId().get();
  thread.ownerNpcId() = script.ownerNpcId().get();
  thread.arrayAddress() = script.arrayAddress().get();
  thread.flagArrayAddress() = script.flagArrayAddress().get();
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(guest::kSection3, 0x802C6D6C, evt_handle_attached_block)

int32_t evt_handle_attached_block_end(guest::Rdram rdram, ScriptInstance script) {
  return end_block_script(rdram, script);
}
GUEST_FUNCTION(guest::kSection3, 0x802C6DF4, evt_handle_attached_block_end)

int32_t evt_handle_no_op_90(guest::Rdram, ScriptInstance) { return kScriptDoneGoOn; }
GUEST_FUNCTION(guest::kSection3, 0x802C6E14, evt_handle_no_op_90)

// Writes one line describing the raw argument word into the debug text buffer: the word
// itself, its fixed-point number, or its variable's space, index and value (a word
// variable both as an integer and as a float). Nothing in the game reads it back.
int32_t evt_handle_dump_arg(guest::Rdram rdram, ScriptInstance script) {
  const int32_t word = raw_arg(script, 0);
  const ScriptArgWord w{word};
  char text[80];
  if (word <= -270000000 || word > ScriptArgWord::kVariablesMax) {
    std::snprintf(text, sizeof text, "%d", word);
  } else if (!w.is_variable()) {
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(ScriptArgWord::decode(word)));
  } else if (w.space() == VarSpace::ArrayWords || w.space() == VarSpace::ContextWords ||
             w.space() == VarSpace::LocalWords) {
    std::snprintf(text, sizeof text, "%s(%d) = %d / %.4f", space_name(w.space()), w.index(),
                  call::evt_resolve_int(rdram, script, word),
                  static_cast<double>(call::evt_resolve_float(rdram, script, word)));
  } else {
    std::snprintf(text, sizeof text, "%s(%d) = %d", space_name(w.space()), w.index(),
                  call::evt_resolve_int(rdram, script, word));
  }
  guest::write_string(rdram, data::kDebugTextBuffer, text);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(guest::kSection3, 0x802C6E1C, evt_handle_dump_arg)

int32_t evt_handle_mark_word(guest::Rdram, ScriptInstance script) {
  script.userWord() = static_cast<uint32_t>(raw_arg(script, 0));
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(guest::kSection3, 0x802C739C, evt_handle_mark_word)

int32_t evt_handle_no_op_93(guest::Rdram, ScriptInstance) { return kScriptDoneGoOn; }
GUEST_FUNCTION(guest::kSection3, 0x802C73B0, evt_handle_no_op_93)

int32_t evt_handle_yield_step(guest::Rdram, ScriptInstance) { return kScriptDone; }
GUEST_FUNCTION(guest::kSection3, 0x802C73B8, evt_handle_yield_step)

}  // namespace game
