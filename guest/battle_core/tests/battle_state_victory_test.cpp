// The victory and the scripted end stepped frame by frame: the partner's phase script, the
// status clean-up and its event scripts, the walk back of swapped allies, the points bonus
// and the outcome written before the celebration or the end of the battle.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "closing_state_fixture.h"

namespace game {
namespace battle_state_victory_test {
namespace {

using guest::addr_t;
using namespace closing_testing;

class VictoryTest : public ClosingStateTest {
 protected:
  void SetUp() override {
    ClosingStateTest::SetUp();
    player = add_player();
  }
  // Every status byte of an ally set, its display showing turns.
  void give_statuses(BattleActor actor, int8_t slot_13) {
    actor.status_key() = 5;
    actor.status_key_11() = 11;
    actor.status_key_12() = 12;
    actor.transparency_key() = 14;
    actor.status_key_13() = slot_13;
    actor.status_turns_13() = 3;
    actor.flags() = BattleActor::kStatusAnims | BattleActor::kStatusShown | 0x1;
    StatusDisplayData(rdram, EffectObject(rdram, actor.status_display()).data()).turn_count() = 3;
  }
  void expect_statuses_ended(BattleActor actor) {
    EXPECT_EQ(actor.status_key(), 0);
    EXPECT_EQ(actor.status_key_11(), 0);
    EXPECT_EQ(actor.status_key_12(), 0);
    EXPECT_EQ(actor.transparency_key(), 0);
    EXPECT_EQ(actor.status_key_13(), 0);
    EXPECT_EQ(actor.status_turns_13(), 0);
    EXPECT_EQ(shown_turns(actor), 0);
    EXPECT_EQ(actor.flags(), 0x1u);
  }
  BattleActor player{nullptr, 0};
};

// A won battle with everything to do: the partner's victory cue, an event script for a
// status shown on the player, the walk back of swapped allies and a points bonus.
TEST_F(VictoryTest, AWonBattleSettlesEverythingBeforeTheCelebration) {
  const BattleActor partner = add_partner();
  give_statuses(player, 13);
  give_statuses(partner, 0);
  player.position().set(30.0f, 0.0f, 5.0f);
  partner.position().set(-40.0f, 0.0f, -7.0f);
  battle().flags1() = BattleRecord::kPartnerInFront | BattleRecord::kRevived | BattleRecord::kEnemyHpBarsShown | 0x1;
  battle().flags2() = 0x1E | BattleRecord::kSpecialMode;
  battle().player_dimmed() = 1;
  battle().hold_counter() = 4;
  battle().turn_bonus_kind() = 3;
  battle().reward_count() = 9;
  battle().points_pending() = 2;
  player_stats(rdram).stat_counters(8) = 12;
  enter(26);

  frame();
  EXPECT_EQ(where(), std::make_pair(26, 1));
  EXPECT_EQ(data::btl_state_flag(rdram), 1);
  EXPECT_EQ(battle().hold_counter(), 0);
  EXPECT_EQ(take_seen(), (std::vector<Seen>{{kPartnerPhase, 0x100, 12}}));
  frames(3);
  EXPECT_EQ(where(), std::make_pair(26, 1));
  release(kPartnerPhase);
  frame();
  frame();  // the phase script is seen to end; the clean-up follows and sends the player an event
  EXPECT_EQ(where(), std::make_pair(26, 10));
  EXPECT_EQ(battle().player_dimmed(), 0);
  EXPECT_EQ(battle().flags2(), BattleRecord::kSpecialMode);
  EXPECT_EQ(battle().flags1() & BattleRecord::kRevived, 0u);
  expect_statuses_ended(player);
  expect_statuses_ended(partner);
  const auto events = calls_to(call::start_player_event_script.address);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].arg(0), 52);
  EXPECT_TRUE(calls_to(call::send_event_to_partner.address).empty());
  EXPECT_EQ(take_seen(), (std::vector<Seen>{{kPlayerEvent, 0, 12}}));
  frames(2);
  EXPECT_EQ(where(), std::make_pair(26, 10));
  release(kPlayerEvent);
  frame();

  // The walk back: the partner leads to the player's place, the player goes to the
  // partner's, on mirrored arcs, facing along them; five frames, the first with the event
  // script's end.
  std::vector<float> yaws;
  std::vector<float> swings;
  take_calls();
  for (int step = 0; step < 5; ++step) {
    frame();
    yaws.push_back(partner.yaw());
    EXPECT_EQ(player.yaw(), partner.yaw());
    swings.push_back(partner.position().z() + player.position().z());
  }
  EXPECT_EQ(yaws, (std::vector<float>{0.0f, 270.0f, 180.0f, 90.0f, 0.0f}));
  EXPECT_EQ(partner.position().x(), 30.0f);
  EXPECT_EQ(partner.position().z(), 5.0f);
  EXPECT_EQ(player.position().x(), -40.0f);
  EXPECT_EQ(player.position().z(), -7.0f);
  EXPECT_EQ(partner.home().x(), 30.0f);
  EXPECT_EQ(partner.home().z(), 5.0f);
  EXPECT_EQ(player.home().x(), -40.0f);
  EXPECT_EQ(player.home().z(), -7.0f);
  EXPECT_EQ(battle().flags1() & BattleRecord::kPartnerInFront, 0u);
  for (const float s : swings)
    EXPECT_NEAR(s, -2.0f, 1e-4f) << "the two arcs mirror each other";

  // The bonus script with points gathered, then the tally of the pending points.
  EXPECT_EQ(where(), std::make_pair(26, 3));
  EXPECT_EQ(battle().flags1() & BattleRecord::kEnemyHpBarsShown, 0u);
  const auto presets = calls_to(call::btl_cam_use_preset_unless_locked.address);
  ASSERT_EQ(presets.size(), 1u);
  EXPECT_EQ(presets[0].arg(0), 2);
  EXPECT_EQ(take_seen(), (std::vector<Seen>{{kPlayerScript, 0, 22}}));
  frames(2);
  EXPECT_EQ(where(), std::make_pair(26, 3));
  release(kPlayerScript);
  frames(2);
  EXPECT_EQ(where(), std::make_pair(26, 4));
  EXPECT_EQ(battle().points_pending(), 9 + 2 * 2);
  EXPECT_EQ(battle().tally_timer(), 20);
  EXPECT_EQ(battle().turn_bonus_kind(), 0);
  EXPECT_EQ(player.script(1), 0u);
  frames(3);
  EXPECT_EQ(where(), std::make_pair(26, 4)) << "the pending points hold the state";
  battle().points_pending() = 0;  // the point counter has ticked them in
  frame();
  EXPECT_EQ(where(), std::make_pair(33, 0));
  EXPECT_EQ(encounter_status(rdram).battle_outcome(), 0);
  EXPECT_EQ(player_stats(rdram).stat_counters(8), 13);
  EXPECT_TRUE(calls_to(call::music_set_song.address).empty());
}

// Without a partner, a bonus or a status to announce the victory takes one frame; the
// flags decide the outcome and the next state.
TEST_F(VictoryTest, TheFlagsChooseTheOutcomeAndTheNextState) {
  struct Case {
    const char* what;
    uint32_t flags1, flags2;
    int16_t wins;
    uint8_t outcome;
    int32_t next;
    bool music_fades;
    int16_t wins_after;
  };
  const Case cases[] = {
      {"a plain win", 0, 0, 0, 0, 33, false, 1},
      {"ended by a script", BattleRecord::kOutcomeByScript, 0, 5, 3, 33, false, 6},
      {"the script's outcome dropped", BattleRecord::kOutcomeByScript | BattleRecord::kDropOutcomeByScript, 0, 5, 0, 33,
       false, 6},
      {"no celebration", BattleRecord::kNoCelebration, 0, 9998, 0, 32, true, 9999},
      {"no celebration, the music kept", BattleRecord::kNoCelebration, BattleRecord::kKeepMusic, 9999, 0, 32, false,
       9999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    battle().flags1() = c.flags1;
    battle().flags2() = c.flags2;
    player_stats(rdram).stat_counters(8) = c.wins;
    encounter_status(rdram).battle_outcome() = 9;
    enter(26);
    frame();
    EXPECT_EQ(where(), std::make_pair(c.next, 0));
    EXPECT_EQ(encounter_status(rdram).battle_outcome(), c.outcome);
    EXPECT_EQ(player_stats(rdram).stat_counters(8), c.wins_after);
    EXPECT_EQ(calls_to(call::music_set_song.address).size(), c.music_fades ? 1u : 0u);
    EXPECT_TRUE(world().seen.empty());
  }
}

TEST_F(VictoryTest, APointsBonusWithoutPointsGoesBackToThePlayer) {
  battle().turn_bonus_kind() = 3;
  battle().flags1() = BattleRecord::kNoCelebration;
  player_stats(rdram).coinless_victories() = 2;
  player_stats(rdram).coinless_victory_word() = 7;
  enter(26);
  frame();
  EXPECT_EQ(where(), std::make_pair(32, 0));
  EXPECT_TRUE(world().seen.empty());
  EXPECT_EQ(battle().turn_bonus_kind(), 0);
  EXPECT_EQ(player_stats(rdram).coinless_victories(), 3);
  EXPECT_EQ(player_stats(rdram).coinless_victory_word(), 0);
  EXPECT_EQ(battle().points_pending(), 0);
}

// A negative mark still starts the partner's phase script but leaves the state flag alone,
// and a status shown on the partner makes the state wait for the partner's event script.
TEST_F(VictoryTest, ANegativeMarkAndThePartnersEventScript) {
  const BattleActor partner = add_partner();
  give_statuses(partner, 13);
  battle().player_dimmed() = -1;
  data::btl_state_flag(rdram) = 0;
  enter(26);
  frame();
  EXPECT_EQ(data::btl_state_flag(rdram), 0);
  EXPECT_EQ(take_seen(), (std::vector<Seen>{{kPartnerPhase, 0x100, 12}}));
  release(kPartnerPhase);
  frames(2);
  EXPECT_EQ(where(), std::make_pair(26, 10));
  const auto events = calls_to(call::send_event_to_partner.address);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].arg(0), 52);
  EXPECT_TRUE(calls_to(call::start_player_event_script.address).empty());
  frames(3);
  EXPECT_EQ(where(), std::make_pair(26, 10));
  release(kPartnerEvent);
  frames(2);
  EXPECT_EQ(where(), std::make_pair(33, 0));
  EXPECT_EQ(partner.script(2), 0u);
}

// The scripted end: the clean-up, the partner's phase script run to its end, 30 frames,
// then the outcome 3 and the end of the battle.
TEST_F(VictoryTest, AScriptedEndWaitsForThePartnerThenThirtyFrames) {
  const BattleActor partner = add_partner();
  give_statuses(player, 0);
  give_statuses(partner, 13);
  battle().player_dimmed() = 2;
  battle().hold_counter() = 1;
  battle().flags1() = BattleRecord::kRevived;
  battle().flags2() = 0x1E;
  player_stats(rdram).stat_counters(11) = 9999;
  data::btl_state_flag(rdram) = 0;
  enter(30);
  frame();
  EXPECT_EQ(where(), std::make_pair(30, 10));
  expect_statuses_ended(player);
  expect_statuses_ended(partner);
  EXPECT_EQ(battle().flags1(), BattleRecord::kRevived) << "only the victory drops this flag";
  EXPECT_EQ(take_seen(), (std::vector<Seen>{{kPartnerEvent, 0x100, 0}}));
  release(kPartnerEvent);
  frames(2);  // the event script is seen to end, and the phase script starts at once
  EXPECT_EQ(where(), std::make_pair(30, 12));
  EXPECT_EQ(battle().hold_counter(), 0);
  EXPECT_EQ(battle().flags2(), 0u);
  EXPECT_EQ(data::btl_state_flag(rdram), 0);
  EXPECT_EQ(take_seen(), (std::vector<Seen>{{kPartnerPhase, 0x100, 12}}));
  frames(4);
  EXPECT_EQ(where(), std::make_pair(30, 12));
  release(kPartnerPhase);
  take_calls();
  frames(2);
  EXPECT_EQ(where(), std::make_pair(30, 14));
  EXPECT_EQ(battle().player_dimmed(), 0);
  EXPECT_EQ(data::btl_state_timer(rdram), 30);
  const auto presets = calls_to(call::btl_cam_use_preset_unless_locked.address);
  ASSERT_EQ(presets.size(), 1u);
  EXPECT_EQ(presets[0].arg(0), 2);
  const int waited = frames_until([&] { return data::battle_state(rdram) != 30; });
  EXPECT_EQ(waited, 30);
  EXPECT_EQ(where(), std::make_pair(32, 0));
  EXPECT_EQ(encounter_status(rdram).battle_outcome(), 3);
  EXPECT_EQ(player_stats(rdram).stat_counters(11), 9999);
  EXPECT_EQ(calls_to(call::music_set_song.address).size(), 1u);
}

TEST_F(VictoryTest, AScriptedEndWithoutPartnerGoesStraightToItsWait) {
  player_stats(rdram).stat_counters(11) = 4;
  enter(30);
  frame();
  EXPECT_EQ(where(), std::make_pair(30, 14));
  EXPECT_EQ(frames_until([&] { return data::battle_state(rdram) != 30; }), 30);
  EXPECT_EQ(player_stats(rdram).stat_counters(11), 5);
  EXPECT_EQ(encounter_status(rdram).battle_outcome(), 3);
}

}  // namespace
}  // namespace battle_state_victory_test
}  // namespace game
