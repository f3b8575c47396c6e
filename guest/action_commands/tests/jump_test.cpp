// The jump command over frames of button words: the window against a model of its
// timeline (early presses, the window's frames, the linger and the free), auto-success,
// scripted mode, the slide-in, the prompt's change, the draw and the free.

#include <optional>

#include "command_fixture.h"
#include "data/action_commands.h"

namespace game::battle_testing {
namespace jump_test {
namespace {

namespace op = testing::op;
// Indexed by difficulty. The cases below use difficulties 0, 1, 2 and 5, whose windows differ from
// their index, so a command that took the difficulty itself as the window would fail.
constexpr int32_t kWindows[8] = {3, 0, 5, 2, 4, 6, 1, 7};

// What the command must end with, worked out from the timeline alone: frames after
// start count from 1; T opens the window (its press is still early), T + 1 to T + w
// succeed, the sixth frame after the window frees the command.
struct JumpOutcome {
  // The result is 1 for a success and -1 otherwise. The rating also tells an early press (-1) from
  // a late or absent one (0).
  int8_t result, rating;
  int free_frame;
};
// Duration 20 with window 3 gives open = 18: a press up to 18 is early, 19 to 21 succeed, 22 is
// too late, and the command is gone on frame 18 + 3 + 6 = 27, whatever was pressed.
JumpOutcome jump_model(int duration, int window, std::optional<int> press, bool automatic) {
  // A window longer than the duration would open before the first frame, so it is held at frame 1.
  // Duration 2 with window 5 gives -2, taken as 1; a press on frame 1 is then early and 2 to 6
  // succeed.
  const int open = std::max(1, duration - window + 1);
  // Automatic success overrides the press, so a case that presses on frame 5 of 20 must still end
  // as a success and not as early.
  const bool early = !automatic && press && *press <= open;
  const bool success = automatic || (press && !early && *press > open && *press <= open + window);
  return {static_cast<int8_t>(success ? 1 : -1), static_cast<int8_t>(success ? 1 : early ? -1 : 0), open + window + 6};
}

class JumpCommandTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    load_command(kJumpOverlay);
    write_table(data::kJumpWindows, {kWindows[0], kWindows[1], kWindows[2], kWindows[3], kWindows[4], kWindows[5],
                                     kWindows[6], kWindows[7]});
    state().show_hud() = 1;
  }
  // The overlays put their init at one shared address, so this starts the jump command only
  // because SetUp has loaded the jump overlay.
  void init() { run_native(call::action_command_jump_init.address); }
  void start(int32_t duration, int32_t difficulty) {
    run_native(call::action_command_jump_start.address, duration, difficulty);
  }
};

TEST_F(JumpCommandTest, TheWindowFollowsTheTimeline) {
  // The presses sit on both edges of each window. Difficulty 1 has window 0: it opens on frame 21
  // and closes there, so a press on 21 is still early and no press can succeed.
  const struct {
    int duration, difficulty;
    std::optional<int> press;
    bool automatic;
  } cases[] = {
      {20, 0, std::nullopt, false},
      {20, 0, 18, false},
      {20, 0, 19, false},
      {20, 0, 21, false},
      {20, 0, 22, false},
      {20, 0, 16, false},
      {20, 0, 1, false},
      {20, 1, 21, false},
      {20, 1, 20, false},
      {2, 2, 1, false},
      {2, 2, 2, false},
      {2, 2, 6, false},
      {30, 5, 25, false},
      {30, 5, 31, false},
      {20, 0, std::nullopt, true},
      {20, 0, 5, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "duration " << c.duration << " difficulty " << c.difficulty << " press "
                                      << c.press.value_or(0) << " auto " << c.automatic);
    // Each case starts from an empty record, so no result or flag of the case before can pass for
    // its own. The mode lies in that record and has to be set after the clear.
    clear(battle_record.address, BattleRecord::kSize);
    battle().action_command_mode() = 1;
    clear(player_stats.address, PlayerStatsRecord::kSize);
    stand_ins().active_abilities.clear();
    if (c.automatic)
      stand_ins().active_abilities.insert(kAbilityPerfectCommands);
    init();
    start(c.duration, c.difficulty);
    const int window = kWindows[c.difficulty];
    const JumpOutcome want = jump_model(c.duration, window, c.press, c.automatic);
    bool flagged = false;
    for (int f = 1; f <= want.free_frame; ++f) {
      // An empty press never equals a frame number, so those cases run without any button.
      const bool pressing = c.press == f;
      frame(pressing ? kCommandButtonA : 0, pressing ? kCommandButtonA : 0);
      if (f < want.free_frame) {
        ASSERT_EQ(state().command_id(), 1) << "frame " << f;
        // Overwritten on each frame before the free, so what is checked after the loop is the flag
        // as it stood on the command's last live frame.
        flagged = (battle().flags1() & kBattleActionCommandSucceeded) != 0;
      }
    }
    EXPECT_EQ(state().command_id(), 0);
    EXPECT_EQ(battle().action_result(), want.result);
    EXPECT_EQ(rating(), want.rating);
    EXPECT_EQ(flagged, want.result == 1);
    // An automatic success sets the result, the rating and the flag like a real one, but it counts
    // neither as a success nor as an attempt. Without it every case is one attempt, even if
    // nothing is pressed.
    EXPECT_EQ(successes(), want.result == 1 && !c.automatic ? 1 : 0);
    EXPECT_EQ(player_stats(rdram).stat_counters(kActionCommandAttempts), c.automatic ? 0 : 1);
    EXPECT_FALSE(hud(0).live);
    EXPECT_FALSE(hud(1).live);
  }
}

TEST_F(JumpCommandTest, ThePromptChangesFromTwoFramesBeforeTheWindow) {
  init();
  start(20, 0);  // window 3: T = 18, the prompt changes from frame 16 on
  for (int f = 1; f <= 20; ++f) {
    frame(0);
    // The script is set again on frames 16, 17 and 18, making 1, 2 and then 3 changes. From frame
    // 19 on the count has to stay at 3.
    const size_t want = f < 16 ? 0 : f <= 18 ? static_cast<size_t>(f - 15) : 3;
    ASSERT_EQ(hud(0).scripts.size(), want) << f;
  }
  EXPECT_EQ(hud(0).script, data::kCommandPressScript);
}

TEST_F(JumpCommandTest, InitCreatesHiddenElementsAndTheSlideBringsThemIn) {
  init();
  EXPECT_EQ(state().command_id(), 1);
  EXPECT_EQ(state().command_state(), kCommandShow);
  EXPECT_EQ(battle().action_success_threshold(), 1);
  EXPECT_EQ(battle().action_command_table(), data::kJumpWindows);
  ASSERT_EQ(model_hud().elements.size(), 2u);
  EXPECT_EQ(hud(0).script, data::kCommandPromptScript);
  EXPECT_EQ(hud(1).script, data::kJumpAutoMarkScript);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(hud(k).flags, 0x82u);
    EXPECT_EQ(hud(k).x, -48);
    EXPECT_EQ(hud(k).y, 80);
    EXPECT_EQ(hud(k).opacity, 255);
  }
  // The first update only moves the command from show to slide-in; the position starts to change
  // on the next one.
  frame(0);
  EXPECT_EQ(state().command_state(), kCommandSlideIn);
  // The slide adds 20 a frame from -48 and stops at 50: the fifth step would give 52 and is cut to
  // 50, and the sixth stays there.
  for (const int x : {-28, -8, 12, 32, 50, 50}) {
    frame(0);
    EXPECT_EQ(state().hud_x(), x);
    EXPECT_EQ(hud(0).x, x);
    EXPECT_EQ(hud(0).flags & kCommandElementHidden, 0u);
    EXPECT_NE(hud(1).flags & kCommandElementHidden, 0u);  // the auto-success mark only with auto-success
  }
}

TEST_F(JumpCommandTest, AStartBeforeTheFirstUpdatePlacesThePromptItself) {
  init();
  start(10, 0);
  EXPECT_EQ(hud(0).x, 50);
  EXPECT_EQ(hud(0).flags & kCommandElementHidden, 0u);
  // No frame has run yet, so it is the start that puts the element at its final x of 50 and clears
  // its hidden flag.
  EXPECT_EQ(state().command_state(), kCommandPrepare);  // the show and the slide are skipped
  frame(0);
  EXPECT_EQ(state().hud_x(), 50);
}

TEST_F(JumpCommandTest, WithoutTheHudNothingShowsYetTheOutcomeIsWritten) {
  stand_ins().active_abilities.insert(kAbilityAssistedCommands);  // hides the HUD; the roll fails
  stand_in(call::random_number.address, [](uint8_t*, recomp_context* ctx) { ctx->r2 = 50; });
  init();
  start(10, 0);
  // Duration 10 and window 3 open the window on frame 8, so frame 9 is the first press that
  // succeeds.
  for (int f = 1; f <= 9; ++f)
    frame(f == 9 ? kCommandButtonA : 0, f == 9 ? kCommandButtonA : 0);
  EXPECT_EQ(battle().action_result(), 1);
  EXPECT_NE(hud(0).flags & kCommandElementHidden, 0u);
  // The elements are still passed to the draw on these frames, but each time as not visible.
  for (const auto& [id, visible] : model_hud().drawn)
    EXPECT_FALSE(visible) << id;
}

TEST_F(JumpCommandTest, AfterASuccessThePromptIsHiddenFromTheNextFrame) {
  init();
  start(10, 0);  // T = 8
  for (int f = 1; f <= 9; ++f)
    frame(f == 9 ? kCommandButtonA : 0, f == 9 ? kCommandButtonA : 0);
  EXPECT_EQ(battle().action_result(), 1);
  EXPECT_EQ(hud(0).flags & kCommandElementHidden, 0u);
  frame(0);
  EXPECT_NE(hud(0).flags & kCommandElementHidden, 0u);
  EXPECT_EQ(state().command_state(), kCommandInput);  // the window runs to its end
}

TEST_F(JumpCommandTest, ModeZeroCreatesNothingAndLeavesTheResultZero) {
  battle().action_command_mode() = 0;
  // The 5 is a marker, written again before the start, so that the init and the start must each
  // set the result to 0 by themselves.
  battle().action_result() = 5;
  init();
  EXPECT_EQ(battle().action_result(), 0);
  battle().action_result() = 5;
  start(10, 0);
  EXPECT_EQ(battle().action_result(), 0);
  EXPECT_TRUE(model_hud().elements.empty());
  EXPECT_EQ(state().command_id(), 0);
  EXPECT_EQ(state().command_state(), 0);
  EXPECT_TRUE(calls_to(call::btl_message_popup_set_time.address).empty());
}

TEST_F(JumpCommandTest, ScriptedModeKeepsThePopupAndNeverEndsByItself) {
  battle().action_command_mode() = 2;
  init();
  start(10, 0);  // T = 8, window 3
  // In the normal mode this command would be gone on frame 8 + 3 + 6 = 17, so 60 frames show that
  // it stays.
  for (int f = 1; f <= 60; ++f)
    frame(f == 9 ? kCommandButtonA : 0, f == 9 ? kCommandButtonA : 0);
  EXPECT_EQ(state().command_id(), 1);
  EXPECT_EQ(state().command_state(), kCommandInput);
  EXPECT_EQ(battle().action_result(), 1);
  EXPECT_EQ(successes(), 0);
  int kept = 0;
  for (const Recorded& c : calls_to(call::btl_message_popup_set_time.address))
    kept += c.arg(0) == kCommandPopupKept;
  // A lower bound of one call for each frame, which leaves room for calls made outside the frames.
  EXPECT_GE(kept, 60);

  // In the normal mode the command leaves the popup alone but for start's 10.
  recorded().clear();
  battle().action_command_mode() = 1;
  init();
  start(10, 0);
  // Twenty frames go past the free on frame 17, which is what adds the final 0 to the list.
  for (int f = 1; f <= 20; ++f)
    frame(0);
  std::vector<int32_t> times;
  for (const Recorded& c : calls_to(call::btl_message_popup_set_time.address))
    times.push_back(c.arg(0));
  EXPECT_EQ(times, (std::vector<int32_t>{10, 0}));  // the start's, then the free's
}

TEST_F(JumpCommandTest, TheDrawSkipsTheAutoMarkInADemoBattle) {
  init();
  frame(0);
  // Both elements are drawn in order but not visible, since after one frame the slide has not yet
  // revealed the prompt.
  EXPECT_EQ(model_hud().drawn, (std::vector<std::pair<int32_t, bool>>{{element(0), false}, {element(1), false}}));
  model_hud().drawn.clear();
  game_status(rdram).battle_flags() = kBattleFlagDemo;
  frame(0);
  ASSERT_EQ(model_hud().drawn.size(), 1u);
  EXPECT_EQ(model_hud().drawn[0].first, element(0));
}

}  // namespace
}  // namespace jump_test
}  // namespace game::battle_testing
