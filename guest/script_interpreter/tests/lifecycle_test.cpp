// Script tables, starting and ending scripts, suspension and the time freeze.

#include "data/game_data.h"
#include "data/script_interpreter.h"
#include "script_interpreter/suspension.h"
#include "script_interpreter_testing/script_test.h"

namespace game::testing {
namespace lifecycle_test {
namespace {

// Drives scripts through start, spawn, suspension, freeze, rewind and end by calling the lifecycle
// functions directly, then reads the outcome from the guest records and their state bits. Most
// scripts here are idle ones whose bytecode takes 20 bytes, so offsets 0x40 apart keep different
// scripts from overlapping. Frames are run only where the scheduler's own choice is under test. As
// the expectations show, bit 0x01 marks a started script, 0x02 a suspended one, 0x10 a parent
// waiting for its child, and 0x80 is a hold bit.
class Lifecycle : public ScriptTest {
 protected:
  // A script that only waits.
  Bytecode idle(guest::addr_t offset = 0) { return bytecode(offset).op(op::PAUSE_FRAMES, 1000).end(); }
  // Matches by record address, not by id, so a slot that was freed and filled again still matches
  // an old handle. The result is -1 when no slot holds that address.
  int32_t slot_of(ScriptInstance script) {
    for (int i = 0; i < ScriptSlotTable::kSlots; ++i) {
      if (script_in_slot(rdram, i).address() == script.address())
        return i;
    }
    return -1;
  }
};

// Context words and flags belong to the selected table, not to a script, so they outlive a switch
// of tables and are lost only when their own table is reset. Flag 70 lies beyond the first 32
// flags, which makes the clearing cover more than the first word.
TEST_F(Lifecycle, ResetForgetsTheContextAndReselectKeepsIt) {
  const ScriptInstance field = start(idle());
  evt_store_int(rdram, field, CW(3), 4);
  evt_store_int(rdram, field, CF(70), 1);
  // The battle status decides which table the reset works on, so it must be set first. The field
  // table is left untouched and merely drops out of the lookups below.
  status.in_battle() = 1;
  reset_script_tables(rdram);
  EXPECT_EQ(currentScriptTable.pointer(rdram), battleScriptTable.address);
  EXPECT_EQ(data::contextWordsPointer(rdram), data::kBattleContextWords);
  EXPECT_EQ(data::contextFlagsPointer(rdram), data::kBattleContextFlags);
  EXPECT_FALSE(find_script_by_id(rdram, field.scriptId()));
  EXPECT_EQ(is_script_live(rdram, field), 0);
  const ScriptInstance battle = start(idle(0x40));
  // Slot 0 is free here although the field script still occupies slot 0 of its own table.
  EXPECT_EQ(slot_of(battle), 0);

  status.in_battle() = 0;
  // Selecting only points back at the field table, so the earlier script and its context values
  // reappear unchanged.
  select_script_tables(rdram);
  EXPECT_EQ(find_script_by_id(rdram, field.scriptId()).address(), field.address());
  EXPECT_EQ(evt_resolve_int(rdram, field, CW(3)), 4);
  EXPECT_EQ(evt_resolve_int(rdram, field, CF(70)), 1);

  // This second reset runs outside battle and therefore does clear the field table, its context
  // and the run order.
  reset_script_tables(rdram);
  EXPECT_FALSE(find_script_by_id(rdram, field.scriptId()));
  EXPECT_EQ(evt_resolve_int(rdram, field, CW(3)), 0);
  EXPECT_EQ(evt_resolve_int(rdram, field, CF(70)), 0);
  EXPECT_EQ(scriptRunOrder(rdram).count(), 0);
}

TEST_F(Lifecycle, StartFillsTheLowestFreeSlotAndSetsTheRecordUp) {
  std::vector<ScriptInstance> scripts;
  for (int i = 0; i < ScriptSlotTable::kSlots; ++i)
    scripts.push_back(start(idle(), 7, 0x20));
  for (int i = 0; i < ScriptSlotTable::kSlots; ++i)
    EXPECT_EQ(slot_of(scripts[i]), i);
  terminate_script(rdram, scripts[5]);
  // The freed slot 5 is taken at once, but the id goes on from the last one given out. Slot and id
  // are independent.
  const ScriptInstance again = start(idle());
  EXPECT_EQ(slot_of(again), 5);
  EXPECT_EQ(again.scriptId(), scripts.back().scriptId() + 1);

  const ScriptInstance s = scripts[0];
  // The caller's 0x20 is kept and the start adds 0x01, giving 0x21.
  EXPECT_EQ(s.stateBits(), 0x21);
  EXPECT_EQ(s.opcode(), 0);
  EXPECT_EQ(s.runPriority(), 7);
  EXPECT_EQ(s.groupMask(), 0xEF);
  EXPECT_EQ(s.loopLevel(), -1);
  EXPECT_EQ(s.switchLevel(), -1);
  EXPECT_EQ(s.nextCommand(), kBytecode);
  EXPECT_EQ(s.firstCommand(), kBytecode);
  EXPECT_EQ(s.ownerActorId(), -1);
  EXPECT_EQ(s.ownerNpcId(), -1);
  EXPECT_EQ(s.stepRate(), 1.0f);
  // The idle script has no label commands, so the first index entry already holds the empty marker
  // 0xFF.
  EXPECT_EQ(s.labelIds(0), 0xFF);
}

TEST_F(Lifecycle, IdsCountOnAndSkipZeroAfterAWrap) {
  const ScriptInstance a = start(idle());
  const ScriptInstance b = start(idle());
  EXPECT_EQ(b.scriptId(), a.scriptId() + 1);

  const int32_t ended = a.scriptId();
  terminate_script(rdram, a);
  const ScriptInstance in_its_slot = start(idle());
  EXPECT_EQ(slot_of(in_its_slot), 0);
  EXPECT_FALSE(find_script_by_id(rdram, ended));
  EXPECT_EQ(is_script_id_live(rdram, ended), 0);
  EXPECT_EQ(is_script_id_live(rdram, in_its_slot.scriptId()), 1);

  // Id -1 is still handed out. Counting on from it gives 0, which is skipped, so the next id is 1.
  data::nextScriptId(rdram) = -1;
  const ScriptInstance c = start(idle());
  EXPECT_EQ(c.scriptId(), -1);
  EXPECT_EQ(data::nextScriptId(rdram), 1);
  EXPECT_EQ(start(idle()).scriptId(), 1);
}

// An address says only that some script lives in that record. Code that must recognise one
// particular script across frames has to keep its id, which a new script in the same slot does not
// share.
TEST_F(Lifecycle, LivenessByAddressSeesAReusedRecord) {
  const ScriptInstance first = start(idle());
  start(idle());
  terminate_script(rdram, first);
  start(idle());  // takes slot 0 again
  const ScriptInstance reused(rdram, first.address());
  EXPECT_EQ(is_script_live(rdram, reused), 1);
}

TEST_F(Lifecycle, StepRatesScaleTheDefault) {
  const ScriptInstance s = start(idle());
  set_script_step_rate(rdram, s, 2.0f);
  EXPECT_EQ(s.stepRate(), 2.0f);
  set_default_step_rate(rdram, 0.5f);
  EXPECT_EQ(get_default_step_rate(rdram), 0.5f);
  // The factor is multiplied by the current default: 3.0 * 0.5 = 1.5. A new script starts at the
  // default itself, 0.5.
  set_script_step_rate(rdram, s, 3.0f);
  EXPECT_EQ(s.stepRate(), 1.5f);
  EXPECT_EQ(start(idle()).stepRate(), 0.5f);
  // Priority and group mask are kept in 8 bits, so 0x1FF becomes 0xFF and 0x302 becomes 0x02.
  set_script_run_priority(rdram, s, 0x1FF);
  set_script_group_mask(rdram, s, 0x302);
  EXPECT_EQ(s.runPriority(), 0xFF);
  EXPECT_EQ(s.groupMask(), 0x02);
}

// A child script blocks its parent, runs at the parent's priority plus one and returns its local
// words and flags when it ends. A thread runs beside its owner at the same priority and leaves it
// unblocked.
TEST_F(Lifecycle, ChildCopiesTheParentAndHandsItsLocalsBack) {
  const ScriptInstance parent = start(idle(), 9);
  parent.localWords(4) = 44;
  parent.localFlagWords(2) = 0x80000001;
  parent.ownerNpcId() = 3;
  parent.ownerActorId() = 0x101;
  parent.arrayAddress() = 0x80610000;
  parent.groupMask() = 0x06;
  const ScriptInstance child = spawn_child_script(rdram, parent, idle(0x40).start(), 0);
  EXPECT_EQ(parent.stateBits() & 0x10, 0x10);
  EXPECT_EQ(parent.awaitedChild_ptr(), child.address());
  EXPECT_EQ(child.waitingParent_ptr(), parent.address());
  EXPECT_EQ(child.runPriority(), 10);
  EXPECT_EQ(child.localWords(4), 44);
  EXPECT_EQ(child.localFlagWords(2), 0x80000001u);
  EXPECT_EQ(child.ownerNpcId(), 3);
  EXPECT_EQ(child.ownerActorId(), 0x101);
  EXPECT_EQ(child.arrayAddress(), 0x80610000u);
  EXPECT_EQ(child.groupMask(), 0x06);

  child.localWords(4) = 55;
  child.localFlagWords(0) = 9;
  terminate_script(rdram, child);
  EXPECT_EQ(parent.stateBits() & 0x10, 0);
  EXPECT_EQ(parent.awaitedChild_ptr(), 0u);
  EXPECT_EQ(parent.localWords(4), 55);
  EXPECT_EQ(parent.localFlagWords(0), 9u);
  // This flag word comes back unchanged because the child started with a copy of it.
  EXPECT_EQ(parent.localFlagWords(2), 0x80000001u);

  const ScriptInstance thread = spawn_child_thread(rdram, parent, idle(0x80).start(), 0);
  EXPECT_EQ(thread.threadOwner_ptr(), parent.address());
  EXPECT_EQ(thread.runPriority(), 9);
  EXPECT_EQ(thread.waitingParent_ptr(), 0u);
  EXPECT_EQ(parent.stateBits() & 0x10, 0);
  parent.runPriority() = 0xFF;
  EXPECT_EQ(spawn_child_script(rdram, parent, idle(0xC0).start(), 0).runPriority(), 0);  // 8-bit wrap
}

TEST_F(Lifecycle, EndingATreeEndsInnermostFirstAndWakesTheGrandparentLast) {
  const ScriptInstance grandparent = start(idle());
  const ScriptInstance script = spawn_child_script(rdram, grandparent, idle(0x40).start(), 0);
  const ScriptInstance child = spawn_child_script(rdram, script, idle(0x80).start(), 0);
  const ScriptInstance thread = spawn_child_thread(rdram, child, idle(0xC0).start(), 0);
  const ScriptInstance bystander = start(idle(0x100));
  // The value has to travel two levels: ending the child hands 77 to the script, and only then
  // does ending the script hand it to the grandparent. In the opposite order the grandparent would
  // miss it.
  child.localWords(0) = 77;
  terminate_script(rdram, script);
  EXPECT_EQ(is_script_live(rdram, thread), 0);
  EXPECT_EQ(is_script_live(rdram, child), 0);
  EXPECT_EQ(is_script_live(rdram, script), 0);
  EXPECT_EQ(is_script_live(rdram, bystander), 1);
  EXPECT_EQ(grandparent.stateBits() & 0x10, 0);
  EXPECT_EQ(grandparent.localWords(0), 77);  // what the script had just received from its child
  EXPECT_EQ(live_scripts(), 2);

  // A record that is not in the table: nothing happens.
  const ScriptInstance stray = spawn_child_script(rdram, grandparent, idle(0x140).start(), 0);
  // With the battle table selected, the stray script is in no slot the call can find, so neither
  // it nor its waiting parent may change.
  status.in_battle() = 1;
  reset_script_tables(rdram);
  terminate_script(rdram, stray);
  status.in_battle() = 0;
  select_script_tables(rdram);
  EXPECT_EQ(is_script_live(rdram, stray), 1);
  EXPECT_EQ(grandparent.stateBits() & 0x10, 0x10);
}

TEST_F(Lifecycle, StopsByIdAndOfAllScripts) {
  const ScriptInstance a = start(idle());
  const ScriptInstance b = start(idle());
  spawn_child_thread(rdram, a, idle(0x40).start(), 0);
  // The thread that belongs to the script goes with it, which leaves just the second script.
  stop_scripts_with_id(rdram, a.scriptId());
  EXPECT_EQ(live_scripts(), 1);
  EXPECT_EQ(is_script_live(rdram, b), 1);
  start(idle());
  spawn_child_script(rdram, b, idle(0x40).start(), 0);
  terminate_all_scripts(rdram);
  EXPECT_EQ(live_scripts(), 0);
}

TEST_F(Lifecycle, LabelIndexHoldsFifteenLabels) {
  Bytecode code = bytecode();
  std::vector<guest::addr_t> after;
  for (int i = 0; i < 15; ++i) {
    // The ids run from 300 to 314, whose low bytes are 44 to 58.
    code.op(op::LABEL_MARK, 300 + i);  // indexed by the low byte
    // The index stores the address behind the mark, so a jump resumes at the command after it.
    after.push_back(code.here());
    code.op(op::NO_OP_90);
  }
  code.raw(0x101, 0, {}).raw(0x103, 1, {5});  // whole opcode words count: neither ends nor labels
  code.end();
  const ScriptInstance s = start(code);
  for (int i = 0; i < 15; ++i) {
    EXPECT_EQ(s.labelIds(i), static_cast<uint8_t>(300 + i));
    EXPECT_EQ(s.labelTargets(i), after[i]);
  }
  // If 0x103 were taken for a label by its low byte, its argument 5 would stand in this entry.
  EXPECT_EQ(s.labelIds(15), 0xFF);
  EXPECT_EQ(s.labelTargets(15), 0u);
}

TEST_F(Lifecycle, RewindAndRestart) {
  const ScriptInstance s = start(bytecode().op(op::LABEL_MARK, 1).op(op::PAUSE_FRAMES, 5).end());
  s.stepRate() = 3.0f;
  s.loopLevel() = 2;
  s.nextCommand() = 0x80612345;
  s.localWords(0) = 6;
  const ScriptInstance child = spawn_child_script(rdram, s, idle(0x100).start(), 0);
  // Rewinding resets position, step rate and loop level but keeps the locals, the child and the
  // wait for it.
  rewind_script(rdram, s);
  EXPECT_EQ(s.nextCommand(), kBytecode);
  EXPECT_EQ(s.stepRate(), 1.0f);
  EXPECT_EQ(s.loopLevel(), -1);
  EXPECT_EQ(s.localWords(0), 6);
  EXPECT_EQ(s.stateBits() & 0x10, 0x10);  // still waiting
  EXPECT_EQ(is_script_live(rdram, child), 1);

  const Bytecode other = bytecode(0x200).op(op::LABEL_MARK, 9).end();
  spawn_child_thread(rdram, s, idle(0x140).start(), 0);
  // Restarting goes further than rewinding: it ends child and thread, drops the wait, indexes the
  // new code's labels and sets the given state bits.
  restart_script_at(rdram, s, other.start(), 0x80);
  EXPECT_EQ(s.firstCommand(), other.start());
  EXPECT_EQ(s.nextCommand(), other.start());
  EXPECT_EQ(s.labelIds(0), 9);
  EXPECT_EQ(s.stateBits() & 0x80, 0x80);
  EXPECT_EQ(s.awaitedChild_ptr(), 0u);
  EXPECT_EQ(live_scripts(), 1);  // its child and its thread ended
}

TEST_F(Lifecycle, SuspensionWalksTreesAndTestsEachMembersGroup) {
  const ScriptInstance common = start(idle());  // group 0xEF
  const ScriptInstance other = start(idle());
  other.groupMask() = 0x02;
  const ScriptInstance child = spawn_child_script(rdram, other, idle(0x40).start(), 0);
  child.groupMask() = 0x01;
  // The parent's mask 0x02 does not match, yet the walk still goes down to the child, whose mask
  // 0x01 does.
  suspend_scripts_in_group(rdram, 0x01);
  EXPECT_EQ(common.stateBits() & 0x02, 0x02);
  EXPECT_EQ(other.stateBits() & 0x02, 0);
  EXPECT_EQ(child.stateBits() & 0x02, 0x02);
  resume_script_tree(rdram, other, 0x01);
  EXPECT_EQ(child.stateBits() & 0x02, 0);
  EXPECT_EQ(common.stateBits() & 0x02, 0x02);

  resume_scripts_in_group(rdram, 0xFF);
  suspend_scripts_with_id(rdram, other.scriptId());  // mask 0xEF reaches group 0x02 and its child
  EXPECT_EQ(other.stateBits() & 0x02, 0x02);
  EXPECT_EQ(child.stateBits() & 0x02, 0x02);
  // The mask narrows the resume to the child: 0x02 & 0x01 is 0, so the parent stays suspended.
  resume_scripts_with_id_masked(rdram, other.scriptId(), 0x01);
  EXPECT_EQ(other.stateBits() & 0x02, 0x02);
  EXPECT_EQ(child.stateBits() & 0x02, 0);
  resume_scripts_with_id(rdram, other.scriptId());
  suspend_scripts_with_id_masked(rdram, common.scriptId(), 0x20);
  EXPECT_EQ(common.stateBits() & 0x02, 0x02);
  EXPECT_EQ(other.stateBits() & 0x02, 0);
}

TEST_F(Lifecycle, SparedScriptIsSuspendedThroughItsStartersTree) {
  const ScriptInstance starter = start(idle());
  const ScriptInstance thread = spawn_child_thread(rdram, starter, idle(0x40).start(), 0);
  const ScriptInstance bystander = start(idle(0x80));
  // Sparing a script does not shield it from its starter's walk: the thread is passed over as
  // itself but reached as part of the starter's tree.
  suspend_other_scripts(rdram, thread, 0xEF);
  EXPECT_EQ(starter.stateBits() & 0x02, 0x02);
  EXPECT_EQ(thread.stateBits() & 0x02, 0x02);
  EXPECT_EQ(bystander.stateBits() & 0x02, 0x02);
  resume_other_scripts(rdram, starter, 0xEF);
  EXPECT_EQ(starter.stateBits() & 0x02, 0x02);
  EXPECT_EQ(thread.stateBits() & 0x02, 0);
  EXPECT_EQ(bystander.stateBits() & 0x02, 0);
}

TEST_F(Lifecycle, TimeFreezeSuspendsMatchingGroupsAtEveryStart) {
  struct Case {
    uint32_t mode;
    bool group_ef, group_02, group_01;
  };
  const Case cases[] = {{0, false, false, false}, {1, true, false, true},   {2, true, true, false},
                        {3, true, true, false},   {4, false, false, false}, {9, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    reset_game_state();
    const ScriptInstance two = start(idle());
    two.groupMask() = 0x02;
    const ScriptInstance one = start(idle());
    one.groupMask() = 0x01;
    // Writing the mode alone suspends nothing. The start that follows applies it to the new script
    // and to those already in the table.
    data::time_freeze_mode(rdram) = c.mode;
    const ScriptInstance fresh = start(idle());
    EXPECT_EQ((fresh.stateBits() & 0x02) != 0, c.group_ef);
    EXPECT_EQ((two.stateBits() & 0x02) != 0, c.group_02);
    EXPECT_EQ((one.stateBits() & 0x02) != 0, c.group_01);
  }
}

TEST_F(Lifecycle, HoldBitsCoverTheTreeAndKeepTheSchedulerAway) {
  // Each counter takes 56 bytes, which fits the 0x40 between the two, and adds one per step before
  // it yields.
  auto counter = [&](guest::addr_t offset, int32_t word) {
    return bytecode(offset)
        .op(op::LABEL_MARK, 0)
        .op(op::ADD_INT, word, 1)
        .op(op::YIELD_STEP)
        .op(op::GO_TO_LABEL, 0)
        .end()
        .start();
  };
  const ScriptInstance npc = launch_script(rdram, counter(0, LW(0)), 10, 0);
  const ScriptInstance thread = spawn_child_thread(rdram, npc, counter(0x40, LW(1)), 0);
  npc.localWords(0) = 0;
  set_script_tree_bits(rdram, npc, 0x80);
  EXPECT_EQ(thread.stateBits() & 0x80, 0x80);
  frames(3);
  EXPECT_EQ(npc.localWords(0), 0);
  EXPECT_EQ(thread.localWords(1), 0);
  EXPECT_EQ(npc.stateBits() & 0x02, 0);
  clear_script_tree_bits(rdram, npc, 0x80);
  // An exact comparison, so no suspension or other bit may be left behind by the hold.
  EXPECT_EQ(thread.stateBits(), 0x01);
  frames(1);
  EXPECT_EQ(npc.localWords(0), 1);
  EXPECT_EQ(thread.localWords(1), 1);
}

}  // namespace
}  // namespace lifecycle_test
}  // namespace game::testing
