// The state that ends a battle in the field: the fade, the stage's post-battle script, the
// clean-up in its order and the switch back to the field or, after a defeat that ends the
// game, to the battle code's defeat map with the player's HP and FP restored; and its draw,
// which keeps the fade on the screen.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "battle_core/battle_camera.h"
#include "closing_state_fixture.h"
#include "data/battle_core.h"
#include "data/game_data.h"
#include "game_data/camera.h"

namespace game {
namespace end_battle_test {
namespace {

using guest::addr_t;
using namespace closing_testing;

constexpr addr_t kEnemy2 = 0x801BD000, kEnemy5 = 0x801BD800, kPartner = 0x801BC000;

class EndBattleTest : public ClosingStateTest {
 protected:
  void SetUp() override {
    ClosingStateTest::SetUp();
    player = add_player();
    battle().fade_step() = 100;
    battle().enemy_actors(2) = kEnemy2;
    battle().enemy_actors(5) = kEnemy5;
    guest::store<uint32_t>(rdram, kStage + 0x10, script_at(kPostBattle));
    enter(kBattleStateEndBattle);
  }
  BattleActor player{nullptr, 0};
};

// The player's HP and FP as a battle leaves them: 0 of 10 HP and 2 of 5 FP.
void leave_player_worn(guest::Rdram rdram) {
  const PlayerStatsRecord stats = player_stats(rdram);
  stats.hp() = 0;
  stats.max_hp() = 10;
  stats.fp() = 2;
  stats.max_fp() = 5;
}

TEST_F(EndBattleTest, AWonBattleFadesOutRunsThePostBattleScriptAndReturnsToTheField) {
  battle().coin_bonus() = 6;
  battle().turn_bonus_kind() = 4;
  leave_player_worn(rdram);
  frame();
  EXPECT_EQ(data::btl_fade_amount(rdram), 0);
  EXPECT_EQ(data::battle_substate(rdram), 1);
  std::vector<int32_t> fades;
  while (data::battle_substate(rdram) == 1 && fades.size() < 100) {
    frame();
    fades.push_back(data::btl_fade_amount(rdram));
  }
  EXPECT_EQ(fades, (std::vector<int32_t>{100, 200, 255, 255}));
  EXPECT_TRUE(recorded().empty());
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 3);
  EXPECT_EQ(battle().flags1() & BattleRecord::kActorsLive, 0u);
  EXPECT_EQ(ScriptInstance(rdram, battle().running_script()).scriptId(), battle().running_script_id());
  EXPECT_EQ(take_seen(), (std::vector<Seen>{{kPostBattle, -1, 0}}));
  frames(2);
  EXPECT_EQ(data::battle_substate(rdram), 3);  // the script still runs
  release(kPostBattle);
  frames(2);
  EXPECT_EQ(take_calls(),
            (std::vector<addr_t>{call::btl_delete_actor.address, call::btl_delete_actor.address,
                                 call::btl_delete_player_actor.address, call::purge_battle_effects.address,
                                 call::windows_select_group.address, call::set_encounter_battle_done.address,
                                 call::switch_game_mode.address}));
  EXPECT_EQ(live_scripts(), 0);
  const EncounterStatusRecord encounter = encounter_status(rdram);
  EXPECT_EQ(encounter.coin_triple(), 1);
  EXPECT_EQ(battle().turn_bonus_kind(), 0);
  EXPECT_EQ(encounter.coin_bonus(), 6);
  EXPECT_EQ(encounter.bonus_item(), 0);
  EXPECT_EQ(data::battle_state(rdram), 0);
  EXPECT_EQ(data::battle_substate(rdram), 0);
  EXPECT_EQ(data::battle_state_drawn(rdram), 0);
  // The field takes the player as the battle left it.
  EXPECT_EQ(player_stats(rdram).hp(), 0);
  EXPECT_EQ(player_stats(rdram).fp(), 2);
}

// After the defeat the player stands on the defeat's map with its HP and FP restored, so
// that the next battle is fought, not lost at its first turn.
TEST_F(EndBattleTest, ADefeatThatEndsTheGameGoesToTheDefeatMapWithThePlayersHpAndFpRestored) {
  encounter_status(rdram).battle_outcome() = 1;
  leave_player_worn(rdram);
  battle().flags2() = BattleRecord::kSpecialMode | BattleRecord::kBonusItemEarned;
  guest::store<uint32_t>(rdram, kStage + 0x10, 0);  // no post-battle script
  battle().partner_actor() = kPartner;
  frame();
  EXPECT_EQ(take_calls(),
            (std::vector<addr_t>{call::btl_cam_unlock.address, call::btl_cam_use_preset_unless_locked.address,
                                 call::screen_overlay_set_rgb.address, call::screen_overlay_set_point.address}));
  data::btl_fade_amount(rdram) = 255;
  frame();
  frame();
  EXPECT_EQ(data::battle_substate(rdram), 4);
  EXPECT_TRUE(recorded().empty());
  ::testing::internal::CaptureStderr();
  frame();
  // One warning names the mode that is missing and what stands in for it.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "[WARN] game mode 6, which follows a lost battle, has no functions; the player's HP and FP are "
            "restored, and the end of the battle and the map change (game modes 9 and 5) take the player to the "
            "defeat's map\n");
  const std::vector<battle_testing::Recorded> calls = recorded();
  std::vector<std::pair<addr_t, int32_t>> seen_calls;
  for (const auto& c : calls) {
    const bool no_arguments =
        c.address == call::purge_battle_effects.address || c.address == call::status_bar_resume.address;
    seen_calls.push_back({c.address, no_arguments ? 0 : c.arg(0)});
  }
  EXPECT_EQ(seen_calls, (std::vector<std::pair<addr_t, int32_t>>{
                            {call::btl_delete_actor.address, static_cast<int32_t>(kEnemy2)},
                            {call::btl_delete_actor.address, static_cast<int32_t>(kEnemy5)},
                            {call::btl_delete_actor.address, static_cast<int32_t>(kPartner)},
                            {call::btl_delete_player_actor.address, static_cast<int32_t>(player.address())},
                            {call::purge_battle_effects.address, 0},
                            {call::windows_select_group.address, 0},
                            {call::status_bar_resume.address, 0},
                            {call::find_map_indices_by_name.address, static_cast<int32_t>(data::kBtlDefeatMapName)},
                            // The game's mode for the defeat's map has no functions: the end
                            // of the battle takes its place.
                            {call::switch_game_mode.address, 9}}));
  EXPECT_EQ(status.area(), 3);
  EXPECT_EQ(status.room(), 4);
  EXPECT_EQ(status.entry(), 0);
  EXPECT_EQ(encounter_status(rdram).bonus_item(), 1);
  EXPECT_EQ(player_stats(rdram).hp(), 10);
  EXPECT_EQ(player_stats(rdram).fp(), 5);
}

TEST_F(EndBattleTest, ADefeatThatDoesNotEndTheGameReturnsToTheFieldLikeAWin) {
  encounter_status(rdram).battle_outcome() = 1;
  battle().flags1() |= BattleRecord::kDefeatIsNotOver;
  leave_player_worn(rdram);
  frame();
  EXPECT_TRUE(recorded().empty());
  call::btl_state_draw_end_battle(rdram);
  EXPECT_EQ(take_calls(), (std::vector<addr_t>{call::screen_overlay_set_front.address}));
  enter(kBattleStateEndBattle, 4);
  ::testing::internal::CaptureStderr();
  frame();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "a defeat the game goes on after warns";
  const auto mode = calls_to(call::switch_game_mode.address);
  ASSERT_EQ(mode.size(), 1u);
  EXPECT_EQ(mode[0].arg(0), 9);
  EXPECT_EQ(player_stats(rdram).hp(), 0) << "the battle's own way on restores nothing here";
}

TEST_F(EndBattleTest, TheFadeSpeedAndABlackStart) {
  struct Case {
    int8_t step;
    uint8_t mode_74;
    int calls_to_black;
  };
  // From 0 a step of 20 reaches 255 in 13 calls (260 is cut); 2 in the game status starts black.
  for (const Case c : {Case{20, 0, 13}, Case{100, 0, 3}, Case{1, 0, 255}, Case{20, 2, 0}}) {
    SCOPED_TRACE(::testing::Message() << int{c.step} << " " << int{c.mode_74});
    restart();
    battle().fade_step() = c.step;
    status.saved_flag_74() = c.mode_74;
    frame();
    int calls = 0;
    while (data::btl_fade_amount(rdram) != 255 && calls < 1000) {
      frame();
      ++calls;
    }
    EXPECT_EQ(calls, c.calls_to_black);
    EXPECT_EQ(data::battle_substate(rdram), 1);
    frame();
    EXPECT_EQ(data::battle_substate(rdram), 2);
  }
}

// Every frame of the state the draw hands the fade to the front overlay: the defeat's own
// overlay after a defeat that ends the game, while the camera's look height rises a unit.
TEST_F(EndBattleTest, TheDrawKeepsTheFadeOnTheScreen) {
  data::current_camera_id(rdram) = 1;
  const CameraRecord camera = cameras(rdram, 1);
  camera.setting(kCamSettingLookHeight) = 512;
  struct Case {
    uint8_t outcome;
    uint32_t flags1;
    int32_t type;
    int16_t height_after;
  };
  for (const Case c :
       {Case{1, 0, 7, 768}, Case{1, BattleRecord::kDefeatIsNotOver, 0, 512}, Case{0, 0, 0, 512}, Case{2, 0, 0, 512}}) {
    SCOPED_TRACE(int{c.outcome});
    camera.setting(kCamSettingLookHeight) = 512;
    encounter_status(rdram).battle_outcome() = c.outcome;
    battle().flags1() = c.flags1;
    data::btl_fade_amount(rdram) = 120;
    take_calls();
    call::btl_state_draw_end_battle(rdram);
    const auto front = calls_to(call::screen_overlay_set_front.address);
    ASSERT_EQ(front.size(), 1u);
    EXPECT_EQ(front[0].arg(0), c.type);
    EXPECT_EQ(camera.setting(kCamSettingLookHeight), c.height_after);
  }
}

}  // namespace
}  // namespace end_battle_test
}  // namespace game
