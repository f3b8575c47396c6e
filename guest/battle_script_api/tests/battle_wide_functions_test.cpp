// The battle-wide script functions on the battle record the tests lay out: flag words,
// button words and their filter, the state machine and the wait for a state, the current
// hit, the words kept for scripts and the exit fade step.

#include "battle_script_api/battle_wide_functions.h"

#include "battle_script_fixture.h"
#include "calls/battle_core.h"
#include "calls/battle_script_api.h"
#include "game_data/battle_launch.h"

namespace game::battle_testing {
namespace battle_wide_functions_test {
namespace {

using testing::LW;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class BattleWideFunctionsTest : public BattleScriptTest {};

TEST_F(BattleWideFunctionsTest, FlagWordsAreReadAndChangedBitByBit) {
  // Pointers to the record's accessors let both flag words go through the same steps.
  const struct {
    addr_t fetch, adjust;
    guest::Field<uint32_t> (BattleRecord::*word)() const;
  } cases[] = {
      {call::FetchBattleFlagWord.address, call::AdjustBattleFlagWord.address, &BattleRecord::flags1},
      {call::FetchBattleFlagWord2.address, call::AdjustBattleFlagWord2.address, &BattleRecord::flags2},
  };
  for (const auto& c : cases) {
    // The local hides the fixture's method of the same name, hence the explicit this.
    const BattleRecord battle = this->battle();
    (battle.*c.word)() = 0x80000001u;
    // Bits 31 and 0 are set beforehand and must survive: 0x80000001 becomes 0x80000011 and then
    // 0x80000001 again.
    run(c.adjust, {0x10, 1});
    EXPECT_EQ((battle.*c.word)(), 0x80000011u);
    run(c.adjust, {0x10, 0});
    EXPECT_EQ((battle.*c.word)(), 0x80000001u);
    // Built with call_script rather than run(), since the variable has to be filled after the
    // script starts and before its first frame. Adding 0x30000000 to 0x80000001 gives 0xB0000001.
    const ScriptInstance script = call_script(c.adjust, {0x30000000, LW(0)});
    script.localWords(0) = -3;  // any value but 0 sets
    frames(1);
    EXPECT_EQ((battle.*c.word)(), 0xB0000001u);
    EXPECT_EQ(run(c.fetch, {LW(1)}).localWords(1), static_cast<int32_t>(0xB0000001u));
  }
  // Checked after both rounds, to show that changing the second word left the first alone.
  EXPECT_EQ(battle().flags1(), 0xB0000001u);
  EXPECT_EQ(battle().flags2(), 0xB0000001u);
}

TEST_F(BattleWideFunctionsTest, ButtonWordsAreFedAsWrittenAndQueriedByMask) {
  run(call::PutBattleKeyFilter.address, {-1});
  EXPECT_EQ(battle().input_mask(), -1);
  // Three different bits, so a word stored in the wrong field would show.
  run(call::FeedBattleInput.address, {0x8000, 0x4000, 0x8});
  EXPECT_EQ(battle().buttons_held(), 0x8000u);
  EXPECT_EQ(battle().buttons_pressed(), 0x4000u);
  EXPECT_EQ(battle().buttons_repeated(), 0x8u);
  // One shared bit is enough for a 1: the pressed word 0x4000 answers to mask 0xC000 but not to
  // 0x8000. A mask of 0 matches nothing.
  const struct {
    addr_t native;
    int32_t mask;
    int32_t out;
  } cases[] = {
      {call::QueryBattleKeysPushed.address, 0x8000, 1},    {call::QueryBattleKeysPushed.address, 0x4000, 0},
      {call::QueryBattleKeysPushed.address, 0, 0},         {call::QueryBattleKeysStruck.address, 0xC000, 1},
      {call::QueryBattleKeysStruck.address, 0x8000, 0},    {call::QueryBattleKeysRepeating.address, 0xF, 1},
      {call::QueryBattleKeysRepeating.address, 0x4000, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mask);
    EXPECT_EQ(run(c.native, {c.mask, LW(0)}).localWords(0), c.out);
  }
  // Words of kind word: a variable's word is taken as it stands.
  run(call::FeedBattleInput.address, {LW(3), 0, 0});
  EXPECT_EQ(battle().buttons_held(), static_cast<uint32_t>(LW(3)));
  // The half keeps the low 16 bits, so 0x12345 is stored as 0x2345, while the other control takes
  // its word whole, even one that encodes a variable.
  run(call::PutBattleControlA.address, {0x12345});
  run(call::PutBattleControlB.address, {LW(5)});
  EXPECT_EQ(battle().control_half(), 0x2345);
  EXPECT_EQ(battle().control_word(), LW(5));
}

TEST_F(BattleWideFunctionsTest, TheStateIsReadAndSwitchedThroughTheStateMachine) {
  // With the call merely recorded, the battle state does not really change, and the test checks
  // the requested number instead.
  stand_in(call::btl_enter_state.address, record_only<call::btl_enter_state.address>);
  data::battle_state(rdram) = 12;
  EXPECT_EQ(run(call::FetchBattleStateCode.address, {LW(0)}).localWords(0), 12);
  const ScriptInstance script = call_script(call::SwitchBattleState.address, {LW(0)});
  script.localWords(0) = 20;
  frames(1);
  ASSERT_EQ(calls_to(call::btl_enter_state.address).size(), 1u);
  EXPECT_EQ(calls_to(call::btl_enter_state.address)[0].arg(0), 20);
}

TEST_F(BattleWideFunctionsTest, AwaitingAStateHoldsItUntilAWaitForStateZero) {
  // The battle is already in state 5, so the wait ends at once, yet the awaited state stays set
  // afterwards.
  data::battle_state(rdram) = 5;
  run(call::AwaitBattleState.address, {5});
  EXPECT_EQ(battle().awaited_state(), 5);

  // The state is read on the first call only.
  const ScriptInstance script = call_script(call::AwaitBattleState.address, {LW(0)}, kOwner, 0x100);
  // The first frame latches 7. The variable is then changed to 5, the current battle state, so a
  // wait that read it again would end during the next three frames.
  script.localWords(0) = 7;
  frames(1);
  EXPECT_EQ(battle().awaited_state(), 7);
  script.localWords(0) = 5;
  frames(3);
  EXPECT_EQ(script.localWords(kAfterCall), 0);
  data::battle_state(rdram) = 7;
  frames(1);
  EXPECT_EQ(script.localWords(kAfterCall), 1);
  // Reaching the state ends the wait but does not release the hold; a wait for 0 does that below.
  EXPECT_EQ(battle().awaited_state(), 7);

  // Another script releasing the hold ends the wait too.
  data::battle_state(rdram) = 1;
  // Placed at its own bytecode offset, because the earlier scripts are still paused on theirs.
  const ScriptInstance waiter = call_script(call::AwaitBattleState.address, {9}, kOwner, 0x200);
  frames(2);
  EXPECT_EQ(waiter.localWords(kAfterCall), 0);
  run(call::AwaitBattleState.address, {0});
  EXPECT_EQ(battle().awaited_state(), 0);
  // Gives the waiter a turn after the release, whichever of the two scripts ran first in the frame
  // before.
  frames(1);
  EXPECT_EQ(waiter.localWords(kAfterCall), 1);
}

TEST_F(BattleWideFunctionsTest, TheDetourTakesOnlyItsTwoChoices) {
  const struct {
    // The byte is set to 42 before each choice, so 42 afterwards means that choices other than 0
    // and 1 write nothing.
    int32_t choice;
    int8_t byte;
  } cases[] = {{0, 1}, {1, -1}, {2, 42}, {-1, 42}};
  for (const auto& c : cases) {
    battle().state_23_detour() = 42;
    run(call::PutBattleDetour.address, {c.choice});
    EXPECT_EQ(battle().state_23_detour(), c.byte) << c.choice;
  }
}

TEST_F(BattleWideFunctionsTest, TheHitIsReadSignedAndSetAsResolved) {
  battle().hit_target() = -2;
  // As a signed byte 0x85 is 133 - 256 = -123, and the script must receive it with its sign.
  battle().hit_target_part() = static_cast<int8_t>(0x85);
  battle().hit_source() = 0x201;
  const ScriptInstance target = run(call::FetchHitTarget.address, {LW(0), LW(1)});
  EXPECT_EQ(target.localWords(0), -2);
  EXPECT_EQ(target.localWords(1), -123);
  EXPECT_EQ(run(call::FetchHitSource.address, {LW(2)}).localWords(2), 0x201);
  // Here -127 is stored as it stands and not replaced by the owner's id. The part keeps its low
  // byte, 0x102 giving 2, and the target its low 16 bits, 0x30100 giving 0x100.
  run(call::PutHitTarget.address, {-127, 0x102});
  EXPECT_EQ(battle().hit_target(), -127);
  EXPECT_EQ(battle().hit_target_part(), 2);
  run(call::PutHitTarget.address, {0x30100, 1});
  EXPECT_EQ(battle().hit_target(), 0x100);
}

TEST_F(BattleWideFunctionsTest, SlotWordsAndTheFadeStep) {
  run(call::PutBattleSlotWord.address, {0, -9});
  run(call::PutBattleSlotWord.address, {15, 77});
  EXPECT_EQ(battle().script_words(0), -9);
  EXPECT_EQ(battle().script_words(15), 77);
  // Ties the accessor to the record's layout: the words start at 0x8, so word 15 lies at 0x8 + 60
  // = 0x44.
  EXPECT_EQ(guest::load<int32_t>(rdram, battle().address() + 0x8 + 4 * 15), 77);
  EXPECT_EQ(run(call::FetchBattleSlotWord.address, {15, LW(0)}).localWords(0), 77);
  // Indexes outside the words kept for scripts touch nothing.
  battle().celebration_choice() = 3;
  // By that layout index 16 would fall at 0x48 and index -1 at 0x4, so a missing range check would
  // overwrite other fields of the record.
  run(call::PutBattleSlotWord.address, {16, 0x01020304});
  run(call::PutBattleSlotWord.address, {-1, 5});
  EXPECT_EQ(battle().celebration_choice(), 3);
  EXPECT_EQ(battle().flags2(), 0u);
  // A fetch out of range must leave the out variable alone, so it is given 6 beforehand.
  const ScriptInstance outside = call_script(call::FetchBattleSlotWord.address, {16, LW(0)});
  outside.localWords(0) = 6;
  frames(1);
  EXPECT_EQ(outside.localWords(0), 6);
  // The step is a signed byte: 0x1F6 keeps 0xF6, which is -10.
  run(call::PutBattleExitFadeStep.address, {0x1F6});
  EXPECT_EQ(battle().fade_step(), -10);
}

}  // namespace
}  // namespace battle_wide_functions_test
}  // namespace game::battle_testing
