// The demo-input natives: the demo byte read as a signed value, and the demo buttons held
// and released bit by bit, with the low 16 bits of the argument.

#include "script_api/demo_input.h"

#include <gtest/gtest.h>

#include "script_interpreter_testing/script_test.h"

namespace game::testing {
namespace demo_input_test {
namespace {

class DemoInputTest : public ScriptTest {};

TEST_F(DemoInputTest, TheDemoByteIsReadSigned) {
  for (const auto& [stored, read] : {std::pair{0, 0}, {1, 1}, {0x7F, 127}, {0x80, -128}, {0xFF, -1}}) {
    reset_game_state();
    status.demo_state() = static_cast<uint8_t>(stored);
    const Bytecode code = bytecode().op(op::CALL_NATIVE, ADDR(0x802D9A90), LW(3)).op(op::PAUSE_FRAMES, 9).end();
    const ScriptInstance script = start(code);
    script.localWords(3) = 55;
    frames(1);
    EXPECT_EQ(script.localWords(3), read) << stored;
  }
}

TEST_F(DemoInputTest, ButtonsAreHeldAndReleasedByTheirBits) {
  status.demo_buttons() = 0x0100;
  const Bytecode code = bytecode()
                            .op(op::CALL_NATIVE, ADDR(0x802D9AC0), 0x18005)  // bits above 16 are dropped
                            .op(op::PAUSE_FRAMES, 1)
                            .op(op::CALL_NATIVE, ADDR(0x802D9AF8), LW(1))
                            .op(op::PAUSE_FRAMES, 9)
                            .end();
  const ScriptInstance script = start(code);
  script.localWords(1) = 0x10104;
  frames(1);
  EXPECT_EQ(status.demo_buttons(), 0x8105);
  frames(2);
  EXPECT_EQ(status.demo_buttons(), 0x8001);
}

}  // namespace
}  // namespace demo_input_test
}  // namespace game::testing
