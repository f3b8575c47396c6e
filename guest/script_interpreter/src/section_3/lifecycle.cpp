/*
 * Starts, restarts and ends scripts, each a heap record whose address sits in a slot of the
 * current table. A start claims slot and block, fills the record, indexes its labels, may append
 * it to the running pass and then applies the frozen-script check. Records are linked by address:
 * a waiting parent and its child point at each other, while a thread only names its owner and has
 * to be found by scanning the slots. Ending a script follows these links first and gives up its
 * block and slot last.
 */
#include "script_interpreter/lifecycle.h"

#include "boot_core/heap.h"
#include "calls/boot_core.h"
#include "calls/script_interpreter.h"
#include "guest/resident_sections.h"
#include "script_fatal.h"
#include "script_interpreter/opcodes.h"
#include "script_interpreter/script_tables.h"
#include "script_interpreter/suspension.h"

namespace game {

namespace {

// The slot travels with the record because an entry of the run order names its script by slot.
struct NewRecord {
  int32_t slot;
  ScriptInstance script;
};

// Takes the lowest free slot of the current table and a record for it.
NewRecord take_slot(guest::Rdram rdram, guest::addr_t bytecode) {
  const ScriptSlotTable table = currentScriptTable(rdram);
  int32_t slot = 0;
  while (slot < ScriptSlotTable::kSlots && table.slots(slot) != 0)
    ++slot;
  if (slot == ScriptSlotTable::kSlots)
    stop_script_thread(rdram, "the script table is full", "bytecode", bytecode);
  // The slot is filled only once the block exists. Nothing is written into the block here, so each
  // start must set the fields it relies on.
  const guest::addr_t record = call::game_alloc(rdram, ScriptInstance::kSize);
  if (record == 0)
    stop_script_thread(rdram, "no heap block for a script record", "bytecode", bytecode);
  table.slots(slot) = record;
  return {slot, ScriptInstance(rdram, record)};
}

// The sum is taken unsigned so that it wraps instead of overflowing: after 0x7FFFFFFF the counter
// goes negative, and after -1 it reaches 0, which finish_start turns into 1.
int32_t take_script_id(guest::Rdram rdram) {
  const int32_t id = data::nextScriptId(rdram);
  data::nextScriptId(rdram) = static_cast<int32_t>(static_cast<uint32_t>(id) + 1);
  return id;
}

// The part of a start that every start shares.
void begin_at(ScriptInstance script, guest::addr_t bytecode, int32_t initialState) {
  script.stateBits() = static_cast<uint8_t>(initialState | ScriptInstance::kLive);
  script.opcode() = op::FETCH;
  script.nextCommand() = bytecode;
  script.firstCommand() = bytecode;
  script.currentCommand() = bytecode;
  script.ownedBlock() = 0;
  script.loopLevel() = -1;
  script.switchLevel() = -1;
  script.userWord() = 0;
  // The scheduler adds the step rate before it compares the budget with 1, so at a rate of 0.5 a
  // new script takes its first step on its second pass.
  script.stepBudget() = 0.0f;
  script.spareWord() = 0;
  script.stepRate() = data::defaultStepRate(script.rdram());
}

// Used in both directions: from starter to new script at a spawn, and from an ending child back to
// its waiting parent.
void copy_locals(ScriptInstance from, ScriptInstance to) {
  for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
    to.localWords(i) = from.localWords(i);
  for (int i = 0; i < ScriptInstance::kLocalFlagWords; ++i)
    to.localFlagWords(i) = from.localFlagWords(i);
}

// A script started while the scheduler pass runs joins that pass at its end. A full run
// order leaves it for the next frame instead of writing past the order's entries.
void join_running_pass(guest::Rdram rdram, int32_t slot, ScriptInstance script) {
  const ScriptRunOrder order = scriptRunOrder(rdram);
  const int32_t count = order.count();
  if (count < 0 || count >= ScriptRunOrder::kEntries)
    return;
  order.slots(count) = slot;
  // The script must have its id by now, since the pass skips an entry whose id differs from the
  // record's.
  order.ids(count) = script.scriptId();
  // update_scripts_frame reads the count again on every turn, so raising it is what makes the pass
  // reach this entry. The entry is not sorted by priority.
  order.count() = count + 1;
}

ScriptInstance finish_start(guest::Rdram rdram, ScriptInstance script) {
  call::suspend_frozen_scripts(rdram);
  if (data::nextScriptId(rdram) == 0)
    data::nextScriptId(rdram) = 1;
  return script;
}

// With `waits` the new script is a child its starter sleeps on; without it, a thread that runs
// beside its owner and ends with it.
ScriptInstance spawn_related(guest::Rdram rdram, ScriptInstance starter, guest::addr_t bytecode, int32_t initialState,
                             bool waits) {
  const NewRecord fresh = take_slot(rdram, bytecode);
  const ScriptInstance script = fresh.script;
  if (waits) {
    starter.stateBits() |= ScriptInstance::kWaitingForChild;
    starter.awaitedChild_ptr() = script.address();
  }
  begin_at(script, bytecode, initialState);
  script.waitingParent_ptr() = waits ? starter.address() : 0;
  script.awaitedChild_ptr() = 0;
  script.threadOwner_ptr() = waits ? 0 : starter.address();
  // Lower priorities run first, so a child of a script at 10 gets 11 and sorts after it, while a
  // thread stays at 10.
  script.runPriority() = static_cast<uint8_t>(starter.runPriority() + (waits ? 1 : 0));
  script.scriptId() = take_script_id(rdram);
  script.ownerActorId() = starter.ownerActorId();
  script.ownerNpcId() = starter.ownerNpcId();
  script.groupMask() = starter.groupMask();
  // Only the addresses are copied, so both scripts work on the same arrays, whereas the locals
  // below become separate copies.
  script.arrayAddress() = starter.arrayAddress();
  script.flagArrayAddress() = starter.flagArrayAddress();
  copy_locals(starter, script);
  call::evt_index_labels(rdram, script);
  if (data::schedulerActive(rdram) != 0)
    join_running_pass(rdram, fresh.slot, script);
  return finish_start(rdram, script);
}

void end_threads_of(guest::Rdram rdram, ScriptInstance owner) {
  for (int slot = 0; slot < ScriptSlotTable::kSlots; ++slot) {
    // Read afresh for each slot, because ending one thread can also empty the slots of its own
    // children and threads.
    const ScriptInstance script = call::script_in_slot(rdram, slot);
    if (script && script.threadOwner_ptr() == owner.address())
      call::terminate_script(rdram, script);
  }
}

void free_owned_block(guest::Rdram rdram, ScriptInstance script) {
  if (script.ownedBlock() != 0) {
    call::game_free(rdram, script.ownedBlock());
    // A restarted script keeps its record, so a stale address here would be freed again when it
    // ends.
    script.ownedBlock() = 0;
  }
}

}  // namespace

// Callers set nextCommand first, as the walk begins there. It stops only at the end marker, so a
// block run as a script also indexes labels that lie after the block.
void evt_index_labels(guest::Rdram rdram, ScriptInstance script) {
  for (int i = 0; i < ScriptInstance::kLabels; ++i) {
    script.labelIds(i) = 0xFF;
    script.labelTargets(i) = 0;
  }
  int found = 0;
  for (CommandWalk walk(rdram, script.nextCommand());;) {
    const uint32_t opcode = walk.opcode_word();
    if (opcode == op::CODE_END_MARK)
      return;
    if (opcode == op::LABEL_MARK) {
      script.labelIds(found) = static_cast<uint8_t>(walk.first_argument());
      // The target is the command after the label: a label of three words at 0x1000 gives 0x100C.
      script.labelTargets(found) = walk.following();
      // The label that fills the last entry already stops the thread, so a script can have at most
      // kLabels - 1.
      if (++found == ScriptInstance::kLabels)
        stop_script_thread(rdram, "a 16th label command", "bytecode", script.firstCommand());
    }
    if (!walk.advance())
      stop_script_thread(rdram, "no end marker after the bytecode", "bytecode", script.firstCommand());
  }
}
GUEST_FUNCTION(guest::kSection3, 0x802C3148, evt_index_labels)

ScriptInstance launch_script_in_group(guest::Rdram rdram, guest::addr_t bytecode, int32_t priority,
                                      int32_t initialState, int32_t group) {
  const NewRecord fresh = take_slot(rdram, bytecode);
  const ScriptInstance script = fresh.script;
  begin_at(script, bytecode, initialState);
  script.runPriority() = static_cast<uint8_t>(priority);
  script.scriptId() = take_script_id(rdram);
  script.groupMask() = static_cast<uint8_t>(group);
  script.waitingParent_ptr() = 0;
  script.awaitedChild_ptr() = 0;
  script.threadOwner_ptr() = 0;
  // The spawn commands overwrite the owner ids and the locals with the starting script's once the
  // launch returns.
  script.ownerActorId() = -1;
  script.ownerNpcId() = -1;
  for (int i = 0; i < ScriptInstance::kLocalWords; ++i)
    script.localWords(i) = 0;
  for (int i = 0; i < ScriptInstance::kLocalFlagWords; ++i)
    script.localFlagWords(i) = 0;
  call::evt_index_labels(rdram, script);
  // A plain spawn passes state 0 and waits for the next frame's order; a detached block sets this
  // bit and can run in the current pass.
  if (data::schedulerActive(rdram) != 0 && (script.stateBits() & ScriptInstance::kJoinRunningPass) != 0)
    join_running_pass(rdram, fresh.slot, script);
  return finish_start(rdram, script);
}
GUEST_FUNCTION(guest::kSection3, 0x802C35D0, launch_script_in_group)

ScriptInstance launch_script(guest::Rdram rdram, guest::addr_t bytecode, int32_t priority, int32_t initialState) {
  return call::launch_script_in_group(rdram, bytecode, priority, initialState, ScriptInstance::kLaunchedGroup);
}
GUEST_FUNCTION(guest::kSection3, 0x802C33E0, launch_script)

ScriptInstance spawn_child_script(guest::Rdram rdram, ScriptInstance parent, guest::addr_t bytecode,
                                  int32_t initialState) {
  return spawn_related(rdram, parent, bytecode, initialState, true);
}
GUEST_FUNCTION(guest::kSection3, 0x802C37C8, spawn_child_script)

ScriptInstance spawn_child_thread(guest::Rdram rdram, ScriptInstance starter, guest::addr_t bytecode,
                                  int32_t initialState) {
  return spawn_related(rdram, starter, bytecode, initialState, false);
}
GUEST_FUNCTION(guest::kSection3, 0x802C39F8, spawn_child_thread)

ScriptInstance restart_script_at(guest::Rdram rdram, ScriptInstance script, guest::addr_t bytecode,
                                 int32_t extraState) {
  // The record keeps its slot, id, priority, group and locals; only its place in the bytecode, its
  // links and its running state start over.
  script.nextCommand() = bytecode;
  script.firstCommand() = bytecode;
  script.currentCommand() = bytecode;
  script.opcode() = op::FETCH;
  script.stepBudget() = 0.0f;
  script.stateBits() |= static_cast<uint8_t>(extraState);
  free_owned_block(rdram, script);
  // This must come before the pointer is cleared below. The child's end also clears the waiting
  // bit here and copies its locals into this script, so the new bytecode sees them.
  if (script.awaitedChild_ptr() != 0)
    call::terminate_script(rdram, script.awaitedChild());
  end_threads_of(rdram, script);
  script.loopLevel() = -1;
  script.switchLevel() = -1;
  script.waitingParent_ptr() = 0;
  script.threadOwner_ptr() = 0;
  script.awaitedChild_ptr() = 0;
  script.spareWord() = 0;
  script.stepRate() = data::defaultStepRate(rdram);
  call::evt_index_labels(rdram, script);
  call::suspend_frozen_scripts(rdram);
  return script;
}
GUEST_FUNCTION(guest::kSection3, 0x802C3C10, restart_script_at)

ScriptInstance rewind_script(guest::Rdram rdram, ScriptInstance script) {
  // Unlike restart_script_at, this leaves the state bits, the owned block, the child, the threads
  // and the links alone.
  script.loopLevel() = -1;
  script.switchLevel() = -1;
  script.opcode() = op::FETCH;
  script.stepBudget() = 0.0f;
  script.spareWord() = 0;
  // evt_handle_restart_at changes firstCommand just before calling, which is how a rewind can lead
  // to other bytecode.
  script.nextCommand() = script.firstCommand();
  script.currentCommand() = script.firstCommand();
  script.stepRate() = data::defaultStepRate(rdram);
  call::evt_index_labels(rdram, script);
  call::suspend_frozen_scripts(rdram);
  return script;
}
GUEST_FUNCTION(guest::kSection3, 0x802C3D04, rewind_script)

void terminate_script(guest::Rdram rdram, ScriptInstance script) {
  const ScriptSlotTable table = currentScriptTable(rdram);
  int32_t slot = 0;
  while (slot < ScriptSlotTable::kSlots && table.slots(slot) != script.address())
    ++slot;
  // A record that is not in the current table is left untouched.
  if (slot == ScriptSlotTable::kSlots)
    return;
  // The child ends first so that its locals arrive here before this script hands its own on. If
  // the innermost of three waiting scripts sets a local to 7, ending the outermost still passes
  // the 7 up through the middle one.
  if (script.awaitedChild_ptr() != 0)
    call::terminate_script(rdram, script.awaitedChild());
  end_threads_of(rdram, script);
  if (script.waitingParent_ptr() != 0) {
    const ScriptInstance parent = script.waitingParent();
    parent.awaitedChild_ptr() = 0;
    parent.stateBits() &= static_cast<uint8_t>(~ScriptInstance::kWaitingForChild);
    copy_locals(script, parent);
  }
  free_owned_block(rdram, script);
  // The links, locals and owned block are all read from the record, so its block can only be freed
  // after them.
  call::game_free(rdram, script.address());
  table.slots(slot) = 0;
}
GUEST_FUNCTION(guest::kSection3, 0x802C3F3C, terminate_script)

void stop_scripts_with_id(guest::Rdram rdram, int32_t id) {
  // The scan goes on after a match, so every slot is checked for the id.
  for (int slot = 0; slot < ScriptSlotTable::kSlots; ++slot) {
    const ScriptInstance script = call::script_in_slot(rdram, slot);
    if (script && script.scriptId() == id)
      call::terminate_script(rdram, script);
  }
}
GUEST_FUNCTION(guest::kSection3, 0x802C40AC, stop_scripts_with_id)

void terminate_all_scripts(guest::Rdram rdram) {
  // If a parent in slot 2 has its child in slot 5, ending the parent empties slot 5 too, so each
  // slot is read only when the loop reaches it.
  for (int slot = 0; slot < ScriptSlotTable::kSlots; ++slot) {
    const ScriptInstance script = call::script_in_slot(rdram, slot);
    if (script)
      call::terminate_script(rdram, script);
  }
}
GUEST_FUNCTION(guest::kSection3, 0x802C4114, terminate_all_scripts)

}  // namespace game
