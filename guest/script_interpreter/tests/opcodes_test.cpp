// The opcode families over tables of scripts and the variables they leave behind.

#include <functional>
#include <random>

#include "calls/script_interpreter.h"
#include "guest/testing/watched_function.h"
#include "script_interpreter/opcode_handlers.h"
#include "script_interpreter_testing/script_test.h"

namespace game::testing {
namespace opcodes_test {
namespace {

// Checks the script commands by running small programs and comparing the variables they leave
// behind. Most tests list cases of a body and its expected values, and run_cases gives each one a
// fresh state, a single frame and a lookup of every expected word. Tests that need several frames,
// raw stored words or a look at the record start their scripts themselves. A random test compares
// integer commands with a host model, and another counts calls made through the function lookup.
struct Expect {
  int32_t word;
  int32_t value;
};

// The body emits only the commands under test, since run_cases adds the closing pause and end
// mark. Expected words are variable words read as integers, so a stored fixed-point number appears
// truncated: 2.25 is expected as 2.
struct ScriptCase {
  const char* name;
  std::function<void(Bytecode&)> body;
  std::vector<Expect> expects;
};

class Opcodes : public ScriptTest {
 protected:
  // Lies 0x20000 bytes above the scripts' bytecode, well clear of the programs written here.
  static constexpr guest::addr_t kBuffer = 0x80620000;

  // Runs each case's body as a script for one frame and checks its variables.
  void run_cases(const std::vector<ScriptCase>& cases) {
    for (const ScriptCase& c : cases) {
      SCOPED_TRACE(c.name);
      // Variables start at zero in each case, which is why a body can add to a word it has not
      // assigned.
      reset_game_state();
      Bytecode code = bytecode();
      c.body(code);
      // The long pause keeps the script alive after its frame, so its local words can still be
      // read. Without it the script would run into its end mark.
      code.op(op::PAUSE_FRAMES, 1000).end();
      const ScriptInstance script = start(code);
      frames(1);
      // A failure here leaves the whole function, so the remaining cases are not run.
      ASSERT_EQ(is_script_live(rdram, script), 1);
      for (const Expect& e : c.expects)
        EXPECT_EQ(evt_resolve_int(rdram, script, e.word), e.value) << "word " << e.word;
    }
  }
};

TEST_F(Opcodes, LoopsAndJumps) {
  run_cases({
      {"counted loop",
       [](Bytecode& b) { b.op(op::REPEAT, 3).op(op::ADD_INT, LW(0), 1).op(op::REPEAT_END); },
       {{LW(0), 3}}},
      {"a count of one runs once",
       [](Bytecode& b) { b.op(op::REPEAT, 1).op(op::ADD_INT, LW(0), 1).op(op::REPEAT_END); },
       {{LW(0), 1}}},
      {"nested loops",
       [](Bytecode& b) {
         b.op(op::REPEAT, 2).op(op::REPEAT, 3).op(op::ADD_INT, LW(0), 1).op(op::REPEAT_END).op(op::REPEAT_END);
       },
       {{LW(0), 6}}},
      {"a variable count is counted down",
       [](Bytecode& b) {
         // A count given as a variable is used in place: the loop lowers LW(1) itself from 4 to 0.
         b.op(op::ASSIGN, LW(1), 4).op(op::REPEAT, LW(1)).op(op::ADD_INT, LW(0), 1).op(op::REPEAT_END);
       },
       {{LW(0), 4}, {LW(1), 0}}},
      {"an endless loop is left by its exit",
       [](Bytecode& b) {
         // A literal count of 0 means no limit, so only the exit ends the loop, once LW(0) reaches
         // 5.
         b.op(op::REPEAT, 0)
             .op(op::ADD_INT, LW(0), 1)
             .op(op::WHEN_EQUAL, LW(0), 5)
             .op(op::REPEAT_EXIT)
             .op(op::WHEN_END)
             .op(op::REPEAT_END)
             .op(op::ASSIGN, LW(2), 1);
       },
       {{LW(0), 5}, {LW(2), 1}}},
      {"a negative count counts away from zero",
       [](Bytecode& b) {
         // The counter moves down from -2 and does not meet zero, so the exit at 7 passes has to
         // end the loop.
         b.op(op::REPEAT, -2)
             .op(op::ADD_INT, LW(0), 1)
             .op(op::WHEN_EQUAL, LW(0), 7)
             .op(op::REPEAT_EXIT)
             .op(op::WHEN_END)
             .op(op::REPEAT_END);
       },
       {{LW(0), 7}}},
      {"a variable count at zero goes on below zero",
       [](Bytecode& b) {
         // Unlike a literal 0, a variable at 0 is still lowered. The first two passes reach the
         // loop end and leave -2, while the third exits before it.
         b.op(op::REPEAT, LW(1))
             .op(op::ADD_INT, LW(0), 1)
             .op(op::WHEN_EQUAL, LW(0), 3)
             .op(op::REPEAT_EXIT)
             .op(op::WHEN_END)
             .op(op::REPEAT_END);
       },
       {{LW(0), 3}, {LW(1), -2}}},
      {"an exit skips nested loops",
       [](Bytecode& b) {
         // The exit must match the inner loop's start with its end and go on to the outer one.
         // Only the assignment after both may run.
         b.op(op::REPEAT, 5)
             .op(op::REPEAT_EXIT)
             .op(op::REPEAT, 2)
             .op(op::ADD_INT, LW(0), 1)
             .op(op::REPEAT_END)
             .op(op::REPEAT_END)
             .op(op::ASSIGN, LW(1), 9);
       },
       {{LW(0), 0}, {LW(1), 9}}},
      {"labels jump forward and back",
       [](Bytecode& b) {
         // The backward jump is taken while LW(0) is 1, 2 and 3, and the fourth pass falls
         // through. LW(3) is still 0, so the second jump finds label 0 and passes over the
         // assignment of 99.
         b.op(op::LABEL_MARK, 1)
             .op(op::ADD_INT, LW(0), 1)
             .op(op::WHEN_LESS, LW(0), 4)
             .op(op::GO_TO_LABEL, 1)
             .op(op::WHEN_END)
             .op(op::GO_TO_LABEL, LW(3))  // label 0 through a variable
             .op(op::ASSIGN, LW(1), 99)
             .op(op::LABEL_MARK, 0);
       },
       {{LW(0), 4}, {LW(1), 0}}},
  });
}

// An argument that is a guest address is the jump target itself, with no label lookup. The target
// code is assembled separately at 0x100, past the 48 bytes of the first part, and has no label
// mark.
TEST_F(Opcodes, JumpToAGuestAddress) {
  Bytecode code = bytecode();
  const guest::addr_t target = kBytecode + 0x100;
  code.op(op::GO_TO_LABEL, ADDR(target)).op(op::ASSIGN, LW(0), 1).op(op::PAUSE_FRAMES, 1000).end();
  bytecode(0x100).op(op::ASSIGN, LW(1), 1).op(op::PAUSE_FRAMES, 1000).end();
  const ScriptInstance script = start(code);
  frames(1);
  EXPECT_EQ(script.localWords(0), 0);
  EXPECT_EQ(script.localWords(1), 1);
}

TEST_F(Opcodes, ConditionalBlocks) {
  struct Compare {
    uint32_t opcode;
    int32_t a, b;
    bool taken;
  };
  // Each comparison appears once taken and once not. For the bit tests, 6 & 4 is 4 and 6 & 2 is 2,
  // while 6 & 9 is 0.
  const Compare compares[] = {
      {op::WHEN_EQUAL, 3, 3, true},
      {op::WHEN_EQUAL, 3, 4, false},
      {op::WHEN_NOT_EQUAL, 3, 4, true},
      {op::WHEN_NOT_EQUAL, 3, 3, false},
      {op::WHEN_LESS, -5, 2, true},
      {op::WHEN_LESS, 2, 2, false},
      {op::WHEN_GREATER, 2, -5, true},
      {op::WHEN_GREATER, 2, 2, false},
      {op::WHEN_LESS_OR_EQUAL, 2, 2, true},
      {op::WHEN_LESS_OR_EQUAL, 3, 2, false},
      {op::WHEN_GREATER_OR_EQUAL, 2, 2, true},
      {op::WHEN_GREATER_OR_EQUAL, 1, 2, false},
      {op::WHEN_ANY_BIT, 6, 4, true},
      {op::WHEN_ANY_BIT, 6, 9, false},
      {op::WHEN_NO_BIT, 6, 9, true},
      {op::WHEN_NO_BIT, 6, 2, false},
  };
  std::vector<ScriptCase> cases;
  for (const Compare& c : compares) {
    cases.push_back({"compare",
                     [c](Bytecode& b) {
                       // The left side goes through a variable, so its resolution is tested along
                       // with the comparison. LW(0) marks the block, LW(1) its else, and LW(2)
                       // shows that both ways meet again after the end.
                       b.op(op::ASSIGN, LW(5), c.a)
                           .op(c.opcode, LW(5), c.b)
                           .op(op::ASSIGN, LW(0), 1)
                           .op(op::OTHERWISE)
                           .op(op::ASSIGN, LW(1), 1)
                           .op(op::WHEN_END)
                           .op(op::ASSIGN, LW(2), 1);
                     },
                     {{LW(0), c.taken ? 1 : 0}, {LW(1), c.taken ? 0 : 1}, {LW(2), 1}}});
  }
  // A block on 1 == outer holding a block on 1 == inner, each with its else.
  const auto nested = [](int32_t outer, int32_t inner) {
    // Each part leaves its own trace: LW(0) is 1 or 2 for the inner block or its else, and LW(1)
    // is 1 for the outer else.
    return [outer, inner](Bytecode& b) {
      b.op(op::WHEN_EQUAL, 1, outer)
          .op(op::WHEN_EQUAL, 1, inner)
          .op(op::ASSIGN, LW(0), 1)
          .op(op::OTHERWISE)
          .op(op::ASSIGN, LW(0), 2)
          .op(op::WHEN_END)
          .op(op::OTHERWISE)
          .op(op::ASSIGN, LW(1), 1)
          .op(op::WHEN_END);
    };
  };
  // A scan that stopped at the inner else would run its assignment and leave 2 in LW(0).
  cases.push_back({"nested blocks in the skipped part do not stop the scan", nested(2, 1), {{LW(0), 0}, {LW(1), 1}}});
  // The outer block is taken and the inner one is not, so the inner else sets 2. The outer else
  // reached afterwards must then be skipped as a whole.
  cases.push_back({"a taken block with a nested else skips the outer else", nested(1, 2), {{LW(0), 2}, {LW(1), 0}}});
  cases.push_back(
      {"a mask is raw, the value resolved",
       [](Bytecode& b) {
         // The mask word LW(4) is -29999996, an even number, so 1 & mask is 0 and the block is not
         // taken. A resolved mask would be 1 and would take it.
         b.op(op::ASSIGN, LW(4), 1).op(op::WHEN_ANY_BIT, LW(4), LW(4)).op(op::ASSIGN, LW(0), 1).op(op::WHEN_END);
       },
       {{LW(0), (1 & LW(4)) != 0 ? 1 : 0}}});
  run_cases(cases);
}

// A pause of N begun in one frame lets the script go on N frames later. The pause of 1 starts in
// frame 1 and ends for frame 2, and the pause of 3 starts there and ends for frame 5.
TEST_F(Opcodes, Waits) {
  const ScriptInstance frames_script = start(bytecode()
                                                 .op(op::PAUSE_FRAMES, 0)
                                                 .op(op::ASSIGN, LW(0), 1)
                                                 .op(op::PAUSE_FRAMES, 1)
                                                 .op(op::ASSIGN, LW(1), 1)
                                                 .op(op::PAUSE_FRAMES, 3)
                                                 .op(op::ASSIGN, LW(2), 1)
                                                 .op(op::PAUSE_FRAMES, 1000)
                                                 .end());
  frames(1);
  EXPECT_EQ(frames_script.localWords(0), 1);  // a wait of 0 does not end the step
  EXPECT_EQ(frames_script.localWords(1), 0);
  frames(1);
  EXPECT_EQ(frames_script.localWords(1), 1);
  frames(2);
  EXPECT_EQ(frames_script.localWords(2), 0);
  frames(1);
  EXPECT_EQ(frames_script.localWords(2), 1);

  struct Seconds {
    double seconds;
    int steps;
  };
  // Seconds become steps at 30 a second, rounded to the nearest. 0.51 is encoded as 522/1024,
  // about 15.29 steps, and gives 15, while 0.52 is encoded as 532/1024, about 15.59 steps, and
  // gives 16.
  for (const Seconds s : {Seconds{0.5, 15}, Seconds{0.51, 15}, Seconds{0.52, 16}, Seconds{0.0, 0}}) {
    SCOPED_TRACE(s.seconds);
    reset_game_state();
    const ScriptInstance script = start(
        bytecode().op(op::PAUSE_SECONDS, FX(s.seconds)).op(op::ASSIGN, LW(0), 1).op(op::PAUSE_FRAMES, 1000).end());
    int frame = 0;
    // The limit of 40 lies above the longest expected wait of 17 frames, so a pause that does not
    // end fails the comparison instead of hanging the test.
    while (script.localWords(0) == 0 && frame < 40) {
      frames(1);
      ++frame;
    }
    EXPECT_EQ(frame, s.steps + 1);  // the wait ends its own command at its last step
  }
}

TEST_F(Opcodes, SelectBlocks) {
  // Wraps the choices in a block on the subject. The assignment to LW(9) behind the end shows that
  // the script came out of the block, whichever choice was taken.
  auto select_of = [](int32_t subject, std::function<void(Bytecode&)> choices) {
    return [subject, choices](Bytecode& b) {
      b.op(op::SELECT, subject);
      choices(b);
      b.op(op::SELECT_END).op(op::ASSIGN, LW(9), 1);
    };
  };
  // Counts in LW(0) once when the subject is 3 or 4, else sets LW(1).
  const auto or_group_3_4 = [](Bytecode& b) {
    // The alternatives share one body, and the group end closes them. A subject of 3 matches the
    // first, so the second must neither stop the body nor run it again.
    b.op(op::CHOICE_EQUAL_OR, 3)
        .op(op::CHOICE_EQUAL_OR, 4)
        .op(op::ADD_INT, LW(0), 1)
        .op(op::CHOICE_GROUP_END)
        .op(op::CHOICE_ELSE)
        .op(op::ASSIGN, LW(1), 1);
  };
  run_cases({
      {"first matching choice",
       select_of(5,
                 [](Bytecode& b) {
                   // 5 fails the test below 3 and passes the one below 10. The else that follows a
                   // taken choice leaves the block.
                   b.op(op::CHOICE_LESS, 3)
                       .op(op::ASSIGN, LW(0), 1)
                       .op(op::CHOICE_LESS, 10)
                       .op(op::ASSIGN, LW(1), 1)
                       .op(op::CHOICE_ELSE)
                       .op(op::ASSIGN, LW(2), 1);
                 }),
       {{LW(0), 0}, {LW(1), 1}, {LW(2), 0}, {LW(9), 1}}},
      {"no match and no else",
       select_of(5,
                 [](Bytecode& b) {
                   // None of the three holds for 5: it is not 4, not above 5 and not different
                   // from 5. The scan therefore has to reach the block's end.
                   b.op(op::CHOICE_EQUAL, 4)
                       .op(op::ASSIGN, LW(0), 1)
                       .op(op::CHOICE_GREATER, 5)
                       .op(op::ASSIGN, LW(1), 1)
                       .op(op::CHOICE_NOT_EQUAL, 5)
                       .op(op::ASSIGN, LW(2), 1);
                 }),
       {{LW(0), 0}, {LW(1), 0}, {LW(2), 0}, {LW(9), 1}}},
      {"comparisons",
       select_of(5,
                 [](Bytecode& b) {
                   // The range 5 to 5 matches, so both bounds are inclusive. The equal choice
                   // after it would match too, but the first match wins and LW(0) stays 4.
                   b.op(op::CHOICE_GREATER_OR_EQUAL, 6)
                       .op(op::ASSIGN, LW(0), 1)
                       .op(op::CHOICE_LESS_OR_EQUAL, 4)
                       .op(op::ASSIGN, LW(0), 2)
                       .op(op::CHOICE_IN_RANGE, 6, 9)
                       .op(op::ASSIGN, LW(0), 3)
                       .op(op::CHOICE_IN_RANGE, 5, 5)
                       .op(op::ASSIGN, LW(0), 4)
                       .op(op::CHOICE_EQUAL, 5)
                       .op(op::ASSIGN, LW(0), 5);
                 }),
       {{LW(0), 4}}},
      {"a bit test after a miss is tested",
       select_of(6,
                 [](Bytecode& b) {
                   // 6 & 8 is 0 and 6 & 2 is 2, so the scan has to pass two bodies before the
                   // third choice matches.
                   b.op(op::CHOICE_EQUAL, 1)
                       .op(op::ASSIGN, LW(0), 1)
                       .op(op::CHOICE_ANY_BIT, 8)
                       .op(op::ASSIGN, LW(0), 2)
                       .op(op::CHOICE_ANY_BIT, 2)
                       .op(op::ASSIGN, LW(0), 3);
                 }),
       {{LW(0), 3}}},
      {"a nested block in a skipped body is stepped over",
       select_of(2,
                 [](Bytecode& b) {
                   // The first body is skipped with its whole nested block. If the nested else
                   // were taken for the outer one, LW(0) would become 7. In the second body the
                   // subject is the word LW(3) itself, -29999997, while the choice resolves LW(3)
                   // to 0, so they differ.
                   b.op(op::CHOICE_EQUAL, 1)
                       .op(op::SELECT_RAW, LW(3))
                       .op(op::CHOICE_ELSE)
                       .op(op::ASSIGN, LW(0), 7)
                       .op(op::SELECT_END)
                       .op(op::CHOICE_EQUAL, 2)
                       .op(op::ASSIGN, LW(1), 1)
                       .op(op::SELECT_RAW, LW(3))  // the raw word is the subject
                       .op(op::CHOICE_EQUAL, LW(3))
                       .op(op::ASSIGN, LW(2), 1)
                       .op(op::SELECT_END);
                 }),
       {{LW(0), 0}, {LW(1), 1}, {LW(2), 0}, {LW(9), 1}}},
      {"an or-group runs its body once", select_of(3, or_group_3_4), {{LW(0), 1}, {LW(1), 0}}},
      {"an or-group matched by a later alternative", select_of(4, or_group_3_4), {{LW(0), 1}, {LW(1), 0}}},
      {"an or-group that does not match looks on", select_of(5, or_group_3_4), {{LW(0), 0}, {LW(1), 1}}},
      {"an and-group needs every value",
       select_of(5,
                 [](Bytecode& b) {
                   // The first group fails on its second value although the first one matches, and
                   // the scan goes on to the next group. There both values equal 5 and the body
                   // runs.
                   b.op(op::CHOICE_EQUAL_AND, 5)
                       .op(op::CHOICE_EQUAL_AND, 6)
                       .op(op::ASSIGN, LW(0), 1)
                       .op(op::CHOICE_GROUP_END)
                       .op(op::CHOICE_EQUAL_AND, 5)
                       .op(op::CHOICE_EQUAL_AND, 5)
                       .op(op::ASSIGN, LW(1), 1)
                       .op(op::CHOICE_GROUP_END)
                       .op(op::CHOICE_ELSE)
                       .op(op::ASSIGN, LW(2), 1);
                 }),
       {{LW(0), 0}, {LW(1), 1}, {LW(2), 0}}},
      {"an exit inside a body leaves the block",
       select_of(1,
                 [](Bytecode& b) {
                   // The exit skips the rest of its own body and the else alike, so LW(0) keeps 1
                   // and only the assignment after the block still runs.
                   b.op(op::CHOICE_EQUAL, 1)
                       .op(op::ASSIGN, LW(0), 1)
                       .op(op::SELECT_EXIT)
                       .op(op::ASSIGN, LW(0), 2)
                       .op(op::CHOICE_ELSE)
                       .op(op::ASSIGN, LW(1), 1);
                 }),
       {{LW(0), 1}, {LW(1), 0}, {LW(9), 1}}},
  });
  // Every block closed its level.
  EXPECT_EQ(script_in_slot(rdram, 0).switchLevel(), -1);
}

TEST_F(Opcodes, Arithmetic) {
  run_cases({
      {"division truncates toward zero",
       [](Bytecode& b) {
         // Both quotients are -3.5 and both become -3. Rounding down would give -4.
         b.op(op::ASSIGN, LW(0), -7)
             .op(op::DIVIDE_INT, LW(0), 2)
             .op(op::ASSIGN, LW(1), 7)
             .op(op::DIVIDE_INT, LW(1), -2);
       },
       {{LW(0), -3}, {LW(1), -3}}},
      {"remainders of biased operands",
       [](Bytecode& b) {
         // Each operand has 0.5 added and is then truncated, which changes negative ones: -7
         // becomes -6, -3 becomes -2 and -8 becomes -7. The results follow as 7 mod 3 = 1, -6 mod
         // 3 = 0, 7 mod -2 = 1 and -7 mod 5 = -2.
         b.op(op::ASSIGN, LW(0), 7)
             .op(op::REMAINDER_INT, LW(0), 3)
             .op(op::ASSIGN, LW(1), -7)
             .op(op::REMAINDER_INT, LW(1), 3)
             .op(op::ASSIGN, LW(2), 7)
             .op(op::REMAINDER_INT, LW(2), -3)
             .op(op::ASSIGN, LW(3), -8)
             .op(op::REMAINDER_INT, LW(3), 5);
       },
       {{LW(0), 1}, {LW(1), 0}, {LW(2), 1}, {LW(3), -2}}},
      {"wrapping",
       [](Bytecode& b) {
         // Results keep their low 32 bits: 0x10000 * 0x10001 is 0x100010000, which leaves 0x10000,
         // and 0 - INT32_MIN is INT32_MIN again.
         b.op(op::ASSIGN, LW(0), INT32_MAX)
             .op(op::ADD_INT, LW(0), 1)
             .op(op::ASSIGN, LW(1), 0x10000)
             .op(op::MULTIPLY_INT, LW(1), 0x10001)
             .op(op::SUBTRACT_INT, LW(2), INT32_MIN);
       },
       {{LW(0), INT32_MIN}, {LW(1), 0x10000}, {LW(2), INT32_MIN}}},
      {"a raw assignment stores the word itself",
       [](Bytecode& b) { b.op(op::ASSIGN, LW(1), 42).op(op::ASSIGN_RAW, LW(0), LW(1)).op(op::ASSIGN, LW(2), LW(1)); },
       {{LW(0), LW(1)}, {LW(2), 42}}},
      {"bitwise with resolved and raw operands",
       [](Bytecode& b) {
         // The resolved forms use the 0x30 held in LW(2), so 0x0F | 0x30 is 0x3F. The raw forms
         // use the word LW(2) itself: -1 & word and 0 | word both give the word.
         b.op(op::ASSIGN, LW(0), 0xFF)
             .op(op::BIT_AND, LW(0), 0x3C)
             .op(op::ASSIGN, LW(1), 0x0F)
             .op(op::ASSIGN, LW(2), 0x30)
             .op(op::BIT_OR, LW(1), LW(2))
             .op(op::ASSIGN, LW(3), -1)
             .op(op::BIT_AND_RAW, LW(3), LW(2))
             .op(op::BIT_OR_RAW, LW(4), LW(2));
       },
       {{LW(0), 0x3C}, {LW(1), 0x3F}, {LW(3), LW(2)}, {LW(4), LW(2)}}},
      {"float arithmetic in fixed point",
       [](Bytecode& b) {
         // (1.5 + 2.25) * 2 - 0.5 is 7.0, and 9 / 4 is 2.25, which reads as 2. The flag is set by
         // 0.5 because any part other than zero counts, even though it would truncate to 0.
         b.op(op::ASSIGN_FLOAT, LW(0), FX(1.5))
             .op(op::ADD_FLOAT, LW(0), FX(2.25))
             .op(op::MULTIPLY_FLOAT, LW(0), 2)
             .op(op::SUBTRACT_FLOAT, LW(0), FX(0.5))
             .op(op::ASSIGN_FLOAT, LW(1), 9)
             .op(op::DIVIDE_FLOAT, LW(1), 4)
             .op(op::ASSIGN_FLOAT, CF(0), FX(0.5));
       },
       {{LW(0), 7}, {LW(1), 2}, {CF(0), 1}}},
  });
  // The stored forms.
  reset_game_state();
  // Reads the local words directly, since resolving them would hide how a float is kept: value *
  // 1024 less 230000000.
  const ScriptInstance s = start(bytecode()
                                     .op(op::ASSIGN_FLOAT, LW(0), FX(1.0))
                                     .op(op::ASSIGN_FLOAT, LW(1), FX(0.0009))
                                     .op(op::ASSIGN_FLOAT, LW(2), 1)
                                     .op(op::DIVIDE_FLOAT, LW(2), 0)
                                     .op(op::PAUSE_FRAMES, 1000)
                                     .end());
  frames(1);
  EXPECT_EQ(s.localWords(0), -229998976);
  // 0.0009 * 1024 is about 0.92 and is cut to 0, which leaves the bare offset. The cut already
  // happens in FX while the script is assembled.
  EXPECT_EQ(s.localWords(1), -230000000);
  EXPECT_EQ(s.localWords(2), static_cast<int32_t>(0x7FFFFFFFu - 230000000u));  // infinity, saturated
}

// Random integer programs over the local words against a host model of the operations.
TEST_F(Opcodes, RandomIntegerProgramsMatchAModel) {
  // The fixed seed gives the same 200 programs in each run, so the program number in a failure
  // message is enough to find it again.
  std::mt19937 random(2929);
  for (int program = 0; program < 200; ++program) {
    reset_game_state();
    // Starts at zero like the local words of a fresh script. The model is advanced while the
    // program is assembled, before the script runs.
    int32_t model[8] = {};
    Bytecode code = bytecode();
    for (int i = 0; i < 40; ++i) {
      const int target = static_cast<int>(random() % 8);
      const bool from_variable = random() % 2 == 0;
      const int source = static_cast<int>(random() % 8);
      const int32_t literal = static_cast<int32_t>(random() % 2001) - 1000;
      const int32_t operand_word = from_variable ? LW(source) : literal;
      const int32_t operand = from_variable ? model[source] : literal;
      const int32_t current = model[target];
      // Sums, differences and products are formed on unsigned copies, because signed overflow is
      // undefined in C++ while the commands are expected to wrap.
      const uint32_t u = static_cast<uint32_t>(current), v = static_cast<uint32_t>(operand);
      uint32_t opcode;
      int32_t result;
      switch (random() % 8) {
        case 0:
          opcode = op::ASSIGN;
          result = operand;
          break;
        case 1:
          opcode = op::ADD_INT;
          result = static_cast<int32_t>(u + v);
          break;
        case 2:
          opcode = op::SUBTRACT_INT;
          result = static_cast<int32_t>(u - v);
          break;
        case 3:
          opcode = op::MULTIPLY_INT;
          result = static_cast<int32_t>(u * v);
          break;
        case 4:
          // Both cases are undefined for the host's division: a zero divisor, and INT32_MIN / -1,
          // whose quotient does not fit.
          if (operand == 0 || (current == INT32_MIN && operand == -1))
            continue;
          opcode = op::DIVIDE_INT;
          result = current / operand;
          break;
        case 5: {
          // Mirrors the biased operands of the remainder command. A divisor of -1 becomes -0.5 and
          // truncates to 0, so the zero test must look at the biased value and not at the operand.
          const int64_t d = static_cast<int64_t>(std::trunc(operand + 0.5));
          const int64_t c = static_cast<int64_t>(std::trunc(current + 0.5));
          if (d == 0)
            continue;
          opcode = op::REMAINDER_INT;
          result = static_cast<int32_t>(c - d * (c / d));
          break;
        }
        case 6:
          opcode = op::BIT_AND;
          result = current & operand;
          break;
        default:
          opcode = op::BIT_OR;
          result = current | operand;
          break;
      }
      // A word that holds a fixed-point number would read as that number: keep clear.
      if (result > -270000000 && result <= -220000000)
        continue;
      // The command and the model change together and only here. A draw rejected above therefore
      // leaves both as they were, and a program may hold fewer than 40 commands.
      code.op(opcode, LW(target), operand_word);
      model[target] = result;
    }
    code.op(op::PAUSE_FRAMES, 1000).end();
    const ScriptInstance script = start(code);
    // One frame is enough, because none of the drawn commands ends the step and only the closing
    // pause does.
    frames(1);
    for (int i = 0; i < 8; ++i)
      ASSERT_EQ(script.localWords(i), model[i]) << "program " << program << " word " << i;
  }
}

// The loop calls each handler, and the handlers the block scanners, through the lookup at
// their addresses, where a replacement or a hook sees every call: one script meets each
// scanner once and runs two assignments.
TEST_F(Opcodes, HandlersAndBlockScannersAreReachedThroughTheLookup) {
  using guest::testing::watch, guest::testing::watched_calls;
  // The watches are set before the frame runs, so that the first call of each function is already
  // counted.
  watch<&evt_handle_assign>(call::evt_handle_assign.address);
  watch<&evt_skip_if>(call::evt_skip_if.address);
  watch<&evt_skip_else>(call::evt_skip_else.address);
  watch<&evt_skip_past_repeat_end>(call::evt_skip_past_repeat_end.address);
  watch<&evt_find_label>(call::evt_find_label.address);
  watch<&evt_goto_next_case>(call::evt_goto_next_case.address);
  watch<&evt_skip_to_select_end>(call::evt_skip_to_select_end.address);
  // Additions stand where an assignment would disturb the count. Three assignments are executed or
  // skipped here: the one to LW(0) lies in the skipped block, which leaves those to LW(3) and
  // LW(4).
  const ScriptInstance script = start(bytecode()
                                          .op(op::WHEN_EQUAL, 1, 2)  // not taken: the block is skipped
                                          .op(op::ASSIGN, LW(0), 1)
                                          .op(op::WHEN_END)
                                          .op(op::WHEN_EQUAL, 1, 1)  // taken: its else is skipped
                                          .op(op::ADD_INT, LW(1), 1)
                                          .op(op::OTHERWISE)
                                          .op(op::ADD_INT, LW(1), 2)
                                          .op(op::WHEN_END)
                                          .op(op::REPEAT, 5)
                                          .op(op::REPEAT_EXIT)
                                          .op(op::REPEAT_END)
                                          .op(op::GO_TO_LABEL, 7)
                                          .op(op::ADD_INT, LW(2), 1)
                                          .op(op::LABEL_MARK, 7)
                                          .op(op::SELECT, 3)
                                          .op(op::CHOICE_EQUAL, 2)  // no match: on to the next choice
                                          .op(op::ADD_INT, LW(3), 1)
                                          .op(op::CHOICE_EQUAL, 3)
                                          .op(op::ASSIGN, LW(3), 2)
                                          .op(op::CHOICE_EQUAL, 4)  // after a taken choice: out of the block
                                          .op(op::ADD_INT, LW(3), 4)
                                          .op(op::SELECT_END)
                                          .op(op::ASSIGN, LW(4), 1)
                                          .op(op::PAUSE_FRAMES, 1000)
                                          .end());
  frames(1);
  EXPECT_EQ(script.localWords(0), 0);
  // The taken block adds 1. Running its else as well would make it 3.
  EXPECT_EQ(script.localWords(1), 1);
  EXPECT_EQ(script.localWords(2), 0);
  EXPECT_EQ(script.localWords(3), 2);
  EXPECT_EQ(script.localWords(4), 1);
  EXPECT_EQ(watched_calls<&evt_handle_assign>(), 2);
  EXPECT_EQ(watched_calls<&evt_skip_if>(), 1);
  EXPECT_EQ(watched_calls<&evt_skip_else>(), 1);
  EXPECT_EQ(watched_calls<&evt_skip_past_repeat_end>(), 1);
  EXPECT_EQ(watched_calls<&evt_find_label>(), 1);
  EXPECT_EQ(watched_calls<&evt_goto_next_case>(), 1);
  EXPECT_EQ(watched_calls<&evt_skip_to_select_end>(), 1);
}

TEST_F(Opcodes, BuffersAndArrays) {
  // The five words cover each kind a take can meet: plain integers, a variable word, a fixed-point
  // number and a larger integer at the end.
  const int32_t words[] = {10, -20, LW(5), FX(1.0), 0x1234};
  for (int i = 0; i < 5; ++i)
    guest::store<int32_t>(rdram, kBuffer + 4 * i, words[i]);
  run_cases({
      {"take words in order",
       [](Bytecode& b) {
         // Three takes' worth of words moves the cursor to the fourth word. A pick reads relative
         // to it without moving it, so index 0 is FX(1.0) and index 1 is 0x1234.
         b.op(op::SOURCE_WORDS, ADDR(kBuffer))
             .op(op::TAKE_WORDS_2, LW(0), LW(1))
             .op(op::TAKE_WORDS_1, LW(2))
             .op(op::PICK_WORD, LW(3), 0)
             .op(op::PICK_WORD, LW(4), 1);
       },
       {{LW(0), 10}, {LW(1), -20}, {LW(4), 0x1234}}},
      {"take three and four",
       [](Bytecode& b) {
         // Setting the source again restarts the cursor at the second word. FX(1.0) is stored raw
         // in LW(9) and reads back as 1.
         b.op(op::SOURCE_WORDS, ADDR(kBuffer))
             .op(op::TAKE_WORDS_3, LW(0), LW(1), LW(6))
             .op(op::SOURCE_WORDS, ADDR(kBuffer + 4))
             .op(op::TAKE_WORDS_4, LW(7), LW(8), LW(9), LW(10));
       },
       {{LW(0), 10}, {LW(1), -20}, {LW(7), -20}, {LW(9), 1}, {LW(10), 0x1234}}},
      {"floats decode their words",
       [](Bytecode& b) {
         // The third buffer word is LW(5), so the float takes resolve it to the 6 assigned first.
         // After the take of three, the take of two goes on with the fourth word, 1.0.
         b.op(op::ASSIGN, LW(5), 6)
             .op(op::SOURCE_FLOATS, ADDR(kBuffer))
             .op(op::TAKE_FLOATS_4, LW(0), LW(1), LW(2), LW(3))
             .op(op::SOURCE_FLOATS, ADDR(kBuffer))
             .op(op::TAKE_FLOATS_3, LW(7), LW(8), LW(9))
             .op(op::TAKE_FLOATS_2, LW(10), LW(11))
             .op(op::SOURCE_FLOATS, ADDR(kBuffer + 4))
             .op(op::TAKE_FLOATS_1, LW(12));
       },
       {{LW(0), 10}, {LW(1), -20}, {LW(2), 6}, {LW(3), 1}, {LW(9), 6}, {LW(10), 1}, {LW(12), -20}}},
      {"arrays",
       [](Bytecode& b) {
         // The allocation returns the array's address in LW(0). Flag 33 is bit 1 of the second
         // flag word, so the word at 0x104 must become 2 and flag 32 beside it stays clear.
         b.op(op::ALLOC_ARRAY, 4, LW(0))
             .op(op::ASSIGN, AW(0), 5)
             .op(op::ASSIGN, AW(3), 8)
             .op(op::ATTACH_FLAG_ARRAY, ADDR(kBuffer + 0x100))
             .op(op::ASSIGN, AF(33), 1);
       },
       {{AW(0), 5}, {AW(3), 8}, {AF(33), 1}, {AF(32), 0}}},
  });
  // Each case starts from an empty table, so slot 0 holds the script of the last case, the one
  // with the arrays.
  const ScriptInstance s = script_in_slot(rdram, 0);
  // AW(3) is the fourth 4-byte word, 12 bytes into the array.
  EXPECT_EQ(guest::load<int32_t>(rdram, static_cast<guest::addr_t>(s.localWords(0)) + 12), 8);
  EXPECT_EQ(s.arrayAddress(), static_cast<uint32_t>(s.localWords(0)));
  EXPECT_EQ(guest::load<uint32_t>(rdram, kBuffer + 0x104), 2u);

  // The buffer's variable word is stored raw by a word take, the raw fixed-point word
  // of 1.0 is converted by a float pick as an integer.
  reset_game_state();
  const ScriptInstance t = start(bytecode()
                                     .op(op::SOURCE_WORDS, ADDR(kBuffer + 8))
                                     .op(op::TAKE_WORDS_1, LW(0))
                                     .op(op::PICK_FLOAT, LW(1), 0)
                                     .op(op::PICK_FLOAT, CF(2), 0)
                                     .op(op::PAUSE_FRAMES, 1000)
                                     .end());
  frames(1);
  EXPECT_EQ(t.localWords(0), LW(5));
  // The source was set at byte 8 and the single take moved it by 4. The two picks left it there.
  EXPECT_EQ(t.bufferCursor(), kBuffer + 12);
  EXPECT_EQ(t.localWords(1), static_cast<int32_t>(0x7FFFFFFFu - 230000000u));  // -229,998,976.0, saturated
  EXPECT_EQ(evt_resolve_int(rdram, t, CF(2)), 1);
  // Attaching uses existing memory as the array, so AW(4) is the buffer's fifth word.
  const ScriptInstance attach = start(bytecode(0x100)
                                          .op(op::ATTACH_ARRAY, ADDR(kBuffer))
                                          .op(op::ASSIGN, LW(0), AW(4))
                                          .op(op::PAUSE_FRAMES, 1000)
                                          .end());
  frames(1);
  EXPECT_EQ(attach.arrayAddress(), kBuffer);
  EXPECT_EQ(attach.localWords(0), 0x1234);
}

}  // namespace
}  // namespace opcodes_test
}  // namespace game::testing
