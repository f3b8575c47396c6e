// The battle record's script functions and the area load: the signed situation, the
// attack flags, the script byte as written, the hold counter's floor and wrap, and the
// area overlay copied from its table row with the step ending there.

#include "battle_script_api/battle_record_functions.h"

#include "battle_script_fixture.h"
#include "calls/battle_script_api.h"
#include "calls/boot_core.h"
#include "data/battle_core.h"
#include "data/game_data.h"
#include "game_data/battle_launch.h"
#include "game_data/game_status.h"

namespace game::battle_testing {
namespace battle_record_functions_test {
namespace {

using testing::ADDR;
using testing::LW;

class BattleRecordFunctionsTest : public BattleScriptTest {};

TEST_F(BattleRecordFunctionsTest, ValuesAreReadAsTheirFieldsAreSigned) {
  const struct {
    int8_t situation;
    int32_t out;
  } cases[] = {{5, 5}, {10, 10}, {static_cast<int8_t>(0x80), -128}, {static_cast<int8_t>(0xFF), -1}};
  for (const auto& c : cases) {
    battle().situation() = c.situation;
    EXPECT_EQ(run(call::FetchBattleSituation.address, {LW(0)}).localWords(0), c.out);
  }
  battle().attack_flags() = static_cast<int32_t>(0x80000104);
  EXPECT_EQ(static_cast<uint32_t>(run(call::FetchCurrentAttackFlags.address, {LW(0)}).localWords(0)), 0x80000104u);
}

TEST_F(BattleRecordFunctionsTest, TheScriptByteKeepsTheLowByteOfTheWordAsWritten) {
  run(call::PutBattleScriptByte.address, {300});
  EXPECT_EQ(battle().script_byte(), 44);
  EXPECT_EQ(run(call::FetchBattleScriptByte.address, {LW(0)}).localWords(0), 44);
  run(call::PutBattleScriptByte.address, {LW(1)});  // the variable's word itself
  EXPECT_EQ(battle().script_byte(), static_cast<uint8_t>(LW(1)));
  battle().script_byte() = 0xF0;
  EXPECT_EQ(run(call::FetchBattleScriptByte.address, {LW(0)}).localWords(0), 0xF0);
}

TEST_F(BattleRecordFunctionsTest, HoldsCountUpWrapAndNeverGoBelowNone) {
  const struct {
    uint8_t before;
    int32_t raise;
    uint8_t after;
  } cases[] = {{0, 1, 1}, {1, 1, 2}, {2, 0, 1}, {0, 0, 0}, {255, 1, 0}, {0x80, 0, 0x80}, {7, -1, 8}};
  for (const auto& c : cases) {
    battle().hold_counter() = c.before;
    run(call::HoldBattleFlow.address, {c.raise});
    EXPECT_EQ(battle().hold_counter(), c.after) << int(c.before) << " " << c.raise;
  }
}

TEST_F(BattleRecordFunctionsTest, AnAreaLoadCopiesItsRowAndEndsTheStep) {
  constexpr int32_t kArea = 6;
  const BattleAreaEntry row = BattleAreaEntry(rdram, data::kBattleAreaTable).at(kArea);
  row.rom_start() = 0x4A0000;
  row.rom_end() = 0x4A8000;
  row.load_address() = 0x80218000;
  const ScriptInstance script = call_script(call::load_battle_area_by_arg.address, {LW(3)});
  script.localWords(3) = kArea;
  frames(1);
  const std::vector<Recorded> loads = calls_to(call::load_rom_range.address);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(loads[0].word[0], 0x4A0000u);
  EXPECT_EQ(loads[0].word[1], 0x4A8000u);
  EXPECT_EQ(loads[0].word[2], 0x80218000u);
  EXPECT_EQ(script.localWords(kAfterCall), 0);
  frames(1);
  EXPECT_EQ(script.localWords(kAfterCall), 1);
  EXPECT_EQ(calls_to(call::load_rom_range.address).size(), 1u);
}

// A function that finishes at once lets the next command run in the same step, unless the
// game status holds the scripts to one command a step.
TEST_F(BattleRecordFunctionsTest, FinishedFunctionsGoOnInTheSameStepUnlessTheGameStatusSaysNot) {
  ScriptInstance script = run(call::HoldBattleFlow.address, {1});
  status.freeze_state() = 2;
  script = call_script(call::HoldBattleFlow.address, {1}, kOwner, 0x100);
  frames(1);
  EXPECT_EQ(battle().hold_counter(), 2);
  EXPECT_EQ(script.localWords(kAfterCall), 0);
  frames(1);
  EXPECT_EQ(script.localWords(kAfterCall), 1);
  EXPECT_EQ(battle().hold_counter(), 2);
}

}  // namespace
}  // namespace battle_record_functions_test
}  // namespace game::battle_testing
