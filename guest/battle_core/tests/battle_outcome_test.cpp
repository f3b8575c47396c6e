// Whole closings of a battle, frame by frame from the state that decides the outcome to the
// switch of the game mode: a won battle, a lost one, a fled one and a scripted end, each
// writing its outcome byte and handing the field back (or, after a defeat, the defeat map).

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "closing_state_fixture.h"

namespace game {
namespace battle_outcome_test {
namespace {

using guest::addr_t;
using namespace closing_testing;

class BattleOutcomeTest : public ClosingStateTest {
 protected:
  void SetUp() override {
    ClosingStateTest::SetUp();
    add_player();
    add_partner(false);
    add_enemy(0, 100);
    battle().fade_step() = 51;
    guest::store<uint32_t>(rdram, kStage + 0x10, script_at(kPostBattle));
  }
};

TEST_F(BattleOutcomeTest, EachOutcomeIsWrittenAndTheGameModeSwitches) {
  struct Case {
    const char* what;
    int32_t state;
    uint32_t flags1;
    bool escapes;
    uint8_t outcome;
    int16_t game_mode;
    bool back_to_field;
    std::vector<int32_t> states;  // in the order the battle went through them
  };
  const Case cases[] = {
      {"won without a celebration", 26, BattleRecord::kNoCelebration, false, 0, 9, true, {26, 32, 0}},
      {"won, but a script had ended it",
       26,
       BattleRecord::kNoCelebration | BattleRecord::kOutcomeByScript,
       false,
       3,
       9,
       true,
       {26, 32, 0}},
      // The game's mode for the defeat's map has no functions: the end of the battle takes
      // its place and hands over to the map change.
      {"lost", 27, 0, false, 1, 9, false, {27, 32, 0}},
      {"lost, but the game goes on", 27, BattleRecord::kDefeatIsNotOver, false, 1, 9, true, {27, 32, 0}},
      {"fled", 24, 0, true, 2, 9, true, {24, 32, 0}},
      {"a failed escape goes on with the battle", 24, 0, false, 0, -1, false, {24, 9}},
      {"ended by a script", 30, 0, false, 3, 9, true, {30, 32, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    battle().flags1() |= c.flags1;
    world().escape_succeeds = c.escapes;
    encounter_status(rdram).battle_outcome() = 0xEE;
    enter(c.state);
    std::vector<int32_t> states{c.state};
    for (int i = 0; i < 400 && data::battle_state(rdram) != 0 && data::battle_state(rdram) != 9; ++i) {
      // Every script the battle starts ends after two frames of its own.
      for (const int32_t tag : {kPlayerScript, kPartnerTurn, kPostBattle})
        release(tag);
      frame();
      if (data::battle_state(rdram) != states.back())
        states.push_back(data::battle_state(rdram));
    }
    EXPECT_EQ(states, c.states);
    const auto modes = calls_to(call::switch_game_mode.address);
    if (c.game_mode < 0) {
      EXPECT_TRUE(modes.empty());
      EXPECT_EQ(encounter_status(rdram).battle_outcome(), 0xEE);
      continue;
    }
    EXPECT_EQ(encounter_status(rdram).battle_outcome(), c.outcome);
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes[0].arg(0), c.game_mode);
    EXPECT_EQ(calls_to(call::set_encounter_battle_done.address).size(), c.back_to_field ? 1u : 0u);
    EXPECT_EQ(calls_to(call::find_map_indices_by_name.address).size(), c.back_to_field ? 0u : 1u);
    EXPECT_EQ(data::battle_substate(rdram), 0);
    EXPECT_EQ(live_scripts(), 0);
    EXPECT_EQ(calls_to(call::btl_delete_player_actor.address).size(), 1u);
    EXPECT_EQ(data::btl_fade_amount(rdram), 255);
  }
}

}  // namespace
}  // namespace battle_outcome_test
}  // namespace game
