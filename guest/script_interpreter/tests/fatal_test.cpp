// Broken tables and broken bytecode stop the script thread for good, each after one line
// that names the condition; a division by zero stops at the guest's break.

#include <functional>

#include "guest/frame.h"
#include "platform/testing/child_process.h"
#include "script_interpreter_testing/script_test.h"

namespace game::testing {
namespace fatal_test {
namespace {

using namespace std::chrono_literals;

class Fatal : public ScriptTest {
 protected:
  // The scenario runs in a child, which must print one line that begins with `start`
  // and then stay parked (still running 100 ms after the line).
  void expect_parked(const std::function<void()>& scenario, const std::string& start) {
    const platform::testing::ChildResult child = platform::testing::run_in_child(
        [&] {
          scenario();
          std::fprintf(stderr, "the scenario returned\n");
        },
        30000ms, [](const platform::testing::ChildResult& r) { return r.err.find('\n') != std::string::npos; });
    EXPECT_TRUE(child.timed_out) << child.err;
    EXPECT_EQ(child.err.compare(0, start.size(), start), 0) << child.err;
    const std::string end = "; the script thread stops here\n";
    EXPECT_TRUE(child.err.size() > end.size() && child.err.compare(child.err.size() - end.size(), end.size(), end) == 0)
        << child.err;
    EXPECT_EQ(std::count(child.err.begin(), child.err.end(), '\n'), 1) << child.err;
  }
};

TEST_F(Fatal, BrokenBytecodeParksTheThreadWithOneLine) {
  struct Case {
    std::function<void(Bytecode&)> body;
    const char* condition;
  };
  auto repeated = [](uint32_t opcode, int times) {
    return [opcode, times](Bytecode& b) {
      for (int i = 0; i < times; ++i)
        b.op(opcode, 2);
    };
  };
  const Case cases[] = {
      {[](Bytecode& b) { b.op(op::GO_TO_LABEL, 5); }, "a jump to a label that is not in the label index"},
      {[](Bytecode& b) { b.op(op::LABEL_MARK, 200).op(op::GO_TO_LABEL, 200); },  // compared as a signed byte
       "a jump to a label that is not in the label index"},
      {repeated(op::REPEAT, 9), "loops nested deeper than 8"},
      {repeated(op::SELECT, 9), "select blocks nested deeper than 8"},
      {[](Bytecode& b) { b.op(op::REPEAT_END); }, "a loop command with no loop open"},
      {[](Bytecode& b) { b.op(op::REPEAT_EXIT).op(op::REPEAT_END); }, "a loop command with no loop open"},
      {[](Bytecode& b) { b.op(op::CHOICE_ELSE); }, "a choice command with no select block open"},
      {[](Bytecode& b) { b.op(op::SELECT_END); }, "a choice command with no select block open"},
      {[](Bytecode& b) { b.op(op::WHEN_EQUAL, 1, 2).op(op::ASSIGN, LW(0), 1); },
       "a block scanner reached the end marker"},
      {[](Bytecode& b) { b.op(op::SELECT, 1).op(op::CHOICE_EQUAL, 2); }, "a block scanner reached the end marker"},
      {[](Bytecode& b) { b.op(op::REPEAT, 2).op(op::REPEAT_EXIT); }, "a block scanner reached the end marker"},
      {[](Bytecode& b) { b.op(95); }, "an opcode above 94"},
      {[](Bytecode& b) { b.op(op::LABEL_MARK, 1).op(op::GO_TO_LABEL, 1); }, "a step that never yields"},
      // Loops for good whose bodies only count and test: nothing in them can end the step.
      {[](Bytecode& b) {
         b.op(op::ASSIGN, LW(1), 0).op(op::LABEL_MARK, 3).op(op::ADD_INT, LW(0), 1);
         b.op(op::WHEN_EQUAL, LW(0), 7).op(op::ASSIGN, LW(1), 1).op(op::OTHERWISE).op(op::SUBTRACT_INT, LW(1), 1);
         b.op(op::WHEN_END).op(op::GO_TO_LABEL, 3);
       },
       "a step that never yields"},
      {[](Bytecode& b) {
         b.op(op::REPEAT, 0).op(op::REPEAT, 3).op(op::ADD_INT, LW(0), 1).op(op::REPEAT_END);
         b.op(op::SELECT, LW(0)).op(op::CHOICE_EQUAL, 9).op(op::ASSIGN, LW(2), 1).op(op::SELECT_END);
         b.op(op::REPEAT_END);
       },
       "a step that never yields"},
      {[](Bytecode& b) { b.op(op::CHANGE_TIME_SCALE, 20000000).op(op::YIELD_STEP).op(op::PAUSE_FRAMES, 9); },
       "a time scale too large to count down"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.condition);
    reset_game_state();
    Bytecode code = bytecode();
    c.body(code);
    code.end();
    char start_of_line[160];
    std::snprintf(start_of_line, sizeof start_of_line, "[script] %s (script 0x", c.condition);
    expect_parked(
        [&] {
          start(code);
          frames(2);
        },
        start_of_line);
  }
}

// Loops that go straight on for 600 000 rounds in one step end when their count or their
// exit says so: the step dispatches as long as the script asks. Even the shortest body
// (two commands, four dispatches a round) passes the step's look for an endless loop,
// made every 2^20 dispatches, twice.
TEST_F(Fatal, LongFiniteLoopsRunToTheirEndInOneStep) {
  constexpr int32_t kRounds = 600'000;
  const std::function<void(Bytecode&)> loops[] = {
      [](Bytecode& b) { b.op(op::REPEAT, kRounds).op(op::ADD_INT, LW(0), 1).op(op::REPEAT_END); },
      [](Bytecode& b) {
        b.op(op::REPEAT, 0).op(op::ADD_INT, LW(0), 1).op(op::WHEN_EQUAL, LW(0), kRounds).op(op::REPEAT_EXIT);
        b.op(op::WHEN_END).op(op::REPEAT_END);
      },
      [](Bytecode& b) {
        b.op(op::LABEL_MARK, 4).op(op::ADD_INT, LW(0), 1).op(op::WHEN_LESS, LW(0), kRounds).op(op::GO_TO_LABEL, 4);
        b.op(op::WHEN_END);
      },
      // A loop for good that also waits is no endless step: the wait ends each step.
      [](Bytecode& b) {
        b.op(op::REPEAT, 0).op(op::ADD_INT, LW(0), 1).op(op::WHEN_EQUAL, LW(0), kRounds).op(op::PAUSE_FRAMES, 1);
        b.op(op::WHEN_END).op(op::REPEAT_END);
      },
  };
  for (size_t i = 0; i < std::size(loops); ++i) {
    SCOPED_TRACE(i);
    reset_game_state();
    Bytecode code = bytecode();
    loops[i](code);
    code.op(op::ASSIGN, LW(1), 1).op(op::PAUSE_FRAMES, 9).end();
    EXPECT_CHILD_OK(
        [&] {
          const ScriptInstance script = start(code);
          frames(1);
          EXPECT_EQ(script.localWords(0), kRounds);
          EXPECT_EQ(script.localWords(1), i == 3 ? 0 : 1);
        },
        30000ms);
  }
}

TEST_F(Fatal, FullTablesAndLabelIndexPark) {
  const Bytecode hold = bytecode().op(op::PAUSE_FRAMES, 9).end();
  expect_parked(
      [&] {
        for (int i = 0; i <= ScriptSlotTable::kSlots; ++i)
          start(hold);
      },
      "[script] the script table is full (bytecode at 0x80600000)");

  Bytecode labels = bytecode(0x100);
  for (int i = 0; i < 16; ++i)
    labels.op(op::LABEL_MARK, i);
  labels.end();
  expect_parked([&] { start(labels); }, "[script] a 16th label command (bytecode at 0x80600100)");

  // A count word that brings a walk back to the same command: the scan would never end.
  Bytecode circle = bytecode(0x200);
  circle.raw(op::NO_OP_90, 0x3FFFFFFE, {}).end();
  expect_parked([&] { start(circle); }, "[script] no end marker after the bytecode (bytecode at 0x80600200)");
  Bytecode block = bytecode(0x300);
  block.op(op::ATTACHED_BLOCK).end();
  block.raw(op::NO_OP_90, 0x3FFFFFFE, {});
  expect_parked(
      [&] {
        start(block);
        frames(1);
      },
      "[script] a block without its end command (script 0x");

  expect_parked(
      [&] {
        guest::Frame frame(rdram);
        const TriggerBlueprint blueprint = frame.alloc<TriggerBlueprint>();
        blueprint.flags() = 0;
        blueprint.callback() = 0;
        for (int i = 0; i <= TriggerTable::kSlots; ++i)
          create_trigger(rdram, blueprint);
      },
      "[script] the event-trigger table is full (blueprint at 0x");
}

TEST_F(Fatal, IntegerDivisionByZeroStopsAtTheBreak) {
  struct Case {
    uint32_t opcode;
    int32_t dividend, divisor;
    const char* message;
  };
  const Case cases[] = {{op::DIVIDE_INT, 5, 0, "Encountered break at original vram 0x802C5934\n"},
                        {op::DIVIDE_INT, INT32_MIN, -1, "Encountered break at original vram 0x802C5934\n"},
                        {op::REMAINDER_INT, 5, 0, "Encountered break at original vram 0x802C59BC\n"}};
  for (const Case& c : cases) {
    reset_game_state();
    const Bytecode code =
        bytecode().op(op::ASSIGN, LW(0), c.dividend).op(c.opcode, LW(0), c.divisor).op(op::PAUSE_FRAMES, 9).end();
    const platform::testing::ChildResult child = platform::testing::run_in_child(
        [&] {
          start(code);
          frames(1);
        },
        5000ms);
    EXPECT_EQ(child.exit_code, 1);
    EXPECT_NE(child.out.find(c.message), std::string::npos) << child.out;
  }
}

}  // namespace
}  // namespace fatal_test
}  // namespace game::testing
