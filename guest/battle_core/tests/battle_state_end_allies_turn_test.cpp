// The end of the allies' part of a turn (state 9), stepped frame by frame: the ally that may
// still act, the enemies' statuses counted down against a table written from their rules,
// the walk back against a model of the sway, the turn bonus of kind 2 and the enemies'
// phase scripts with their owners.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "battle_turn_fixture.h"
#include "data/battle_core.h"

namespace game {
namespace battle_state_end_allies_turn_test {
namespace {

using turn_testing::BattleTurnTest;
using turn_testing::calls_to;
using turn_testing::world;

constexpr uint32_t kPlayerTurnUsed = 0x2, kPartnerTurnUsed = 0x4, kInFront = 0x100000;

class EndAlliesTurnTest : public BattleTurnTest {
 protected:
  void SetUp() override {
    BattleTurnTest::SetUp();
    fresh_battle(9);
  }
};

TEST_F(EndAlliesTurnTest, AnAllyThatHasNotActedGetsItsMenu) {
  struct Case {
    const char* what;
    bool partner;
    uint32_t partner_flags, flags2;
    int32_t state;
  };
  const Case cases[] = {
      {"the player has not acted", true, 0, 0, 10},
      {"the partner may still act", true, 0, kPlayerTurnUsed, 11},
      {"the partner takes no turn", true, 0x200000, kPlayerTurnUsed, 20},
      {"the partner's turn is used", true, 0, kPlayerTurnUsed | kPartnerTurnUsed, 20},
      {"no partner", false, 0, kPlayerTurnUsed, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_battle(9);
    BattleActor partner(rdram, 0);
    if (c.partner) {
      partner = add_partner();
      partner.flags() = c.partner_flags | 0x8000000;
    }
    player.flags() = 0x8000001;
    battle().flags2() = c.flags2 | 0x20 | 0x100;
    frame();
    EXPECT_EQ(data::battle_state(rdram), c.state);
    if (c.state != 20) {
      EXPECT_EQ(player.flags(), 0x8000001u) << "nothing is touched";
      EXPECT_EQ(battle().flags2(), c.flags2 | 0x20 | 0x100);
      continue;
    }
    EXPECT_EQ(player.flags(), 0x4000001u);
    if (c.partner) {
      EXPECT_EQ(partner.flags(), c.partner_flags | 0x4000000);
    }
    EXPECT_EQ(battle().flags2(), 0x120u);
    EXPECT_EQ(args_to(call::btl_cam_use_preset_unless_locked.address), std::vector<int32_t>{2});
  }
}

// One enemy's statuses over one end of the allies' part. The turn counts are signed bytes;
// the display copy follows the main status.
TEST_F(EndAlliesTurnTest, TheEnemiesStatusesCountDownAndStrike) {
  struct Slot {
    int8_t kind;
    int8_t turns;
  };
  struct Case {
    const char* what;
    Slot main, second, third, fourth;
    int8_t old_shown_kind, old_shown_turns;
    // after
    Slot main_after;
    bool skips_turn;
    int ends_a, ends_b, ends_c, ended_events, strikes;
    int8_t shown_kind, shown_turns;
    int32_t shown;  // the display's word, -1 untouched
    int32_t delay_frames;
  };
  const Case cases[] = {
      {"a sleep with turns left", {3, 2}, {}, {}, {}, 0, 0, {3, 1}, true, 0, 0, 0, 0, 0, 13, 1, 1, 0},
      {"a dizziness that runs out", {4, 1}, {}, {}, {}, 13, 1, {0, 0}, true, 1, 0, 0, 1, 0, 0, 0, 0, 20},
      {"a shrink does not keep it from acting", {10, 3}, {}, {}, {}, 0, 0, {10, 2}, false, 0, 0, 0, 0, 0, 13, 2, 2, 0},
      {"a poison that strikes", {9, 2}, {}, {}, {}, 0, 0, {9, 1}, false, 0, 0, 0, 0, 1, 13, 1, 1, 20},
      {"a poison that runs out does not strike", {9, 1}, {}, {}, {}, 0, 0, {0, 0}, false, 1, 0, 0, 1, 0, 0, 0, -1, 20},
      {"the second status runs out", {}, {11, 1}, {}, {}, 7, 0, {0, 0}, false, 0, 1, 0, 0, 0, 7, 0, -1, 20},
      {"the fourth status runs out", {}, {}, {}, {14, 1}, 7, 0, {0, 0}, false, 0, 0, 1, 0, 0, 7, 0, -1, 20},
      {"the third status counts", {}, {}, {12, 2}, {}, 7, 0, {0, 0}, false, 0, 0, 0, 0, 0, 7, 0, -1, 0},
      {"the third status runs out", {}, {}, {12, 1}, {}, 7, 0, {0, 0}, false, 0, 0, 0, 0, 0, 7, 0, -1, 20},
      {"no status at all", {}, {}, {}, {}, 7, 0, {0, 0}, false, 0, 0, 0, 0, 0, 7, 0, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fresh_battle(9);
    battle().flags2() = kPlayerTurnUsed;
    const BattleActor enemy = add_enemy(2);
    enemy.flags() = 0x10000 | 0x1;  // the last turn's mark
    enemy.status_key() = c.main.kind;
    enemy.status_turns() = static_cast<uint8_t>(c.main.turns);
    enemy.status_key_11() = c.second.kind;
    enemy.status_turns_11() = static_cast<uint8_t>(c.second.turns);
    enemy.status_key_12() = c.third.kind;
    enemy.status_turns_12() = static_cast<uint8_t>(c.third.turns);
    enemy.transparency_key() = c.fourth.kind;
    enemy.transparency_turns() = static_cast<uint8_t>(c.fourth.turns);
    enemy.status_key_13() = c.old_shown_kind;
    enemy.status_turns_13() = static_cast<uint8_t>(c.old_shown_turns);
    enemy.status_icons() = 0x55;
    turns_shown(enemy) = -1;
    EXPECT_EQ(frames_until_state_change(), 1 + c.delay_frames);
    EXPECT_EQ(data::battle_state(rdram), 20);
    EXPECT_EQ(enemy.status_key(), c.main_after.kind);
    EXPECT_EQ(static_cast<int8_t>(enemy.status_turns()), c.main_after.turns);
    EXPECT_EQ(enemy.flags(), (c.skips_turn ? 0x10000u : 0u) | 0x1u | 0xC000000u);
    EXPECT_EQ(args_to(call::status_icon_end_group_a.address), std::vector<int32_t>(c.ends_a, 0x55));
    EXPECT_EQ(args_to(call::status_icon_end_group_b.address), std::vector<int32_t>(c.ends_b, 0x55));
    EXPECT_EQ(args_to(call::status_icon_end_group_c.address), std::vector<int32_t>(c.ends_c, 0x55));
    EXPECT_EQ(args_to(call::send_event_to_actor.address, 1), std::vector<int32_t>(c.ended_events, 49));
    EXPECT_EQ(args_to(call::deliver_damage_event_default.address, 1), std::vector<int32_t>(c.strikes, 1));
    EXPECT_EQ(args_to(call::deliver_damage_event_default.address, 2), std::vector<int32_t>(c.strikes, 10));
    EXPECT_EQ(battle().flags1() & 0x20, c.strikes ? 0x20u : 0u);
    EXPECT_EQ(enemy.status_key_13(), c.shown_kind);
    EXPECT_EQ(static_cast<int8_t>(enemy.status_turns_13()), c.shown_turns);
    EXPECT_EQ(turns_shown(enemy), c.shown);
    EXPECT_EQ(calls_to(call::btl_clear_actor_turn_counters.address).size(), 1u);
  }
}

// A status display whose effect has no data yet shows no count: the status still counts down
// and nothing is written through the missing data.
TEST_F(EndAlliesTurnTest, AStatusDisplayWithoutItsDataShowsNoCount) {
  battle().flags2() = kPlayerTurnUsed;
  const BattleActor enemy = add_enemy(2);
  enemy.status_key() = 3;
  enemy.status_turns() = 2;
  EffectObject(rdram, enemy.status_display()).data() = 0;
  EXPECT_EQ(frames_until_state_change(), 1);
  EXPECT_EQ(data::battle_state(rdram), 20);
  EXPECT_EQ(enemy.status_turns(), 1);
  EXPECT_EQ(enemy.status_turns_13(), 1);
  EXPECT_EQ(EffectObject(rdram, enemy.status_display()).data(), 0u);
}

// The walk back of allies that stand in each other's places, against a model with the
// host's sine: four frames of a quarter of what is left and a sway of 16 on the sine, then a
// snap; the partner that keeps its place stops 5 behind it and gives up its home.
TEST_F(EndAlliesTurnTest, TheAlliesWalkBackToTheirPlaces) {
  for (const bool keeps_place : {false, true}) {
    SCOPED_TRACE(keeps_place ? "the partner keeps its place" : "plain");
    fresh_battle(9);
    const BattleActor partner = add_partner();
    battle().flags1() = kInFront;
    battle().flags2() = kPlayerTurnUsed | kPartnerTurnUsed;
    battle().player_dimmed() = keeps_place ? 1 : 0;
    player.home().set(-95.0f, 0.0f, 0.0f);
    partner.home().set(-60.0f, 0.0f, -10.0f);
    player.position().set(30.0f, 0.0f, 5.0f);
    partner.position().set(-40.0f, 0.0f, -3.0f);
    const float player_goal[2] = {-60.0f, -10.0f};
    const float partner_goal[2] = {keeps_place ? -60.0f : -95.0f, keeps_place ? -5.0f : 0.0f};
    float p[2] = {30.0f, 5.0f}, q[2] = {-40.0f, -3.0f};  // the model's player and partner
    // The frame that sets the walk up takes its first step.
    for (int k = 0; k < 5; ++k) {
      SCOPED_TRACE(k);
      const int n = 4 - k;
      if (n != 0) {
        for (int axis = 0; axis < 2; ++axis) {
          q[axis] += (partner_goal[axis] - q[axis]) / static_cast<float>(n);
          p[axis] += (player_goal[axis] - p[axis]) / static_cast<float>(n);
        }
      }
      // The sway stays in the position that the next frame moves on from.
      const float sway = 16.0f * static_cast<float>(std::sin(90.0 * k * 3.14159265358979 / 180.0));
      p[1] += sway;
      q[1] -= sway;
      frame();
      if (n != 0) {
        EXPECT_EQ(data::battle_substate(rdram), 3);
        EXPECT_NEAR(player.position().x(), p[0], 1e-3);
        EXPECT_NEAR(player.position().z(), p[1], 1e-2);
        EXPECT_NEAR(partner.position().x(), q[0], 1e-3);
        EXPECT_NEAR(partner.position().z(), q[1], 1e-2);
        EXPECT_FLOAT_EQ(player.yaw(), static_cast<float>(90 * k));
        EXPECT_FLOAT_EQ(partner.yaw(), static_cast<float>(90 * k));
      }
    }
    EXPECT_NE(data::battle_substate(rdram), 3) << "the fifth frame snaps both";
    EXPECT_EQ(player.flags(), 0x4000000u);
    EXPECT_EQ(partner.flags(), 0x4000000u);
    EXPECT_FLOAT_EQ(player.position().x(), player_goal[0]);
    EXPECT_FLOAT_EQ(player.position().z(), player_goal[1]);
    EXPECT_FLOAT_EQ(partner.position().x(), partner_goal[0]);
    EXPECT_FLOAT_EQ(partner.position().z(), partner_goal[1]);
    EXPECT_FLOAT_EQ(player.home().x(), -60.0f);
    EXPECT_FLOAT_EQ(player.home().z(), -10.0f);
    EXPECT_FLOAT_EQ(partner.home().x(), -95.0f);
    EXPECT_FLOAT_EQ(partner.home().z(), 0.0f);
    EXPECT_EQ(battle().flags1() & kInFront, 0u);
    EXPECT_EQ(data::battle_state(rdram), 20);
  }
  // In special mode the allies stay where they are.
  fresh_battle(9);
  add_partner().position().set(7.0f, 0.0f, 7.0f);
  battle().flags1() = kInFront;
  battle().flags2() = kPlayerTurnUsed | kPartnerTurnUsed | 0x40;
  frame();
  EXPECT_EQ(data::battle_state(rdram), 20);
  EXPECT_EQ(battle().flags1(), kInFront);
  EXPECT_FLOAT_EQ(BattleActor(rdram, battle().partner_actor()).position().x(), 7.0f);
}

// A turn bonus of kind 2 plays once through the player's action script (cue 21); then every
// enemy with a phase script reacts (cue 13, owned by its slot) and the enemies' part begins
// once all have ended.
TEST_F(EndAlliesTurnTest, TheBonusPlaysAndTheEnemiesPhaseScriptsReact) {
  write_action_scripts(true);
  battle().flags2() = kPlayerTurnUsed;
  battle().turn_bonus_kind() = 2;
  const BattleActor first = add_enemy(1), none = add_enemy(3), last = add_enemy(5);
  first.script_source(3) = lasting_script();
  last.script_source(3) = lasting_script();
  frame();
  ASSERT_EQ(data::battle_substate(rdram), 5);
  EXPECT_EQ(battle().bonus_shown_b(), 3);
  EXPECT_EQ(battle().turn_bonus_kind(), 0);
  ASSERT_EQ(world().launches.size(), 1u);
  EXPECT_EQ(world().launches[0].source, data::btl_player_action_script);
  EXPECT_EQ(world().launches[0].cue, 21);
  EXPECT_EQ(world().launches[0].priority, 10);
  EXPECT_EQ(running(player, 1).ownerActorId(), 0);
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 5) << "the bonus script still runs";
  end_script(player, 1);
  frame();
  EXPECT_EQ(player.script(1), 0u);
  ASSERT_EQ(world().launches.size(), 3u);
  EXPECT_EQ(world().launches[1].source, first.script_source(3).get());
  EXPECT_EQ(world().launches[2].source, last.script_source(3).get());
  EXPECT_EQ(world().launches[1].cue, 13);
  EXPECT_EQ(world().launches[2].cue, 13);
  EXPECT_EQ(running(first, 3).ownerActorId(), 0x201);
  EXPECT_EQ(running(last, 3).ownerActorId(), 0x205);
  EXPECT_EQ(none.script(3), 0u);
  EXPECT_EQ(data::battle_substate(rdram), 6);
  end_script(first, 3);
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 6) << "one phase script still runs";
  end_script(last, 3);
  frame();
  EXPECT_EQ(data::battle_state(rdram), 20);

  // Another armed kind stays armed and nothing plays.
  fresh_battle(9);
  battle().flags2() = kPlayerTurnUsed;
  battle().turn_bonus_kind() = 1;
  frame();
  EXPECT_EQ(data::battle_state(rdram), 20);
  EXPECT_EQ(battle().turn_bonus_kind(), 1);
  EXPECT_TRUE(world().launches.empty());
}

// The state waits for every event script before the statuses count, and for the allies' and
// the enemies' before the checks; the checks can end the battle there.
TEST_F(EndAlliesTurnTest, EventScriptsAreWaitedForAndTheChecksCanEndTheBattle) {
  battle().flags2() = kPlayerTurnUsed;
  const BattleActor enemy = add_enemy(0);
  enemy.status_key() = 4;
  enemy.status_turns() = 1;
  enemy.script_source(2) = lasting_script();
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 2) << "the event of the ended status runs";
  ASSERT_TRUE(live(enemy, 2));
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 2);
  EXPECT_TRUE(calls_to(call::btl_finish_if_player_down.address).empty());
  world().player_down = true;
  end_script(enemy, 2);
  frame();
  EXPECT_EQ(data::battle_state(rdram), 27);
  EXPECT_EQ(enemy.script(2), 0u);
}

}  // namespace
}  // namespace battle_state_end_allies_turn_test
}  // namespace game
