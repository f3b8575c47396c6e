// The per-frame scheduler, the interpreter loop, and the opcodes that start, stop and
// suspend scripts.

#include <algorithm>
#include <random>

#include "script_interpreter/suspension.h"
#include "script_interpreter_testing/script_test.h"

namespace game::testing {
namespace scheduler_test {
namespace {

// Drives the script scheduler through whole frames and checks what scripts leave behind in local
// words, shared CW words and their own fields. A typical test assembles bytecode at an offset,
// launches it, advances the game with frames() and then reads the results. Launch order matters
// because it fills the slots the scheduler sorts, and fields such as ids, rates and group masks
// are set between launch and the first frame. Timing is counted in passes: a script with a step
// budget of at least 1.0 runs a step, and what it starts may run in that pass or in the next.
class Scheduler : public ScriptTest {
 protected:
  // Each step: counts itself in LW(1) and records its run position of the frame, taken
  // from the shared counter CW(15), in LW(0).
  guest::addr_t counter_script(guest::addr_t offset) {
    // After the first step each step resumes behind YIELD_STEP, jumps back to label 0 and goes
    // round once, so LW(1) equals the number of steps taken. CW(15) is shared by the scripts,
    // which makes LW(0) comparable between them; a script that steps twice in a frame keeps the
    // later position.
    return bytecode(offset)
        .op(op::LABEL_MARK, 0)
        .op(op::ADD_INT, CW(15), 1)
        .op(op::ASSIGN, LW(0), CW(15))
        .op(op::ADD_INT, LW(1), 1)
        .op(op::YIELD_STEP)
        .op(op::GO_TO_LABEL, 0)
        .end()
        .start();
  }
  // The pause outlasts every test here, so the script stays live and holds its slot without doing
  // anything.
  guest::addr_t hold(guest::addr_t offset) { return bytecode(offset).op(op::PAUSE_FRAMES, 1000).end().start(); }
  // Writing a shared word goes through a script, and slot 0 lends itself for that, so slot 0 must
  // be occupied when this is called.
  void new_frame_order() { evt_store_int(rdram, script_in_slot(rdram, 0), CW(15), 0); }
};

// A frozen frame must not add to the budget either. If the three frozen frames counted, the script
// would hold 4.5 on release and run six steps in the next frame; instead 0 + 1.5 gives one step.
TEST_F(Scheduler, FrozenGameStatusRunsNothing) {
  const ScriptInstance s = launch_script(rdram, counter_script(0), 1, 0);
  s.stepRate() = 1.5f;
  status.freeze_state() = 1;
  frames(3);
  EXPECT_EQ(s.localWords(1), 0);
  EXPECT_EQ(s.stepBudget(), 0.0f);
  status.freeze_state() = 0;
  frames(1);
  EXPECT_EQ(s.localWords(1), 1);
}

// Slots start as a(2), b(2), c(1). Comparing a with b swaps nothing since they are equal, then c
// is lower than a and trades places with it, giving c, b, a. A stable sort would give c, a, b, so
// replacing the sort would change the order scripts run in.
TEST_F(Scheduler, LowerPrioritiesRunFirstAndTheExchangeSortIsNotStable) {
  const ScriptInstance a = launch_script(rdram, counter_script(0), 2, 0);
  const ScriptInstance b = launch_script(rdram, counter_script(0), 2, 0);
  const ScriptInstance c = launch_script(rdram, counter_script(0), 1, 0);
  frames(1);
  EXPECT_EQ(c.localWords(0), 1);
  EXPECT_EQ(b.localWords(0), 2);
  EXPECT_EQ(a.localWords(0), 3);
}

// A model of the pass written from the rules: the exchange sort over priorities and
// the float step budgets, over random priorities, time scales and suspensions.
TEST_F(Scheduler, RandomTablesRunInTheOrderAndAtTheRatesOfAModel) {
  // The fixed seed and plain modulo, rather than a library distribution, give the same tables on
  // every platform, so a failing round can be reproduced.
  std::mt19937 random(12);
  const guest::addr_t code = counter_script(0);
  for (int round = 0; round < 20; ++round) {
    reset_game_state();
    // What the model knows about one script. The budget and step count carry over from frame to
    // frame, while the suspension is drawn anew for each.
    struct Entry {
      ScriptInstance script;
      int slot;
      uint8_t priority;
      float rate, budget = 0.0f;
      int steps = 0, position = 0;
      bool suspended;
    };
    std::vector<Entry> entries;
    // Between 1 and 128 scripts, so slot 0 is occupied in every round, as new_frame_order() needs.
    const int count = 1 + static_cast<int>(random() % 128);
    for (int i = 0; i < count; ++i) {
      // With six priorities, large tables are full of ties, and ties are where the exchange sort
      // differs from a stable one.
      const uint8_t priority = static_cast<uint8_t>(random() % 6);
      const ScriptInstance s = launch_script(rdram, code, priority, 0);
      // Rates run from 0 to 2 in quarters. Such values and their sums are exact in a float, which
      // is why the budgets can be compared for equality below.
      const float rate = static_cast<float>(random() % 9) * 0.25f;
      s.stepRate() = rate;
      entries.push_back({s, i, priority, rate, 0.0f, 0, 0, false});
    }
    for (int frame = 0; frame < 6; ++frame) {
      for (Entry& e : entries) {
        e.suspended = random() % 5 == 0;
        // Bit 0x02 marks a suspended script. It is set or cleared directly and before the frame,
        // so it holds for the whole pass.
        if (e.suspended)
          e.script.stateBits() |= 0x02;
        else
          e.script.stateBits() &= static_cast<uint8_t>(~0x02);
      }
      // Positions are counted within a frame. Without the reset CW(15) would go on from the
      // previous frame while the model starts again from zero.
      new_frame_order();
      frames(1);
      // The model: the exchange sort over slot order, then budgets.
      std::vector<int> order(entries.size());
      for (size_t i = 0; i < order.size(); ++i)
        order[i] = static_cast<int>(i);
      // This must stay the same exchange sort, with a strict comparison: std::sort or
      // std::stable_sort would order equal priorities differently and the positions would no
      // longer match.
      for (size_t i = 0; i + 1 < order.size(); ++i) {
        for (size_t j = i + 1; j < order.size(); ++j) {
          if (entries[order[j]].priority < entries[order[i]].priority)
            std::swap(order[i], order[j]);
        }
      }
      int position = 0;
      for (const int k : order) {
        Entry& e = entries[k];
        // Skipped before the rate is added, so suspended time is not made up for later.
        if (e.suspended)
          continue;
        e.budget += e.rate;
        // A script uses up its whole budget before the next one gets its turn. With 0.5 left over
        // and a rate of 1.75 it reaches 2.25, takes two steps in a row and keeps 0.25; its
        // position is that of the second step.
        while (e.budget >= 1.0f) {
          e.budget -= 1.0f;
          ++e.steps;
          e.position = ++position;
        }
      }
      for (const Entry& e : entries) {
        // The first mismatch ends the test, since later frames build on these counts and budgets
        // and would only repeat the failure.
        ASSERT_EQ(e.script.localWords(1), e.steps) << "round " << round << " frame " << frame << " slot " << e.slot;
        ASSERT_EQ(e.script.stepBudget(), e.budget);
        // Before its first step a script has recorded no position. One that is active but short of
        // a full budget keeps its position from an earlier frame, in the model as in LW(0).
        if (e.steps > 0 && !e.suspended) {
          ASSERT_EQ(e.script.localWords(0), e.position) << "slot " << e.slot;
        }
      }
    }
  }
}

// At 1.5 the budget goes 1.5, one step, 0.5 left; then 2.0, two steps, nothing left. That gives
// totals of 1, 3, 4, 6, 7, 9. Rounding the rate, or dropping the rest after each frame, would
// break this pattern.
TEST_F(Scheduler, TimeScalesCarryTheirFraction) {
  struct Rate {
    float rate;
    // Running totals, not steps per frame, because LW(1) is not cleared in between.
    std::vector<int> steps;  // after each of six frames
  };
  const Rate rates[] = {{1.0f, {1, 2, 3, 4, 5, 6}},
                        {2.0f, {2, 4, 6, 8, 10, 12}},
                        {0.5f, {0, 1, 1, 2, 2, 3}},
                        {1.5f, {1, 3, 4, 6, 7, 9}},
                        {0.0f, {0, 0, 0, 0, 0, 0}}};
  std::vector<ScriptInstance> scripts;
  for (const Rate& r : rates) {
    scripts.push_back(launch_script(rdram, counter_script(0), 1, 0));
    scripts.back().stepRate() = r.rate;
  }
  for (int frame = 0; frame < 6; ++frame) {
    frames(1);
    for (size_t i = 0; i < scripts.size(); ++i)
      EXPECT_EQ(scripts[i].localWords(1), rates[i].steps[frame]) << "rate " << rates[i].rate;
  }
  // A suspended script keeps its budget and gains nothing.
  const ScriptInstance half = scripts[2];
  // Six frames at 0.5 leave nothing over, so a seventh is needed to have a half in the budget. Had
  // the three suspended frames counted, it would have grown to 2.0.
  frames(1);
  const float budget = half.stepBudget();
  EXPECT_EQ(budget, 0.5f);
  half.stateBits() |= 0x02;
  frames(3);
  EXPECT_EQ(half.stepBudget(), budget);
  EXPECT_EQ(half.localWords(1), 3);
}

// The order of the pass is settled before A runs, so B still has an entry when its slot changes
// hands. The slot number alone cannot tell C from B, but the id can: C gets one other than 2.
TEST_F(Scheduler, EndedSlotsAndSlotsTakenAgainArePassedOver) {
  // A (slot 0) stops B (slot 1, id 2) and starts C, which takes B's slot: C does not run
  // under B's entry. A detached block joins the pass at its end.
  const guest::addr_t c = bytecode(0x200).op(op::ASSIGN, LW(5), 1).op(op::PAUSE_FRAMES, 1000).end().start();
  const ScriptInstance a = launch_script(rdram,
                                         bytecode()
                                             .op(op::STOP_BY_ID, 2)
                                             .op(op::SPAWN, ADDR(c))
                                             .op(op::DETACHED_BLOCK)
                                             .op(op::ASSIGN, CW(3), 1)
                                             .op(op::DETACHED_BLOCK_END)
                                             .op(op::PAUSE_FRAMES, 1000)
                                             .end()
                                             .start(),
                                         1, 0);
  // Priority 5 places B behind A, so A stops it before its turn comes.
  const ScriptInstance b = launch_script(rdram, hold(0x300), 5, 0);
  ASSERT_EQ(b.scriptId(), 2);
  frames(1);
  EXPECT_EQ(is_script_live(rdram, a), 1);
  const ScriptInstance spawned = script_in_slot(rdram, 1);
  ASSERT_TRUE(spawned);
  EXPECT_NE(spawned.scriptId(), 2);
  EXPECT_EQ(spawned.localWords(5), 0);             // not run this frame
  EXPECT_EQ(evt_resolve_int(rdram, a, CW(3)), 1);  // the detached block ran and ended
  // A and C remain; B was stopped and the detached block has finished.
  EXPECT_EQ(live_scripts(), 2);
  frames(1);
  EXPECT_EQ(spawned.localWords(5), 1);
}

// The first script covers commands that do not end a step: everything up to YIELD_STEP runs in
// frame 1. The raw command with word 0x100 also shows that its two arguments are skipped, as the
// commands after it are read correctly.
TEST_F(Scheduler, InterpreterLoopStatuses) {
  // Commands with opcode byte 0 and a count of 0 cost nothing; the end marker goes on.
  const ScriptInstance s = launch_script(rdram,
                                         bytecode()
                                             .raw(0x00, 0, {})
                                             .raw(0x100, 2, {7, 8})  // the opcode is the low byte: 0
                                             .op(op::ASSIGN, LW(0), 1)
                                             .op(op::CODE_END_MARK)
                                             .op(op::ASSIGN, LW(1), 1)
                                             .op(op::NO_OP_90)
                                             .op(op::NO_OP_93)
                                             .op(op::MARK_WORD, LW(7))
                                             .op(op::YIELD_STEP)
                                             .op(op::ASSIGN, LW(2), 1)
                                             .op(op::PAUSE_FRAMES, 1000)
                                             .end()
                                             .start(),
                                         1, 0);
  frames(1);
  EXPECT_EQ(s.localWords(0), 1);
  EXPECT_EQ(s.localWords(1), 1);
  // MARK_WORD keeps the argument word itself, not the value of LW(7).
  EXPECT_EQ(s.userWord(), static_cast<uint32_t>(LW(7)));
  EXPECT_EQ(s.localWords(2), 0);
  frames(1);
  EXPECT_EQ(s.localWords(2), 1);

  // While the game status asks for it, every finished command ends its step.
  reset_game_state();
  status.freeze_state() = 2;
  const ScriptInstance t = launch_script(rdram,
                                         bytecode()
                                             .op(op::ASSIGN, LW(0), 1)
                                             .op(op::ASSIGN, LW(1), 1)
                                             .op(op::ASSIGN, LW(2), 1)
                                             .op(op::PAUSE_FRAMES, 9)
                                             .end()
                                             .start(),
                                         1, 0);
  // A rate of 2.0 gives two steps, and with one command per step that is two assignments: LW(0)
  // and LW(1) are set, and LW(2) has to wait for the next frame.
  t.stepRate() = 2.0f;
  frames(1);
  EXPECT_EQ(t.localWords(1), 1);
  EXPECT_EQ(t.localWords(2), 0);
}

// Locals travel both ways: the child begins with the parent's LW(1) of 10, makes it 11, and on
// finishing its words replace the parent's. Bit 0x10 is the parent's waiting mark and must be
// clear by the end of the same pass, although the parent itself goes on only in the next frame.
TEST_F(Scheduler, ChildScriptsRunInTheSamePassAndWakeTheirParent) {
  const guest::addr_t child =
      bytecode(0x100).op(op::ASSIGN, LW(0), 5).op(op::ADD_INT, LW(1), 1).op(op::FINISH).end().start();
  const ScriptInstance parent = launch_script(rdram,
                                              bytecode()
                                                  .op(op::ASSIGN, LW(1), 10)
                                                  .op(op::SPAWN_AND_WAIT, ADDR(child))
                                                  .op(op::ASSIGN, LW(2), 1)
                                                  .op(op::PAUSE_FRAMES, 1000)
                                                  .end()
                                                  .start(),
                                              1, 0);
  frames(1);
  EXPECT_EQ(parent.stateBits() & 0x10, 0);
  EXPECT_EQ(parent.localWords(0), 5);   // the child's locals came back
  EXPECT_EQ(parent.localWords(1), 11);  // the child started from the parent's
  EXPECT_EQ(parent.localWords(2), 0);   // its position has passed
  EXPECT_EQ(live_scripts(), 1);
  frames(1);
  EXPECT_EQ(parent.localWords(2), 1);
}

// Unlike a child that is waited for, this one gets a copy of the locals and gives nothing back: it
// counts its LW(0) to 41 while the starter's stays 40.
TEST_F(Scheduler, ScriptStartsFromBytecode) {
  const guest::addr_t spawned = bytecode(0x100)
                                    .op(op::ADD_INT, LW(0), 1)
                                    .op(op::ASSIGN, CW(0), LW(0))
                                    .op(op::PAUSE_FRAMES, 2)
                                    .op(op::FINISH)
                                    .end()
                                    .start();
  const ScriptInstance starter = launch_script(rdram,
                                               bytecode()
                                                   .op(op::ASSIGN, LW(0), 40)
                                                   .op(op::SPAWN_GET_ID, ADDR(spawned), LW(3))
                                                   .op(op::ID_IS_LIVE, LW(3), LW(4))
                                                   .op(op::PAUSE_FRAMES, 5)
                                                   .op(op::ID_IS_LIVE, LW(3), LW(5))
                                                   .op(op::PAUSE_FRAMES, 1000)
                                                   .end()
                                                   .start(),
                                               3, 0);
  // Set before the first frame because the spawn opcode passes on the values the starter has at
  // that moment.
  starter.ownerNpcId() = 12;
  starter.groupMask() = 0x04;
  // A value that is neither 0 nor 1, so the 0 expected at the end proves that the second
  // ID_IS_LIVE wrote its answer.
  starter.localWords(5) = 7;
  frames(1);
  const ScriptInstance child = find_script_by_id(rdram, starter.localWords(3));
  ASSERT_TRUE(child);
  EXPECT_EQ(starter.localWords(4), 1);
  EXPECT_EQ(child.runPriority(), 3);
  EXPECT_EQ(child.groupMask(), 0x04);
  EXPECT_EQ(child.ownerNpcId(), 12);
  EXPECT_EQ(child.localWords(0), 40);  // the starter's locals; started with state 0, it runs from the next frame
  frames(1);
  EXPECT_EQ(child.localWords(0), 41);
  EXPECT_EQ(starter.localWords(0), 40);  // its own copy
  // The child pauses in frame 2 and finishes in frame 4. The starter's pause of 5 ends in frame 6,
  // when the id is no longer live; the frames run up to 7.
  frames(5);
  EXPECT_EQ(starter.localWords(5), 0);
}

// The attached block adds LW(0) to CW(1), so CW(1) becoming 1 also shows that the block sees the
// local set before it started. Its endless loop means that nothing but the end of the starter can
// stop it.
TEST_F(Scheduler, BlocksRunAsScripts) {
  const ScriptInstance starter = launch_script(rdram,
                                               bytecode()
                                                   .op(op::ASSIGN, LW(0), 1)
                                                   .op(op::DETACHED_BLOCK)
                                                   .op(op::DETACHED_BLOCK_END)
                                                   .op(op::ATTACHED_BLOCK)
                                                   .op(op::LABEL_MARK, 0)
                                                   .op(op::ADD_INT, CW(1), LW(0))
                                                   .op(op::YIELD_STEP)
                                                   .op(op::GO_TO_LABEL, 0)
                                                   .op(op::ATTACHED_BLOCK_END)
                                                   .op(op::ASSIGN, CW(2), 1)
                                                   .op(op::PAUSE_FRAMES, 2)
                                                   .op(op::FINISH)
                                                   .end()
                                                   .start(),
                                               1, 0);
  frames(1);
  EXPECT_EQ(evt_resolve_int(rdram, starter, CW(2)), 1);  // the starter went on after both blocks
  EXPECT_EQ(evt_resolve_int(rdram, starter, CW(1)), 1);  // the thread ran in the same pass
  EXPECT_EQ(live_scripts(), 2);                          // the empty detached block ended at once
  frames(1);
  EXPECT_EQ(evt_resolve_int(rdram, starter, CW(1)), 2);
  // A pause of 2 begun in frame 1 ends in frame 3, where FINISH is reached.
  frames(1);  // the starter finishes: its thread ends with it
  EXPECT_EQ(live_scripts(), 0);
}

// Suspending by group picks scripts by their own mask, while suspending by id takes the script's
// thread along. The thread is therefore given a group of its own, so that the two cases give
// different results.
TEST_F(Scheduler, ControlOpcodesOnOtherScripts) {
  const ScriptInstance other = launch_script(rdram, counter_script(0x100), 5, 0);
  other.groupMask() = 0x08;
  const ScriptInstance thread = spawn_child_thread(rdram, other, counter_script(0x200), 0);
  thread.groupMask() = 0x01;
  // Priority 1 lets this script act before the others in each frame, so a suspension already
  // counts in the frame it is made.
  const ScriptInstance self = launch_script(rdram,
                                            bytecode()
                                                .op(op::GROUP_SUSPEND, 0x08)
                                                .op(op::PAUSE_FRAMES, 2)
                                                .op(op::GROUP_RESUME, 0x08)
                                                .op(op::OTHERS_SUSPEND, 0xFF)
                                                .op(op::PAUSE_FRAMES, 2)
                                                .op(op::OTHERS_RESUME, 0xFF)
                                                .op(op::ID_SUSPEND, LW(9))
                                                .op(op::CHANGE_PRIORITY, 9)
                                                .op(op::CHANGE_GROUP, 0x30)
                                                .op(op::CHANGE_TIME_SCALE, FX(2.0))
                                                .op(op::PAUSE_FRAMES, 1000)
                                                .end()
                                                .start(),
                                            1, 0);
  // The id is known only after the launch, so it is handed over in a local word.
  self.localWords(9) = other.scriptId();
  self.groupMask() = 0x10;  // outside the groups it suspends
  frames(2);                // the group is suspended in frame 1, before the others run
  EXPECT_EQ(other.localWords(1), 0);
  EXPECT_EQ(thread.localWords(1), 2);  // a member of the tree in another group runs on
  // Frame 3 resumes the group and suspends the others in one step, leaving no turn in between:
  // both counters stand still. The mask 0xFF takes in this script's own 0x10 as well, yet it wakes
  // in frame 5, so the opcode passes over its caller.
  frames(1);                           // resumed, then all others suspended
  EXPECT_EQ(other.localWords(1), 0);
  EXPECT_EQ(thread.localWords(1), 2);
  // Frame 5 resumes everyone and then suspends by id, so the bits checked below come from
  // ID_SUSPEND and not from the earlier mask.
  frames(2);
  EXPECT_EQ(self.runPriority(), 9);
  EXPECT_EQ(self.groupMask(), 0x30);
  EXPECT_EQ(self.stepRate(), 2.0f);
  EXPECT_EQ(other.stateBits() & 0x02, 0x02);  // suspended by id
  EXPECT_EQ(thread.stateBits() & 0x02, 0x02);
}

// The interpreter must notice that the script it is running is gone. If it went on, the assignment
// behind the stop would set CW(0) or CW(1), and these shared words outlive the script, so the
// trace would still be there.
TEST_F(Scheduler, StoppingOneselfEndsTheStep) {
  // By its own id, and as the thread of the script it stops.
  const ScriptInstance own = launch_script(
      rdram, bytecode().op(op::STOP_BY_ID, LW(0)).op(op::ASSIGN, CW(0), 1).op(op::PAUSE_FRAMES, 9).end().start(), 1, 0);
  own.localWords(0) = own.scriptId();
  const ScriptInstance owner = launch_script(rdram, hold(0x100), 1, 0);
  const ScriptInstance thread = spawn_child_thread(
      rdram, owner,
      bytecode(0x200).op(op::STOP_BY_ID, LW(0)).op(op::ASSIGN, CW(1), 1).op(op::PAUSE_FRAMES, 9).end().start(), 0);
  thread.localWords(0) = owner.scriptId();
  frames(1);
  EXPECT_EQ(live_scripts(), 0);
  // No script is left to read the shared words through, so one is launched for that, after the
  // live count has been checked.
  const ScriptInstance probe = launch_script(rdram, hold(0x300), 1, 0);
  EXPECT_EQ(evt_resolve_int(rdram, probe, CW(0)), 0);
  EXPECT_EQ(evt_resolve_int(rdram, probe, CW(1)), 0);
}

// LW(1) is set after one frame although the restart happens in the middle of a loop. The new rate
// of 3.0 comes too late to add steps to this frame, so the restart itself did not end the step.
TEST_F(Scheduler, RestartAtRunsTheNewBytecodeInTheSameStep) {
  const guest::addr_t other =
      bytecode(0x100).op(op::LABEL_MARK, 4).op(op::ASSIGN, LW(1), 1).op(op::PAUSE_FRAMES, 1000).end().start();
  const ScriptInstance s = launch_script(rdram,
                                         bytecode()
                                             .op(op::CHANGE_TIME_SCALE, FX(3.0))
                                             .op(op::REPEAT, 3)
                                             .op(op::RESTART_AT, ADDR(other))
                                             .op(op::REPEAT_END)
                                             .end()
                                             .start(),
                                         1, 0);
  frames(1);
  EXPECT_EQ(s.localWords(1), 1);
  // The open REPEAT is dropped, or the new bytecode would start inside a loop that it does not
  // contain.
  EXPECT_EQ(s.loopLevel(), -1);
  // The restart also takes back the rate of 3.0 set just before it.
  EXPECT_EQ(s.stepRate(), 1.0f);
  EXPECT_EQ(s.firstCommand(), other);
  // Labels are collected again from the new bytecode; the old one had none, and a jump would
  // otherwise miss label 4.
  EXPECT_EQ(s.labelIds(0), 4);
}

// Plain numbers and fixed-point words print as one value, a local word prints its number both as
// integer and as float, and a flag prints its state.
TEST_F(Scheduler, DumpArgDescribesTheWord) {
  struct Case {
    int32_t word;
    const char* text;
  };
  const Case cases[] = {{5, "5"},
                        {-270000000, "-270000000"},
                        {FX(1.5), "1.5000"},
                        {LW(2), "LocalWord(2) = 7 / 7.0000"},
                        {SF(3), "SaveFlag(3) = 1"}};
  for (const Case& c : cases) {
    // Each case starts over because the word under test is part of the bytecode. The flag is set
    // after the reset so that SF(3) reads 1.
    reset_game_state();
    save_flag_set(rdram, 3);
    const ScriptInstance s = launch_script(
        rdram, bytecode().op(op::ASSIGN, LW(2), 7).op(op::DUMP_ARG, c.word).op(op::PAUSE_FRAMES, 9).end().start(), 1,
        0);
    frames(1);
    EXPECT_EQ(guest::read_string(rdram, 0x802DACA0), c.text);
    // Describing a word must not stop the script, which goes on to its pause.
    EXPECT_EQ(is_script_live(rdram, s), 1);
  }
}

}  // namespace
}  // namespace scheduler_test
}  // namespace game::testing
