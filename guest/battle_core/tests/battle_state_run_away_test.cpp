// The run-away state stepped frame by frame: the escape chance it hands the action script,
// the scripts it starts with their cues and owners, the move of the battle's points into
// the star points after an escape, and the failed attempt that passes the turn on.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "closing_state_fixture.h"

namespace game {
namespace battle_state_run_away_test {
namespace {

using guest::addr_t;
using namespace closing_testing;

class RunAwayTest : public ClosingStateTest {
 protected:
  void SetUp() override {
    ClosingStateTest::SetUp();
    player = add_player();
    enter(24);
  }
  BattleActor player{nullptr, 0};
};

TEST_F(RunAwayTest, TheEscapeChanceIsTheMeanOfTheStandingEnemies) {
  struct Enemy {
    uint8_t chance;
    uint32_t flags = 0;
    int8_t status = 0;
  };
  struct Case {
    const char* what;
    std::vector<Enemy> enemies;
    uint8_t game_mode_74;
    int32_t chance;
  };
  const Case cases[] = {
      {"the mean is truncated", {{50}, {51}}, 0, 50},
      {"a status that keeps an enemy from acting counts 100", {{30, 0, 5}, {20}}, 0, 60},
      {"statuses 3 and 8 are the range's ends", {{0, 0, 3}, {0, 0, 8}, {0, 0, 9}}, 0, 66},
      {"other statuses leave the enemy's own chance", {{10, 0, 2}, {30, 0, 12}}, 0, 20},
      {"enemies that no longer count are left out", {{40}, {0, 0x4000}, {0, 0x400000}}, 0, 40},
      {"the forced escape mode always succeeds", {{0}, {10}}, 4, 100},
      {"another mode changes nothing", {{0}, {10}}, 3, 5},
      {"no standing enemy", {{70, 0x4000}}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    restart();
    for (size_t i = 0; i < c.enemies.size(); ++i)
      add_enemy(static_cast<int32_t>(2 * i + 1), c.enemies[i].chance, c.enemies[i].flags, c.enemies[i].status);
    status.saved_flag_74() = c.game_mode_74;
    frame();
    EXPECT_EQ(player.variables(0), c.chance);
  }
}

// The attempt's first frame, a failed script, the failure cue with the partner's turn
// script beside it and the wait for both scripts and the hold count before state 9.
TEST_F(RunAwayTest, AFailedAttemptRunsTheFailureCueAndPassesTheTurnOn) {
  const BattleActor partner = add_partner();
  add_enemy(0, 50);
  battle().flags1() = BattleRecord::kOutcomeByScript | 0x1;
  battle().hold_counter() = 2;
  player_stats(rdram).stat_counters(9) = 41;
  data::btl_state_timer(rdram) = 2;
  frame();
  EXPECT_EQ(where(), std::make_pair(24, 2));
  EXPECT_EQ(battle().flags1(), 0x1u);
  EXPECT_EQ(battle().flags2(), 0x1Eu);
  EXPECT_EQ(battle().hold_counter(), 0);
  EXPECT_EQ(player_stats(rdram).stat_counters(9), 42);
  EXPECT_EQ(take_calls(), (std::vector<addr_t>{call::btl_cam_use_preset_unless_locked.address,
                                               call::btl_cam_set_target_actor.address}));
  EXPECT_EQ(take_seen(), (std::vector<Seen>{{kPlayerScript, 0, 3}, {kPartnerTurn, 0x100, 3}}));
  EXPECT_EQ(ScriptInstance(rdram, player.script(1)).scriptId(), player.script_id(1));
  EXPECT_EQ(ScriptInstance(rdram, partner.script(1)).scriptId(), partner.script_id(1));
  EXPECT_TRUE(is_script_id_live(rdram, player.script_id(1)));

  frames(3);
  EXPECT_EQ(where(), std::make_pair(24, 2)) << "the attempt's script still runs";
  battle().hold_counter() = 1;
  release(kPlayerScript);
  release(kPartnerTurn);  // the attempt does not wait for the partner's script
  frames(3);
  EXPECT_EQ(where(), std::make_pair(24, 2)) << "the hold count keeps the state";
  battle().hold_counter() = 0;
  frame();
  EXPECT_EQ(where(), std::make_pair(24, 4)) << "the failure cue starts in the frame the attempt is seen to end";
  EXPECT_EQ(take_seen(), (std::vector<Seen>{{kPlayerScript, 0, 7}, {kPartnerTurn, 0x100, 7}}));
  EXPECT_EQ(encounter_status(rdram).battle_outcome(), 0);

  frames(2);  // the state's timer
  release(kPlayerScript);
  frames(4);
  EXPECT_EQ(where(), std::make_pair(24, 4)) << "the partner's turn script still runs";
  release(kPartnerTurn);
  battle().hold_counter() = 1;
  frames(4);
  EXPECT_EQ(where(), std::make_pair(24, 4));
  battle().hold_counter() = 0;
  frame();
  EXPECT_EQ(where(), std::make_pair(9, 0));
  EXPECT_EQ(data::btl_state_timer(rdram), 0);
  EXPECT_TRUE(take_calls().empty());
}

// A partner kept from acting starts no turn script, but the failure still waits for the
// script its slot names.
TEST_F(RunAwayTest, APartnerThatCannotActStartsNoScriptButItsSlotIsWaitedFor) {
  const BattleActor partner = add_partner();
  partner.status_key_13() = 13;
  const ScriptInstance other = launch_script(rdram, script_at(kOtherScript), 10, 0);
  partner.script_id(1) = other.scriptId();
  add_enemy(0, 50);
  frame();
  release(kPlayerScript);
  frames(2);
  EXPECT_EQ(where(), std::make_pair(24, 4));
  release(kPlayerScript);
  frames(5);
  EXPECT_EQ(where(), std::make_pair(24, 4));
  release(kOtherScript);
  frames(2);
  EXPECT_EQ(where(), std::make_pair(9, 0));
  std::vector<Seen> seen = take_seen();
  std::erase_if(seen, [](const Seen& s) { return s.tag == kOtherScript; });
  EXPECT_EQ(seen, (std::vector<Seen>{{kPlayerScript, 0, 3}, {kPlayerScript, 0, 7}}));
}

// An escape without the ability ends the battle as fled in the frame the script is seen to
// end; the music fades unless the battle keeps it.
TEST_F(RunAwayTest, AnEscapeEndsTheBattleAsFled) {
  for (const bool keep_music : {false, true}) {
    SCOPED_TRACE(keep_music);
    restart();
    add_enemy(4, 100);
    battle().flags2() = keep_music ? BattleRecord::kKeepMusic : 0;
    world().escape_succeeds = true;
    player_stats(rdram).stat_counters(10) = 6;
    frame();
    take_calls();
    release(kPlayerScript);
    frame();
    EXPECT_EQ(where(), std::make_pair(24, 2));
    frame();
    EXPECT_EQ(where(), std::make_pair(32, 0));
    EXPECT_EQ(encounter_status(rdram).battle_outcome(), 2);
    EXPECT_EQ(player_stats(rdram).stat_counters(10), 7);
    const std::vector<battle_testing::Recorded> music = calls_to(call::music_set_song.address);
    ASSERT_EQ(music.size(), keep_music ? 0u : 1u);
    if (!keep_music) {
      EXPECT_EQ(music[0].arg(0), 0);
      EXPECT_EQ(music[0].arg(1), -1);
      EXPECT_EQ(music[0].arg(2), 0);
      EXPECT_EQ(music[0].arg(3), 1500);
      EXPECT_EQ(music[0].arg(4), 8);
    }
  }
}

// With the ability the points move into the star points over frames: the counter after
// frame k is (100 n - k * (100 n / 20)) / 100, the star points never pass 99, and twenty
// frames after the counter reached 0 the battle ends.
TEST_F(RunAwayTest, WithTheAbilityTheBattlesPointsBecomeStarPoints) {
  struct Case {
    int8_t points;
    int8_t star_points;
  };
  for (const Case c : {Case{7, 10}, Case{7, 95}, Case{20, 0}, Case{0, 50}, Case{13, 98}}) {
    SCOPED_TRACE(::testing::Message() << int{c.points} << " points, " << int{c.star_points} << " star points");
    restart();
    add_enemy(0, 0);
    battle_testing::stand_ins().active_abilities = {23};
    world().escape_succeeds = true;
    battle().reward_count() = c.points;
    player_stats(rdram).star_points() = c.star_points;
    data::btl_fade_amount(rdram) = 77;
    data::btl_points_transfer_word_a(rdram) = 5;
    data::btl_points_transfer_word_b(rdram) = 6;
    frame();
    release(kPlayerScript);
    frame();
    take_calls();
    frame();  // the script is seen to end, and the first transfer frame follows at once
    EXPECT_EQ(calls_to(call::status_bar_blink_points_start.address).size(), 1u);
    EXPECT_EQ(calls_to(call::btl_counter_start_blink.address).size(), 1u);
    EXPECT_EQ(data::btl_points_transfer_word_a(rdram), 0);
    EXPECT_EQ(data::btl_points_transfer_word_b(rdram), 0);

    const int32_t total = c.points * 100, step = total / 20;
    std::vector<int32_t> counter{battle().reward_count()};
    while (battle().reward_count() != 0 && counter.size() < 100) {
      frame();
      counter.push_back(battle().reward_count());
    }
    std::vector<int32_t> expected;
    for (int32_t k = 1; expected.empty() || expected.back() != 0; ++k)
      expected.push_back((total - k * step) / 100);
    if (c.points == 0)
      expected = {0};
    EXPECT_EQ(counter, expected);
    const int32_t paid_frames = c.points == 0 ? 0 : static_cast<int32_t>(expected.size());
    EXPECT_EQ(data::btl_fade_amount(rdram), paid_frames);
    EXPECT_EQ(calls_to(call::sound_start.address).size(), static_cast<size_t>(c.points));
    for (const auto& sound : calls_to(call::sound_start.address))
      EXPECT_EQ(sound.arg(0), 0x211);
    EXPECT_EQ(player_stats(rdram).star_points(), std::min(c.star_points + c.points, 99));

    const int waited = frames_until([&] { return data::battle_state(rdram) != 24; });
    EXPECT_EQ(waited, 20);
    EXPECT_EQ(where(), std::make_pair(32, 0));
    EXPECT_EQ(calls_to(call::status_bar_blink_points_stop.address).size(), 1u);
    EXPECT_EQ(calls_to(call::btl_counter_stop_blink.address).size(), 1u);
    EXPECT_EQ(encounter_status(rdram).battle_outcome(), 2);
  }
}

}  // namespace
}  // namespace battle_state_run_away_test
}  // namespace game
