// The body-slam command over frames of held words: the release against a model of the
// meter (154 a held frame, full at 10000, late by the difficulty's allowance), the end of
// the phase when the time runs out, the full light and sound, the meter drawn at the
// frame element, and the start's outcome bytes.

#include "command_fixture.h"
#include "data/action_commands.h"

namespace game::battle_testing {
namespace body_slam_test {
namespace {

constexpr int32_t kAllowances[8] = {0, 1, 2, 3, 4, 5, 6, 9};
constexpr int32_t kFullSound = 0x234;

// Success for a release after `held` held frames with allowance w, from the meter's
// arithmetic: full at 10000, late from 10309 + 154 w on.
bool body_slam_model(int held, int w) {
  const int count = 154 * held;
  return count >= 10000 && count < 10309 + 154 * w;
}

class BodySlamCommandTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    load_command(kBodySlamOverlay);
    write_table(data::kBodySlamLateness, {kAllowances[0], kAllowances[1], kAllowances[2], kAllowances[3],
                                          kAllowances[4], kAllowances[5], kAllowances[6], kAllowances[7]});
    state().threshold_count() = 2;
    state().meter_thresholds(1) = 0x140;  // its low byte, 0x40, is the start's threshold
    state().meter_thresholds(2) = 100;
  }
  void init() { run_native(call::action_command_body_slam_init.address); }
  void start(int32_t prepare, int32_t longest, int32_t difficulty) {
    run_native(call::action_command_body_slam_start.address, prepare, longest, difficulty, 0);
  }

  // Holds A for `held` frames from the first input frame on, then lets go; runs until
  // the command is gone; answers the frames run.
  int hold_then_release(int prepare, int held) {
    int f = 0;
    while (state().command_id() != 0 && f < 400) {
      ++f;
      const int input_frame = f - prepare;  // 1 on the first frame of the phase
      frame(input_frame >= 1 && input_frame <= held ? kCommandButtonA : 0);
    }
    return f;
  }
};

TEST_F(BodySlamCommandTest, TheReleaseMustFollowTheFullMeterWithinTheAllowance) {
  const struct {
    int held, difficulty;
  } cases[] = {{0, 0},  {10, 0}, {64, 0}, {65, 0}, {66, 0}, {67, 0}, {67, 1},
               {68, 1}, {69, 2}, {70, 2}, {75, 7}, {76, 7}, {65, 7}, {64, 7}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "held " << c.held << " difficulty " << c.difficulty);
    clear(battle_record.address, BattleRecord::kSize);
    battle().action_command_mode() = 1;
    clear(player_stats.address, PlayerStatsRecord::kSize);
    init();
    start(3, 200, c.difficulty);
    const int frames_run = hold_then_release(3, c.held);
    const bool want = body_slam_model(c.held, kAllowances[c.difficulty]);
    EXPECT_EQ(battle().action_result(), want ? 1 : -1);
    EXPECT_EQ(rating(), 0);
    EXPECT_EQ(successes(), want ? 1 : 0);
    // The release ends the phase in its own frame: three prepare frames, the held ones,
    // the release, five of linger and the free.
    EXPECT_EQ(frames_run, 3 + c.held + 1 + 6);
    EXPECT_EQ(state().marker_value(), 154 * c.held);
    EXPECT_EQ(state().meter_fill(), std::min(154 * c.held, 10000));
    EXPECT_EQ(level(), std::min(154 * c.held, 10000) / 100);
  }
}

TEST_F(BodySlamCommandTest, TheTimeRunningOutDecidesByTheSameTest) {
  for (const auto& [longest, want] : {std::pair{64, 1}, {65, 1}, {63, -1}, {80, -1}}) {
    SCOPED_TRACE(longest);
    clear(battle_record.address, BattleRecord::kSize);
    battle().action_command_mode() = 1;
    init();
    start(0, longest, 1);  // allowance 1: 65 to 67 held frames succeed
    int f = 0;
    while (state().command_state() != kCommandLinger && f < 400) {
      ++f;
      frame(kCommandButtonA);
    }
    EXPECT_EQ(f, longest + 1);  // held through: the phase lasts one frame more than its time
    EXPECT_EQ(battle().action_result(), want);
  }
}

TEST_F(BodySlamCommandTest, TheFullMeterLightsPlaysOnceAndKeepsCounting) {
  init();
  start(0, 200, 7);
  for (int f = 1; f <= 64; ++f) {
    frame(kCommandButtonA);
    ASSERT_EQ(meter_loop().pitch_shift(), 154 * f / 100 * 12) << f;
  }
  EXPECT_EQ(state().meter_full(), 0);
  EXPECT_TRUE(hud(2).scripts.empty());
  EXPECT_TRUE(calls_to(call::sound_start.address).empty());
  frame(kCommandButtonA);  // the 65th: full
  EXPECT_EQ(state().meter_fill(), 10000);
  EXPECT_EQ(state().meter_full(), 1);
  EXPECT_EQ(hud(2).scripts, (std::vector<addr_t>{0x80292788}));
  for (int f = 0; f < 3; ++f)
    frame(kCommandButtonA);
  EXPECT_EQ(state().meter_fill(), 10000);
  EXPECT_EQ(state().marker_value(), 154 * 68);
  EXPECT_EQ(meter_loop().pitch_shift(), 100 * 12);  // the loop's pitch follows the percent
  EXPECT_EQ(hud(2).scripts.size(), 4u);             // set again every full frame
  EXPECT_EQ(hud(0).script, 0x80108B28u);
  const auto sounds = calls_to(call::sound_start.address);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].arg(0), kFullSound);
  // The looping sound, started with the phase.
  const auto started = calls_to(call::sound_start_ex.address);
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(static_cast<uint32_t>(started[0].arg(0)), 0x80000041u);
}

TEST_F(BodySlamCommandTest, InitAndStartSetTheOutcomeBytesAndTheElements) {
  battle().action_result() = 9;
  init();
  EXPECT_EQ(battle().action_success_threshold(), 100);
  EXPECT_EQ(battle().action_command_table(), data::kBodySlamLateness);
  EXPECT_EQ(rating(), 127);
  EXPECT_EQ(battle().action_result(), 0);
  EXPECT_EQ(state().command_id(), 12);
  EXPECT_EQ(state().show_hud(), 1);
  ASSERT_EQ(model_hud().elements.size(), 4u);
  EXPECT_EQ(hud(0).script, 0x80108B28u);
  EXPECT_EQ(hud(1).script, 0x80108AFCu);
  EXPECT_EQ(hud(2).script, 0x8029275Cu);
  EXPECT_EQ(hud(3).script, 0x80292BACu);
  EXPECT_EQ(hud(2).flags, 0x80u);  // the light is visible from the start
  EXPECT_EQ(hud(3).flags, 0x82u);
  for (int f = 0; f < 6; ++f)
    frame(0);
  const int places[4][2] = {{50, 108}, {50, 108}, {91, 102}, {92, 104}};
  EXPECT_EQ(hud(0).x, 50);
  EXPECT_EQ(hud(0).y, 80);
  for (int k = 1; k < 4; ++k) {
    EXPECT_EQ(hud(k).x, places[k][0]) << k;
    EXPECT_EQ(hud(k).y, places[k][1]) << k;
  }
  battle().action_rating() = 3;
  battle().flags1() = kBattleFreeActionCommand | 0x10;
  start(5, 100, 0);
  EXPECT_EQ(rating(), 127);
  EXPECT_EQ(battle().action_success_threshold(), 0x40);
  EXPECT_EQ(battle().flags1(), 0x10u);
  EXPECT_EQ(state().command_state(), kCommandPrepare);
  EXPECT_EQ(player_stats(rdram).stat_counters(kActionCommandAttempts), 1);
}

TEST_F(BodySlamCommandTest, TheMeterIsDrawnAtTheFrameWithThePercentBetweenTheElements) {
  init();
  for (int f = 0; f < 6; ++f)
    frame(0);
  start(0, 200, 0);
  for (int f = 0; f < 10; ++f)
    frame(kCommandButtonA);
  model_hud().drawn.clear();
  recorded().clear();
  frame(kCommandButtonA);
  const auto meter = calls_to(call::draw_meter_standard.address);
  ASSERT_EQ(meter.size(), 1u);
  EXPECT_EQ(meter[0].arg(0), 50);
  EXPECT_EQ(meter[0].arg(1), 108);
  EXPECT_EQ(meter[0].arg(2), 154 * 11 / 100);
  std::vector<int32_t> order;
  for (const auto& [id, visible] : model_hud().drawn)
    order.push_back(id);
  EXPECT_EQ(order, (std::vector<int32_t>{element(0), element(1), element(3), element(2)}));
}

}  // namespace
}  // namespace body_slam_test
}  // namespace game::battle_testing
