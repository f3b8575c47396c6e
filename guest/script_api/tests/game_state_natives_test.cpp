// The game-state and variable natives, the demo stick, and the built-in launchers.

#include "script_api/game_state_natives.h"

#include <gtest/gtest.h>

#include "calls/script_api.h"
#include "data/script_api.h"
#include "game_data/display_list.h"
#include "script_api/builtin_scripts.h"
#include "script_api_fixture.h"

namespace game::testing {
namespace game_state_natives_test {
namespace {

// Runs short bytecode scripts that call natives by guest address, then checks what they leave in
// the script's local words, the game flags, the demo input fields and the log of recorded calls. A
// test builds the commands and hands them over unfinished. The helper closes them with a long
// pause, starts the script and plays one frame, so the script is still live when its words are
// read. The launcher test goes the other way: it writes scripts at the built-in addresses first,
// then calls the launchers directly.
class GameStateNativesTest : public ScriptApiTest {
 protected:
  ScriptInstance run(Bytecode& code) {
    code.op(op::PAUSE_FRAMES, 99).end();
    const ScriptInstance script = start(code);
    frames(1);
    return script;
  }
};

TEST_F(GameStateNativesTest, AnglesWrapAsIntegersAndFloats) {
  struct Case {
    int32_t in, out;
  };
  // Whole turns are added or removed until the angle lies in 0 to 359: -90 + 360 = 270, 725 - 720
  // = 5, and 360 itself becomes 0.
  for (const Case& c : {Case{-90, 270}, Case{725, 5}, Case{360, 0}, Case{359, 359}}) {
    reset_game_state();
    Bytecode code = bytecode();
    code.op(op::ASSIGN, LW(0), c.in).op(op::CALL_NATIVE, ADDR(0x802D5A58), LW(0));
    EXPECT_EQ(run(code).localWords(0), c.out) << c.in;
  }
  Bytecode code = bytecode();
  code.op(op::ASSIGN_FLOAT, LW(1), FX(-30.5)).op(op::CALL_NATIVE, ADDR(0x802D5AB4), LW(1));
  const ScriptInstance script = run(code);
  // The word holds the fixed-point form of the float, so it has to be resolved; read directly it
  // would be a large negative integer.
  EXPECT_EQ(evt_resolve_float(rdram, script, LW(1)), 329.5f);
}

TEST_F(GameStateNativesTest, ReferencesAreFollowedAndVariablesZeroed) {
  Bytecode code = bytecode();
  code.op(op::ASSIGN_RAW, LW(0), LW(5))                  // local word 0 holds the word naming local word 5
      .op(op::CALL_NATIVE, ADDR(0x802D58E0), LW(0), 42)  // local word 5 := 42
      .op(op::CALL_NATIVE, ADDR(0x802D593C), LW(0), LW(1))
      .op(op::ASSIGN, LW(2), 9)
      .op(op::CALL_NATIVE, ADDR(0x802D6AF0), LW(2));
  const ScriptInstance script = run(code);
  // Both natives were handed word 0, yet the 42 was stored in word 5 and read back from there into
  // word 1. Without following the reference, word 5 would still be unset.
  EXPECT_EQ(script.localWords(5), 42);
  EXPECT_EQ(script.localWords(1), 42);
  EXPECT_EQ(script.localWords(2), 0);
}

TEST_F(GameStateNativesTest, FlagBitsModesAndTheStatusBar) {
  data::game_flags(rdram) = 0x141;
  Bytecode code = bytecode();
  // The first argument picks the direction and the second gives the bits: 0 clears 0x40, so 0x141
  // becomes 0x101, and the nonzero 7 sets 0x1000, giving 0x1101.
  code.op(op::CALL_NATIVE, ADDR(0x802D585C), 0, 0x40)
      .op(op::CALL_NATIVE, ADDR(0x802D585C), 7, 0x1000)
      .op(op::CALL_NATIVE, ADDR(0x802D5830), 2)
      .op(op::CALL_NATIVE, ADDR(0x802D5A28), 0x10004)
      .op(op::CALL_NATIVE, ADDR(0x802D5998), 0)
      .op(op::CALL_NATIVE, ADDR(0x802D5998), 1)
      .op(op::CALL_NATIVE, ADDR(0x802D59DC), 1)
      .op(op::CALL_NATIVE, ADDR(0x802D59DC), 0);
  run(code);
  EXPECT_EQ(data::game_flags(rdram), 0x1101u);
  // Six commands make these seven calls, since the last two produce pin, hide and unpin between
  // them. The flag native adds nothing to the log.
  EXPECT_EQ(recorded_addresses(), (std::vector<addr_t>{at::set_time_freeze_mode, at::switch_game_mode,
                                                       at::status_bar_suspend, at::status_bar_resume,
                                                       at::status_bar_pin, at::status_bar_hide, at::status_bar_unpin}));
  EXPECT_EQ(calls_to(at::set_time_freeze_mode)[0].arg(0), 2);
  EXPECT_EQ(calls_to(at::switch_game_mode)[0].arg(0), 4);  // as a 16-bit mode
}

TEST_F(GameStateNativesTest, TheDemoStickIsTruncatedIntoBytes) {
  struct Case {
    uint32_t native;
    double a, b;
    int8_t x, y;
  };
  // For the first native a and b are x and y; for the second they are a length and an angle in
  // degrees. Fractions are cut toward zero, so -3.7 gives -3, and 200 stored in a signed byte
  // reads as 200 - 256 = -56.
  const Case cases[] = {
      {0x802D9C10, 12.9, -3.7, 12, -3},
      {0x802D9C10, 200.0, 0.0, -56, 0},  // the low byte of 200
      {0x802D9B64, 50.0, 0.0, 0, 50},    // the angle from +y
      {0x802D9B64, 50.0, 90.0, 49, 0},   // sine of 90 from the table: just below 1 x 50
  };
  for (const Case& c : cases) {
    reset_game_state();
    Bytecode code = bytecode();
    code.op(op::CALL_NATIVE, ADDR(c.native), FX(c.a), FX(c.b));
    run(code);
    // The tolerance of 1 lets the sine case land on 49 or 50; y has to match exactly.
    EXPECT_NEAR(status.demo_stick_x(), c.x, 1) << c.a << " " << c.b;
    EXPECT_EQ(status.demo_stick_y(), c.y) << c.a << " " << c.b;
  }
  // The old value shows that the buttons are replaced and not merged: the low half of 0x18001 is
  // 0x8001, while merging with 0x1234 would give 0x9235.
  status.demo_buttons() = 0x1234;
  Bytecode code = bytecode();
  code.op(op::CALL_NATIVE, ADDR(0x802D9B34), 0x18001);
  run(code);
  EXPECT_EQ(status.demo_buttons(), 0x8001);
}

TEST_F(GameStateNativesTest, TheBuiltinLaunchersHandTheirValuesToANewGroupFourScript) {
  // The launchers start whatever bytecode lies at these fixed addresses, so it must be written
  // before they are called. The pause keeps the launched scripts alive for the checks.
  Bytecode first(rdram, data::kBuiltinScript3i);
  first.op(op::PAUSE_FRAMES, 99).end();
  Bytecode second(rdram, data::kBuiltinScript3i1f);
  second.op(op::PAUSE_FRAMES, 99).end();
  const ScriptInstance a = call::launch_builtin_script_3i(rdram, 5, -1, 0);
  EXPECT_EQ(a.firstCommand(), data::kBuiltinScript3i);
  EXPECT_EQ(a.localWords(0), 5);
  EXPECT_EQ(a.localWords(1), -1);
  EXPECT_EQ(a.localWords(2), 0);
  EXPECT_EQ(a.localWords(3), 0);
  EXPECT_EQ(a.groupMask(), 4);
  EXPECT_EQ(a.runPriority(), 1);
  call::launch_builtin_script_3i1f(rdram, 7, 8, 9, 1.0f);
  // The second script is looked up by its first command, because the script launched above is also
  // live in the table. The count matters as well: with no match the checks inside the loop would
  // be skipped silently.
  int found = 0;
  for (int i = 0; i < ScriptSlotTable::kSlots; ++i) {
    const ScriptInstance s = script_in_slot(rdram, i);
    if (!s || s.firstCommand() != data::kBuiltinScript3i1f)
      continue;
    ++found;
    EXPECT_EQ(s.localWords(0), 7);
    EXPECT_EQ(s.localWords(2), 9);
    EXPECT_EQ(s.localWords(3), -229998976);  // 1.0 in the fixed-point form
    EXPECT_EQ(s.groupMask(), 4);
  }
  EXPECT_EQ(found, 1);
}

}  // namespace
}  // namespace game_state_natives_test
}  // namespace game::testing
