// The action-command script functions, called from battle scripts: the byte getters and
// setters (low byte stored, sign-extended read back), the switches, the delay and the
// command word, the meter's set-up, and the two ends of a running command over frames.

#include "battle_actors/action_command_script.h"
#include "battle_actor_fixture.h"
#include "battle_actors/action_command.h"
#include "calls/audio_engine.h"
#include "calls/battle_core.h"

namespace game::battle_testing {
namespace action_command_script_test {
namespace {

using testing::ADDR;
using testing::LW;
namespace op = testing::op;

// Runs the script functions from inside small bytecode scripts, then reads the results back from
// guest memory, the script's local words and the recorded calls. The fixture empties the command
// state and puts recorders in place of the three calls that ending a command makes. A test writes
// its starting bytes, hands run() a body with the calls to try, and looks at LW(15) to learn
// whether the function finished or is still waiting.
class ActionCommandScriptTest : public BattleActorTest {
 protected:
  void SetUp() override {
    BattleActorTest::SetUp();
    clear(action_command_state.address, ActionCommandState::kSize);
    stand_in(call::action_command_free.address, record_only<call::action_command_free.address>);
    stand_in(call::sound_halt.address, record_only<call::sound_halt.address>);
    stand_in(call::btl_close_action_hint_popup.address, record_only<call::btl_close_action_hint_popup.address>);
  }

  // Runs one script alone: `body` and then LW(15) := 1, which marks the step the body
  // ended in.
  ScriptInstance run(const std::function<void(testing::Bytecode&)>& body, int frame_count = 1) {
    // Tests call this once per case in a loop, so the script of the case before must be out of the
    // way. They also set bytes in the battle record and the command state beforehand, so this
    // reset has to leave both alone.
    reset_game_state();
    testing::Bytecode code = bytecode();
    body(code);
    // The long pause keeps the script alive behind the marker, so that its local words can still
    // be read; the longest test here runs three frames.
    code.op(op::ASSIGN, LW(15), 1).op(op::PAUSE_FRAMES, 100).end();
    const ScriptInstance script = start(code);
    frames(frame_count);
    return script;
  }

  // The result is a view over guest memory, not a copy: a write through it reaches the state that
  // the functions use.
  ActionCommandState state() { return action_command_state(rdram); }
};

TEST_F(ActionCommandScriptTest, BytesAreStoredLowAndReadBackSignExtended) {
  const BattleRecord b = battle_record(rdram);
  const struct {
    const char* name;
    addr_t setter, getter;
    // A handle to the byte, which is why it can be taken before the record is cleared and read
    // after the script has run.
    guest::Field<int8_t> byte;
  } cases[] = {
      {"action result", call::SetActionResult.address, call::GetActionResult.address, b.action_result()},
      {"action result, peeked", call::SetActionResult.address, call::PeekActionResult.address, b.action_result()},
      {"input mode", call::SetCommandInputMode.address, call::GetCommandInputMode.address, b.action_command_mode()},
      {"byte 84", call::SetBattleByte84.address, call::GetBattleByte84.address, b.action_level()},
      {"byte 85", call::SetBattleByte85.address, call::GetBattleByte85.address, b.action_stage()},
      {"byte 86", call::SetBattleByte86.address, call::GetBattleByte86.address, b.action_rating()},
  };
  // The values lie on both sides of the sign bit: 0x17F keeps 0x7F and reads 127, 0x180 keeps 0x80
  // and reads -128, 255 keeps 0xFF and reads -1.
  const struct {
    int32_t given;
    int8_t stored;
  } values[] = {{1, 1}, {-1, -1}, {255, -1}, {0x17F, 127}, {0x180, -128}, {0, 0}};
  for (const auto& c : cases) {
    for (const auto& v : values) {
      SCOPED_TRACE(::testing::Message() << c.name << " " << v.given);
      // Without this, 255 would find the -1 left by the value before it and pass even if the
      // setter stored nothing.
      clear(battle_record.address, BattleRecord::kSize);
      const ScriptInstance script = run([&](testing::Bytecode& code) {
        code.op(op::ASSIGN, LW(2), v.given)
            .op(op::CALL_NATIVE, ADDR(c.setter), LW(2))
            .op(op::CALL_NATIVE, ADDR(c.getter), LW(0));
      });
      EXPECT_EQ(c.byte.get(), v.stored);
      EXPECT_EQ(script.localWords(0), v.stored);
      EXPECT_EQ(script.localWords(15), 1);
      // The neighbours are untouched.
      EXPECT_EQ(guest::load<uint8_t>(rdram, c.byte.address() - 1), 0);
      // Zero here rests on the clearing above; a store of -1 wider than one byte would leave 0xFF
      // in a neighbour.
      EXPECT_EQ(guest::load<uint8_t>(rdram, c.byte.address() + 1), 0);
    }
  }
}

TEST_F(ActionCommandScriptTest, GettersReportTheirOwnByte) {
  const BattleRecord b = battle_record(rdram);
  const struct {
    const char* name;
    addr_t getter;
    guest::Field<int8_t> byte;
  } cases[] = {
      {"guard result", call::GetGuardResult.address, b.guard_result()},
      {"auto success", call::GetAutoSuccess.address, state().auto_succeed()},
      {"input mode", call::GetCommandInputMode.address, b.action_command_mode()},
  };
  for (const auto& c : cases) {
    for (const int8_t stored : {int8_t{-1}, int8_t{1}, int8_t{0}, int8_t{100}}) {
      SCOPED_TRACE(::testing::Message() << c.name << " " << int{stored});
      // Written straight to memory, with no setter in between, so a setter and getter that agree
      // on a wrong byte cannot hide each other.
      c.byte = stored;
      const ScriptInstance script =
          run([&](testing::Bytecode& code) { code.op(op::CALL_NATIVE, ADDR(c.getter), LW(0)); });
      EXPECT_EQ(script.localWords(0), stored);
      EXPECT_EQ(script.localWords(15), 1);
    }
  }
}

TEST_F(ActionCommandScriptTest, SwitchesStoreOneForAnyNonzeroValue) {
  const struct {
    const char* name;
    addr_t setter;
    guest::Field<int8_t> byte;
  } cases[] = {
      {"auto success", call::SetAutoSuccess.address, state().auto_succeed()},
      {"meter visible", call::SetMeterVisible.address, state().show_hud()},
  };
  for (const auto& c : cases) {
    // 256 has a low byte of 0, so it gives 1 only if the whole word is tested before the byte is
    // stored.
    for (const auto& [given, stored] : {std::pair{5, 1}, std::pair{0, 0}, std::pair{-1, 1}, std::pair{256, 1}}) {
      SCOPED_TRACE(::testing::Message() << c.name << " " << given);
      // 9 is neither of the two results, so a switch that stores nothing fails for 0 as well as
      // for 1.
      c.byte = 9;
      run([&](testing::Bytecode& code) { code.op(op::CALL_NATIVE, ADDR(c.setter), given); });
      EXPECT_EQ(c.byte.get(), stored);
    }
  }
}

TEST_F(ActionCommandScriptTest, TheDelayTheCommandWordAndTheHintFlag) {
  // With all bits set, the result shows that 0x4000 is cleared and that the other 31 bits stay.
  battle_record(rdram).flags1() = 0xFFFFFFFF;
  const ScriptInstance script = run([&](testing::Bytecode& code) {
    code.op(op::CALL_NATIVE, ADDR(call::SetActionCommandDelay.address), 0x12345)
        .op(op::CALL_NATIVE, ADDR(call::SetBattleWord434.address), ADDR(0x80294AC0))
        .op(op::CALL_NATIVE, ADDR(call::ClearBattleFlag4000.address));
  });
  EXPECT_EQ(script.localWords(15), 1);
  // The field keeps the low halfword: 0x12345 becomes 0x2345.
  EXPECT_EQ(state().slide_delay(), 0x2345);
  EXPECT_EQ(battle_record(rdram).action_command_table(), 0x80294AC0u);
  EXPECT_EQ(battle_record(rdram).flags1(), 0xFFFFBFFFu);
}

TEST_F(ActionCommandScriptTest, TheMeterSetUpWritesEveryThresholdAndHalvesTheFirst) {
  const struct {
    // The count comes first, then five thresholds for entries 1 to 5; entry 0 has no argument and
    // is half of entry 1.
    std::array<int32_t, 6> args;
    int8_t count;
    // Halving rounds toward zero, -7 to -3, where a shift would give -4. It follows the cut to a
    // halfword: 70001 becomes 4465, then 2232. The count does not limit the writes, since a count
    // of 1 still stores all the entries.
    std::array<int16_t, 6> thresholds;
  } cases[] = {
      {{2, 10, 25, 0, 0, 0}, 2, {5, 10, 25, 0, 0, 0}},
      {{1, -7, 3, 4, 5, 6}, 1, {-3, -7, 3, 4, 5, 6}},
      {{5, 20, 40, 60, 80, 100}, 5, {10, 20, 40, 60, 80, 100}},
      {{0x105, 70001, -1, 9, 9, 9}, 5, {2232, 4465, -1, 9, 9, 9}},  // low byte and low halfwords
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1]);
    // 77 stands in no expected row, so an entry that is skipped shows up, even where 0 is
    // expected.
    for (int32_t i = 0; i < ActionCommandState::kThresholds; ++i)
      state().meter_thresholds(i) = 77;
    // The arguments from variables, read in order.
    const ScriptInstance script = run([&](testing::Bytecode& code) {
      for (int32_t i = 0; i < 6; ++i)
        code.op(op::ASSIGN, LW(i), c.args[static_cast<size_t>(i)]);
      code.op(op::CALL_NATIVE, ADDR(call::SetupActionCommandMeter.address), LW(0), LW(1), LW(2), LW(3), LW(4), LW(5));
    });
    EXPECT_EQ(script.localWords(15), 1);
    EXPECT_EQ(state().threshold_count(), c.count);
    for (int32_t i = 0; i < ActionCommandState::kThresholds; ++i)
      EXPECT_EQ(state().meter_thresholds(i), c.thresholds[static_cast<size_t>(i)]) << i;
  }
}

TEST_F(ActionCommandScriptTest, EndingACommandFreesItAndClosesTheHintAtTheNextStep) {
  const struct {
    const char* name;
    addr_t end;
    int16_t command;
    bool frees, halts;
  } cases[] = {
      {"with the sound, hammer", call::EndActionCommandWithSound.address, 2, true, true},
      {"with the sound, no command", call::EndActionCommandWithSound.address, 0, true, true},
      {"plain, whirlwind", call::EndActionCommand.address, 5, true, false},
      {"plain, hammer", call::EndActionCommand.address, 2, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Recorded calls pile up over the cases, and the counts below are for one case.
    recorded().clear();
    state().command_id() = c.command;
    const ScriptInstance script = run([&](testing::Bytecode& code) { code.op(op::CALL_NATIVE, ADDR(c.end)); });
    // The first step frees the command and waits.
    EXPECT_EQ(calls_to(call::action_command_free.address).size(), 1u);
    EXPECT_TRUE(calls_to(call::btl_close_action_hint_popup.address).empty());
    EXPECT_TRUE(calls_to(call::sound_halt.address).empty());
    // The marker is still 0, so the function holds the script back after its first step.
    EXPECT_EQ(script.localWords(15), 0);
    frames(1);
    // Still one call: the second step must not free the command again.
    EXPECT_EQ(calls_to(call::action_command_free.address).size(), 1u);
    EXPECT_EQ(calls_to(call::btl_close_action_hint_popup.address).size(), 1u);
    const auto halts = calls_to(call::sound_halt.address);
    // The assertion also guards halts[0] below, which exists only in the cases with the sound.
    ASSERT_EQ(halts.size(), c.halts ? 1u : 0u);
    if (c.halts) {
      EXPECT_EQ(static_cast<uint32_t>(halts[0].arg(0)), 0x80000041u);
    }
    EXPECT_EQ(script.localWords(15), 1);
  }
}

TEST_F(ActionCommandScriptTest, EndingWithTheSoundLeavesWhirlwindAndStopLeechRunning) {
  // These two commands are exempt in the variant with the sound; the plain variant above does free
  // command 5.
  for (const int16_t command : {int16_t{5}, int16_t{6}}) {
    SCOPED_TRACE(command);
    recorded().clear();
    state().command_id() = command;
    const ScriptInstance script =
        run([&](testing::Bytecode& code) { code.op(op::CALL_NATIVE, ADDR(call::EndActionCommandWithSound.address)); });
    EXPECT_EQ(script.localWords(15), 1);  // done at once
    EXPECT_EQ(state().command_id(), command);
    // Two more frames would bring out a free or a hint closing that was merely put off.
    frames(2);
    EXPECT_TRUE(recorded().empty());
  }
}

}  // namespace
}  // namespace action_command_script_test
}  // namespace game::battle_testing
