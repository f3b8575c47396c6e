// The partner's move (state 19), stepped frame by frame: the cost paid before the camera
// turns, the partner's turn script with its owner, the wait, the rule of the boosting
// partner, the partner's boost reported while enemies remain, and the enemies' statuses.

#include <gtest/gtest.h>

#include <vector>

#include "battle_turn_fixture.h"
#include "game_data/player_stats.h"

namespace game {
namespace battle_state_partner_move_test {
namespace {

using turn_testing::BattleTurnTest;
using turn_testing::calls_to;
using turn_testing::recorded;
using turn_testing::world;

// Drives state 19 from its first frame to the state that follows, checking flags, script launches
// and recorded calls on the way. With a partner placed, the first frame pays and resets, the
// second launches the turn script, and sub-state 3 waits for it to end. Then come the reports, in
// sub-states 11 and 12 for the partner and 21 and 22 for the enemies, before the exit to 23, or to
// 35 or 27 when the battle is over. The first frame clears old statuses, so a test plants those to
// be reported after it.
class PartnerMoveTest : public BattleTurnTest {
 protected:
  void SetUp() override {
    BattleTurnTest::SetUp();
    fresh_battle(19);
  }
  // A lasting script holds the state in its wait until the test calls end_script(). A brief one is
  // over by the frame after its launch, so a move with nothing to report takes three frames.
  BattleActor partner_with_turn_script(bool lasting) {
    const BattleActor partner = add_partner();
    partner.script_source(1) = lasting ? lasting_script() : brief_script();
    return partner;
  }
};

TEST_F(PartnerMoveTest, WithoutAPartnerTheAlliesPartEndsAtOnce) {
  frame();
  EXPECT_EQ(data::battle_state(rdram), 9);
  EXPECT_TRUE(calls_to(call::deduct_move_fp_cost.address).empty());
  EXPECT_TRUE(world().launches.empty());
}

TEST_F(PartnerMoveTest, TheCostIsPaidAndThePartnersTurnScriptRuns) {
  const BattleActor partner = partner_with_turn_script(true);
  const BattleActor enemy = add_enemy(2);
  // Bit 0x1 is the control: the first frame must drop 0x2, 0x1000 and 0x200000 and leave it, so
  // flags1 ends at exactly 0x1.
  battle().flags1() = 0x1 | 0x2 | 0x1000 | 0x200000;
  battle().hold_counter() = 3;
  partner.flags() = 0x8000000;
  partner.last_status_key() = 13;
  player.flags() = 0x8000000;
  enemy.last_status_key() = 5;
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 2);
  EXPECT_EQ(battle().flags1(), 0x1u);
  EXPECT_EQ(battle().flags2(), 0x10u);
  EXPECT_EQ(battle().hold_counter(), 0);
  EXPECT_EQ(battle().action_rating(), 127);
  EXPECT_EQ(battle().guard_result(), 127);
  EXPECT_EQ(partner.flags(), 0u);
  EXPECT_EQ(partner.last_status_key(), 0);
  EXPECT_EQ(player.flags(), 0u);
  EXPECT_EQ(enemy.last_status_key(), 0);
  // The cost leaves the FP before the camera turns to the partner.
  std::vector<guest::addr_t> order;
  for (const auto& c : recorded())
    order.push_back(c.address);
  EXPECT_EQ(order, (std::vector<guest::addr_t>{
                       call::btl_clear_actor_turn_counters.address, call::deduct_move_fp_cost.address,
                       call::btl_cam_set_target_actor.address, call::btl_cam_use_preset_unless_locked.address}));
  EXPECT_EQ(args_to(call::btl_cam_set_target_actor.address), std::vector<int32_t>{0x100});
  EXPECT_TRUE(world().launches.empty());

  // Planted between the frames, so it is the launching frame that must clear 0x80000 and 0x8000000
  // and leave 0x1.
  enemy.flags() = 0x80000 | 0x8000000 | 0x1;
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 3);
  EXPECT_EQ(enemy.flags(), 0x1u);
  EXPECT_EQ(battle().flags1() & 0x100, 0x100u);
  EXPECT_EQ(calls_to(call::status_bar_suspend.address).size(), 1u);
  EXPECT_EQ(calls_to(call::btl_clear_actor_turn_counters.address).size(), 2u);
  EXPECT_EQ(args_to(call::restore_default_actor_sounds.address),
            std::vector<int32_t>{static_cast<int32_t>(partner.address())});
  ASSERT_EQ(world().launches.size(), 1u);
  EXPECT_EQ(world().launches[0].source, partner.script_source(1).get());
  EXPECT_EQ(world().launches[0].cue, 0);
  EXPECT_EQ(world().launches[0].priority, 10);
  EXPECT_EQ(running(partner, 1).ownerActorId(), 0x100);
  // The script is still alive, so this frame must stay in sub-state 3; the frame after
  // end_script() leaves the state at once.
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 3);
  end_script(partner, 1);
  frame();
  EXPECT_EQ(data::battle_state(rdram), 23);
  EXPECT_EQ(calls_to(call::deduct_move_fp_cost.address).size(), 1u) << "paid once";
  EXPECT_EQ(calls_to(call::status_bar_resume.address).size(), 1u);
  // The 0x1 kept from before, with 0x8000000 and 0x4000000 set as the move ends.
  EXPECT_EQ(enemy.flags(), 0xC000001u);
  EXPECT_EQ(calls_to(call::btl_refresh_status_turn_counters.address).size(), 1u);
}

// The boost of partner 1 ends with any move of the partner's category but one.
TEST_F(PartnerMoveTest, ThePartnerOneRuleEndsItsBoost) {
  struct Case {
    int8_t partner_id;
    int8_t category;
    int16_t move;
    bool ends;
  };
  // The first case meets all three conditions: partner 1, category 5 and a move other than 135.
  // Each of the others breaks one of them and must keep both the mark and the flag.
  const Case cases[] = {{1, 5, 10, true}, {1, 5, 135, false}, {1, 4, 10, false}, {2, 5, 10, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.partner_id) << " " << static_cast<int>(c.category) << " "
                                      << c.move);
    fresh_battle(19);
    const BattleActor partner = partner_with_turn_script(false);
    player_stats(rdram).current_partner() = c.partner_id;
    battle().action_kind() = c.category;
    battle().selected_move() = c.move;
    frame();
    // The mark and the flag go in after the first frame, so the resets made there cannot be what
    // removes them.
    partner.boost_mark() = 7;
    battle().flags1() |= 0x40000000;
    EXPECT_EQ(frames_until_state_change(), 2);
    EXPECT_EQ(data::battle_state(rdram), 23);
    EXPECT_EQ(partner.boost_mark(), c.ends ? 0 : 7);
    EXPECT_EQ(battle().flags1() & 0x40000000, c.ends ? 0u : 0x40000000u);
  }
}

// The partner's own boost (status 13) is reported only while an enemy is left; then the
// enemies' inflicted statuses, the first slot's kind choosing the message.
TEST_F(PartnerMoveTest, TheBoostAndTheEnemiesStatusesAreReported) {
  struct Case {
    const char* what;
    uint8_t partner_status;
    int32_t side_cleared;
    uint8_t enemy_status;
    std::vector<int32_t> presets, popups;
  };
  // The boost uses preset 54 and message 35, the enemy's status 7 uses preset 3 and message 20,
  // and each report returns to preset 2; both together give 54, 2, 3, 2. A cleared side drops the
  // boost's report alone, and the enemy's status is still shown.
  const Case cases[] = {
      {"the boost, then a status", 13, 0, 7, {54, 2, 3, 2}, {35, 20}},
      {"the boost with no enemy left", 13, 1, 7, {3, 2}, {20}},
      {"another partner status is not reported", 4, 0, 0, {}, {}},
      {"the boost alone", 13, 0, 0, {54, 2}, {35}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_battle(19);
    const BattleActor partner = partner_with_turn_script(false);
    const BattleActor enemy = add_enemy(4);
    world().side_cleared = c.side_cleared;
    frame();
    frame();
    partner.last_status_key() = c.partner_status;
    partner.status_display_delay() = 2;
    enemy.last_status_key() = c.enemy_status;
    // Dropping the calls of the first two frames leaves only the reports' own to compare.
    recorded().clear();
    // The popups close as soon as they open; each pause takes its 10 frames.
    EXPECT_GT(frames_until_state_change(), 0);
    EXPECT_EQ(data::battle_state(rdram), 23);
    EXPECT_EQ(args_to(call::btl_cam_use_preset_unless_locked.address), c.presets);
    EXPECT_EQ(args_to(call::btl_open_message_popup.address), c.popups);
    if (c.partner_status == 13 && c.side_cleared == 0) {
      EXPECT_EQ(partner.last_status_key(), 0);
      EXPECT_EQ(partner.status_display_delay(), 0);
      EXPECT_EQ(partner.flags() & 0x8000000, 0x8000000u);
    } else {
      // A status that is not reported is not consumed either: it stays on the partner.
      EXPECT_EQ(partner.last_status_key(), c.partner_status);
    }
    EXPECT_EQ(enemy.last_status_key(), 0);
    EXPECT_EQ(args_to(call::sound_start.address),
              c.enemy_status ? std::vector<int32_t>{0x2107} : std::vector<int32_t>{});
  }
}

// The sub-states of the reports, frame by frame: the popup waited for, then a pause of 10.
TEST_F(PartnerMoveTest, EachReportWaitsForItsPopupAndPauses) {
  const BattleActor partner = partner_with_turn_script(false);
  const BattleActor enemy = add_enemy(0);
  frame();
  frame();
  partner.last_status_key() = 13;
  enemy.last_status_key() = 10;
  // An open popup pins the state at sub-state 11; the frame that finds it closed starts the pause
  // in 12.
  world().popup_shown = 1;
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 11);
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 11);
  world().popup_shown = 0;
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 12);
  EXPECT_EQ(args_to(call::btl_cam_start_move.address), std::vector<int32_t>{15});
  // Set during the pause to hold the enemy's report that follows; the pause still counts its 10
  // frames regardless.
  world().popup_shown = 1;
  EXPECT_EQ(frames_until_change(), 10);
  EXPECT_EQ(data::battle_substate(rdram), 21) << "the enemy's status is reported in the same frame";
  world().popup_shown = 0;
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 22);
  EXPECT_EQ(frames_until_state_change(), 10);
  EXPECT_EQ(data::battle_state(rdram), 23);
}

TEST_F(PartnerMoveTest, ADemoBattleEndsAndADownedPlayerLoses) {
  for (const bool demo : {true, false}) {
    fresh_battle(19);
    partner_with_turn_script(false);
    game_status(rdram).battle_flags() = demo ? 1 : 0;
    world().player_down = !demo;
    // The reset, the launch and the way out take one frame each. The demo exit makes no call to
    // resume the status bar, while the defeat makes one.
    EXPECT_EQ(frames_until_state_change(), 3);
    EXPECT_EQ(data::battle_state(rdram), demo ? 35 : 27);
    EXPECT_EQ(calls_to(call::status_bar_resume.address).size(), demo ? 0u : 1u);
  }
}

}  // namespace
}  // namespace battle_state_partner_move_test
}  // namespace game
