// The end of a demo battle stepped frame by frame: the demo's remaining time, its own fade
// or the exit fade the battle update runs, the post-battle script, the clean-up and the
// return to the field's game mode, and the draw that keeps the fade on the screen.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "closing_state_fixture.h"

namespace game {
namespace battle_state_end_demo_battle_test {
namespace {

using guest::addr_t;
using namespace closing_testing;

// Steps state 35 through its sub-states and checks the sub-state, the fade amount and the recorded
// calls along the way. Sub-state 0 uses up the demo's time, 1 waits for a fade, 2 starts the
// post-battle script if the stage has one, 3 waits for that script and 4 cleans up. Without a
// script, 2 leads straight to 4. The fixture enters the state with the timer at 0, and each test
// then plants its own timer, fade level or script before the first frame.
constexpr addr_t kEnemyA = 0x801BD000, kEnemyB = 0x801BD800;

class EndDemoBattleTest : public ClosingStateTest {
 protected:
  void SetUp() override {
    ClosingStateTest::SetUp();
    player = add_player();
    // The higher slot is filled first, so a clean-up that followed the order of planting instead
    // of the slots would delete kEnemyB before kEnemyA and fail the slot order test.
    battle().enemy_actors(7) = kEnemyB;
    battle().enemy_actors(2) = kEnemyA;
    status.demo_scene() = 4;
    data::btl_demo_end_timer(rdram) = 0;
    enter(35);
  }
  BattleActor player{nullptr, 0};
};

TEST_F(EndDemoBattleTest, ADemoPlaysOutItsTimeThenFadesAndRunsThePostBattleScript) {
  const BattleActor partner = add_partner();
  guest::store<uint32_t>(rdram, kStage + 0x10, script_at(kPostBattle));
  data::btl_demo_end_timer(rdram) = 3;
  // With this flag the clean-up is expected to call status_bar_resume; the slot order test leaves
  // the flag unset and expects no such call.
  battle().flags2() = BattleRecord::kSpecialMode;
  // A leftover fade: the first frame must set it back to 0, or the demo would play out its
  // remaining time partly darkened.
  data::btl_fade_amount(rdram) = 40;
  std::vector<int32_t> substates;
  std::vector<int32_t> fades;
  for (int i = 0; i < 11; ++i) {
    frame();
    substates.push_back(data::battle_substate(rdram));
    fades.push_back(data::btl_fade_amount(rdram));
  }
  // A time of 3 holds sub-state 0 for three frames, and the fourth moves on without fading yet.
  // From the fifth the fade grows by 50 a frame, 50 to 250, and the next step stops at 255 instead
  // of 300. The full fade is noticed one frame later, which gives sub-state 2.
  EXPECT_EQ(substates, (std::vector<int32_t>{0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 2}));
  EXPECT_EQ(fades, (std::vector<int32_t>{0, 0, 0, 0, 50, 100, 150, 200, 250, 255, 255}));
  EXPECT_EQ(data::btl_demo_end_timer(rdram), 0);
  EXPECT_TRUE(recorded().empty());
  frame();
  EXPECT_EQ(where(), std::make_pair(35, 3));
  EXPECT_EQ(battle().flags1() & BattleRecord::kActorsLive, 0u);
  EXPECT_EQ(ScriptInstance(rdram, battle().running_script()).scriptId(), battle().running_script_id());
  EXPECT_EQ(take_seen(), (std::vector<Seen>{{kPostBattle, -1, 0}}));
  frames(3);
  EXPECT_EQ(where(), std::make_pair(35, 3));
  // The wait lasts until the script is let go. The first frame after that still ends in sub-state
  // 3, and the second does the whole clean-up and leaves the state.
  release(kPostBattle);
  frame();
  EXPECT_EQ(where(), std::make_pair(35, 3));
  frame();
  EXPECT_EQ(where(), std::make_pair(0, 0));
  // The three btl_delete_actor calls are for the two enemies and the partner; the player has a
  // delete routine of its own, called after them.
  EXPECT_EQ(take_calls(), (std::vector<addr_t>{call::btl_delete_actor.address, call::btl_delete_actor.address,
                                               call::btl_delete_actor.address, call::btl_delete_player_actor.address,
                                               call::purge_battle_effects.address, call::windows_select_group.address,
                                               call::status_bar_resume.address, call::switch_game_mode.address}));
  EXPECT_EQ(data::battle_state_drawn(rdram), 0);
  EXPECT_EQ(status.demo_scene(), 4) << "a demo that ran out leaves the scene alone";
  EXPECT_EQ(live_scripts(), 0);
  (void)partner;
}

TEST_F(EndDemoBattleTest, TheCleanUpDeletesInSlotOrderAndSwitchesToTheFieldMode) {
  // Entering at sub-state 4 runs the clean-up alone, with no timer, fade or script before it.
  enter(35, 4);
  frame();
  const std::vector<battle_testing::Recorded> deleted = calls_to(call::btl_delete_actor.address);
  ASSERT_EQ(deleted.size(), 2u);
  EXPECT_EQ(static_cast<addr_t>(deleted[0].arg(0)), kEnemyA);
  EXPECT_EQ(static_cast<addr_t>(deleted[1].arg(0)), kEnemyB);
  const auto player_deleted = calls_to(call::btl_delete_player_actor.address);
  ASSERT_EQ(player_deleted.size(), 1u);
  EXPECT_EQ(static_cast<addr_t>(player_deleted[0].arg(0)), player.address());
  const auto group = calls_to(call::windows_select_group.address);
  ASSERT_EQ(group.size(), 1u);
  EXPECT_EQ(group[0].arg(0), 0);
  const auto mode = calls_to(call::switch_game_mode.address);
  ASSERT_EQ(mode.size(), 1u);
  EXPECT_EQ(mode[0].arg(0), 9);
  EXPECT_TRUE(calls_to(call::status_bar_resume.address).empty());
}

// A demo cut short waits for the exit fade, and the scene byte records it; without a
// post-battle script the clean-up follows on the next frame.
TEST_F(EndDemoBattleTest, AnExitFadeIsWaitedForAndMarksTheScene) {
  data::demo_battle_fade_level(rdram) = 120;
  data::btl_demo_end_timer(rdram) = 50;
  frame();
  EXPECT_EQ(where(), std::make_pair(35, 1)) << "the demo's own time no longer counts";
  EXPECT_EQ(data::btl_demo_end_timer(rdram), 50);
  frames(4);
  EXPECT_EQ(where(), std::make_pair(35, 1));
  EXPECT_EQ(data::btl_fade_amount(rdram), 0);
  // Only a full level ends the wait: at 120 four more frames change nothing, and btl_fade_amount
  // stays 0 because the demo's own fade does not run beside the exit fade.
  data::demo_battle_fade_level(rdram) = 255;
  frame();
  EXPECT_EQ(where(), std::make_pair(35, 2));
  frame();
  EXPECT_EQ(where(), std::make_pair(35, 4));
  // The demo's own fade amount is now full as well, although it never grew step by step here.
  EXPECT_EQ(data::btl_fade_amount(rdram), 255);
  EXPECT_TRUE(world().seen.empty());
  frame();
  EXPECT_EQ(where(), std::make_pair(0, 0));
  EXPECT_EQ(status.demo_scene(), 18);
}

TEST_F(EndDemoBattleTest, ADemoWithoutTimeFadesOutAtOnce) {
  data::btl_demo_end_timer(rdram) = 0;  // its script never set the time
  // A time of 0 leaves sub-state 0 in the very first frame, where a time of 3 takes four.
  frame();
  EXPECT_EQ(where(), std::make_pair(35, 1));
  frame();
  EXPECT_EQ(data::btl_fade_amount(rdram), 50);
}

TEST_F(EndDemoBattleTest, TheDrawKeepsTheFadeUnlessTheExitFadeRuns) {
  data::btl_fade_amount(rdram) = 150;
  call::btl_state_draw_end_demo_battle(rdram);
  const std::vector<battle_testing::Recorded> calls = recorded();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].address, call::screen_overlay_set_rgb.address);
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(calls[0].arg(i), 0);
  EXPECT_EQ(calls[1].address, call::screen_overlay_set_front.address);
  EXPECT_EQ(calls[1].arg(0), 0);
  // Empties the record, so that the last check sees only what the second draw calls.
  take_calls();
  data::demo_battle_fade_level(rdram) = 30;
  call::btl_state_draw_end_demo_battle(rdram);
  EXPECT_TRUE(recorded().empty());
}

}  // namespace
}  // namespace battle_state_end_demo_battle_test
}  // namespace game
