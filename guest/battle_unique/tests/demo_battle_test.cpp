// Battle area s219's demo battle actions: each setter's selection and chosen target worked
// from its rule (the target at its position of the order, not the list's first entry), the
// end delay's low halfword at both of its placements, and a turn of a demo battle driven
// by them: the stage's script picks the player's move and the end delay and hands the turn
// to the player's move, whose action script runs, after which the demo plays out the delay
// in its end state.

#include <gtest/gtest.h>

#include <vector>

#include "area_fixture.h"
#include "battle_turn_fixture.h"
#include "battle_unique/s219_demo_battle.h"
#include "calls/battle_core.h"
#include "calls/battle_script_api.h"
#include "calls/battle_unique.h"
#include "data/battle_core.h"
#include "game_data/battle_record.h"
#include "game_data/encounter_records.h"
#include "game_data/item_table.h"
#include "game_data/move_table.h"
#include "game_data/player_stats.h"

namespace game {
namespace demo_battle_test {
namespace {

using battle_testing::AreaTest;
using battle_testing::calls_to;
using guest::addr_t;

class DemoBattleActions : public AreaTest {
 protected:
  DemoBattleActions() : AreaTest(kS219AreaSection.value) {}
  void SetUp() override {
    AreaTest::SetUp();
    player = enemy(5);  // an actor of the test's own as the player
    player.id() = 0;
    battle().player_actor() = player.address();
    partner = enemy(6);
    partner.id() = 0x100;
    battle().partner_actor() = partner.address();
  }
  // Entries 0 and 2 of the actor's list, with entry 2 first in the order and entry 0
  // second.
  static void lay_out_targets(BattleActor actor) {
    actor.target(0).actor() = 0x201;
    actor.target(0).part_index() = 5;
    actor.target(2).actor() = 0x203;
    actor.target(2).part_index() = 0x107;
    actor.target_count() = 3;
    actor.target_order(0) = 2;
    actor.target_order(1) = 0;
    actor.target_order(2) = 1;
  }
  BattleActor player{nullptr, 0}, partner{nullptr, 0};
};

TEST_F(DemoBattleActions, EachSetterFillsTheSelectionAndTakesItsTargetOfTheOrder) {
  move_table(rdram, 3).targeting_flags() = 0x00030003;
  move_table(rdram, 32).targeting_flags() = 0x00320032;
  move_table(rdram, 152).targeting_flags() = 0x01520152;
  item_record(rdram, 130).targeting_flags() = 0x01300001;
  encounter_status(rdram).strike_kind() = -2;
  struct Case {
    const char* what;
    addr_t function;
    bool by_partner;
    int8_t kind;
    int16_t item, move;
    int32_t flags;
    int8_t cursor;
    int16_t target;
    int8_t part;
  };
  const Case cases[] = {
      {"the first target's move", call::SetPlayerMoveAndFirstTarget.address, false, 1, -2, 3, 0x00030003, 0, 0x203, 7},
      {"the second target's move", call::SetPlayerMoveAndSecondTarget.address, false, 0, -2, 32, 0x00320032, 1, 0x201,
       5},
      {"the partner's move", call::b_area_s219_SetPartnerDemoMove.address, true, 6, 0, 152, 0x01520152, 0, 0x203, 7},
      {"the player's item", call::b_area_s219_SetPlayerDemoItem.address, false, 2, 130, 0, 0x01308001, 0, 0x203, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BattleActor acting = c.by_partner ? partner : player;
    lay_out_targets(acting);
    acting.target_cursor() = 9;
    battle().attack_flags() = 0x77;
    player_stats(rdram).items(0) = 5;
    battle_testing::recorded().clear();
    EXPECT_EQ(call(c.function, true), kScriptDoneGoOn);
    EXPECT_EQ(battle().action_kind(), c.kind);
    EXPECT_EQ(battle().selected_item(), c.item);
    EXPECT_EQ(battle().selected_move(), c.move);
    EXPECT_EQ(battle().targeting_flags(), c.flags);
    const auto built = calls_to(call::build_target_list_current.address);
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(static_cast<addr_t>(built[0].arg(0)), acting.address());
    EXPECT_EQ(acting.target_cursor(), c.cursor);
    EXPECT_EQ(acting.target_actor(), c.target);
    EXPECT_EQ(acting.target_part(), c.part);
    const bool item = c.function == call::b_area_s219_SetPlayerDemoItem.address;
    EXPECT_EQ(battle().attack_flags(), item ? 0 : 0x77);
    EXPECT_EQ(player_stats(rdram).items(0), item ? 130 : 5) << "slot 0 takes the item whatever it held";
  }
}

TEST_F(DemoBattleActions, TheEndDelayTakesTheLowHalfwordOfLocalWordZeroAtBothPlacements) {
  for (const auto& copy : kSetDemoBattleEndDelayCopies) {
    data::btl_demo_end_timer(rdram) = 0;
    script.localWords(0) = 0x00010005;
    EXPECT_EQ(call(copy.address, true), kScriptDoneGoOn);
    EXPECT_EQ(data::btl_demo_end_timer(rdram), 5) << std::hex << copy.address;
  }
}

// The target list the builder would make: two enemies, the second one first in the order.
void build_two_targets(uint8_t* rdram, recomp_context* ctx) {
  battle_testing::record(rdram, ctx, call::build_target_list_current.address);
  const BattleActor actor(rdram, static_cast<addr_t>(ctx->r4));
  actor.target(0).actor() = 0x201;
  actor.target(0).part_index() = 1;
  actor.target(1).actor() = 0x200;
  actor.target(1).part_index() = 2;
  actor.target_count() = 2;
  actor.target_order(0) = 1;
  actor.target_order(1) = 0;
}

class DemoBattleTurn : public turn_testing::BattleTurnTest {
 protected:
  void SetUp() override {
    BattleTurnTest::SetUp();
    ASSERT_TRUE(guest::testing::make_bound_section_resident(kS219AreaSection.value));
    stand_in(call::build_target_list_current.address, build_two_targets);
    write_action_scripts(false);
  }
};

TEST_F(DemoBattleTurn, TheStageScriptPicksThePlayersMoveAndTheDemoEndsAfterItsDelay) {
  game_status(rdram).battle_flags() = 1;     // a demo battle
  data::demo_battle_fade_level(rdram) = -1;  // no exit fade, as the battle starts
  add_enemy(0);
  add_enemy(1);
  move_table(rdram, 3).targeting_flags() = 0x00000901;
  constexpr int32_t kEndDelay = 12;
  using namespace testing;
  const addr_t stage_script = alloc(0x80);
  Bytecode(rdram, stage_script)
      .op(op::ASSIGN, LW(0), kEndDelay)
      .op(op::CALL_NATIVE, ADDR(call::SetPlayerMoveAndFirstTarget.address))
      .op(op::CALL_NATIVE, ADDR(kSetDemoBattleEndDelayCopies[1].address))
      .op(op::CALL_NATIVE, ADDR(call::SwitchBattleState.address), 18)
      .op(op::FINISH)
      .end();
  launch_script(rdram, stage_script, 10, 0);

  EXPECT_GT(frames_until_state_change(), 0);
  ASSERT_EQ(data::battle_state(rdram), 18) << "the stage's script hands the turn to the player's move";
  EXPECT_EQ(battle().action_kind(), 1);
  EXPECT_EQ(battle().selected_move(), 3);
  EXPECT_EQ(battle().targeting_flags(), 0x901);
  EXPECT_EQ(player.target_actor(), 0x200) << "the first target of the order";
  EXPECT_EQ(player.target_part(), 2);
  EXPECT_EQ(data::btl_demo_end_timer(rdram), kEndDelay);

  EXPECT_GT(frames_until_state_change(), 0);
  ASSERT_EQ(data::battle_state(rdram), 35) << "after the move a demo battle goes to its end";
  ASSERT_FALSE(turn_testing::world().launches.empty());
  EXPECT_EQ(turn_testing::world().launches.back().source, data::btl_player_action_script)
      << "the move's action script ran";

  std::vector<int32_t> substates;
  for (int32_t n = 0; n <= kEndDelay; ++n) {
    call::btl_state_update_end_demo_battle(rdram);
    substates.push_back(data::battle_substate(rdram));
  }
  std::vector<int32_t> want(kEndDelay, 0);
  want.push_back(1);
  EXPECT_EQ(substates, want) << "the delay counted down a frame at a time, then the fade";
}

}  // namespace
}  // namespace demo_battle_test
}  // namespace game
