// The hammer command over frames of held words: the release against a model of its
// window (early releases free it at once, a release in the window succeeds, holding on
// fails), the stage lights and sounds by hold frame, auto-success, the silent start and
// scripted mode.

#include <optional>

#include "command_fixture.h"
#include "data/action_commands.h"

namespace game::battle_testing {
namespace hammer_test {
namespace {

constexpr int32_t kWindows[8] = {3, 0, 1, 2, 5, 4, 6, 7};
constexpr int32_t kStageSound = 0x233, kFinalSound = 0x234;

// The frame (counted from 1 after start) on which the command is gone, and its outcome,
// from the hold frame t = f - prepare - 1 of the first frame without the stick.
struct HammerOutcome {
  int8_t result, rating;
  int gone_frame;
};
HammerOutcome hammer_model(int prepare, int hold, int window, std::optional<int> release) {
  const int first = prepare + 1;  // the frame of t = 0
  if (release && *release <= hold - window - 3)
    return {-1, -1, first + *release};
  const bool success = release && *release <= hold;
  return {static_cast<int8_t>(success ? 1 : -1), static_cast<int8_t>(success ? 1 : 0), first + hold + 6};
}

// The level shown after hold frame t.
int hammer_level(int hold, int window, int t, int before) {
  const int third = (hold - (window + 2)) / 3;
  if (t == hold - window - 1)
    return 3;
  if (third > 0 && t < 3 * third)
    return t / third;
  return before;
}

class HammerCommandTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    load_command(kHammerOverlay);
    write_table(data::kHammerWindows, {kWindows[0], kWindows[1], kWindows[2], kWindows[3], kWindows[4], kWindows[5],
                                       kWindows[6], kWindows[7]});
    state().show_hud() = 1;
  }
  void init() { run_native(call::action_command_hammer_init.address); }
  void start(int32_t prepare, int32_t hold, int32_t difficulty) {
    run_native(call::action_command_hammer_start.address, prepare, hold, difficulty);
  }
  std::vector<int32_t> sounds() {
    std::vector<int32_t> out;
    for (const Recorded& c : calls_to(call::sound_start.address))
      out.push_back(c.arg(0));
    return out;
  }
};

TEST_F(HammerCommandTest, TheReleaseFollowsItsWindow) {
  const struct {
    int prepare, hold, difficulty;
    std::optional<int> release;
  } cases[] = {
      {4, 30, 0, std::nullopt}, {4, 30, 0, 24}, {4, 30, 0, 25}, {4, 30, 0, 30}, {4, 30, 0, 31}, {4, 30, 0, 0},
      {0, 30, 0, 10},           {0, 12, 4, 4},  {0, 12, 4, 5},  {0, 6, 6, 0},   {7, 40, 1, 37}, {7, 40, 1, 38},
      {7, 40, 7, 30},           {7, 40, 7, 31}, {7, 40, 7, 40},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "prepare " << c.prepare << " hold " << c.hold << " difficulty " << c.difficulty
                                      << " release " << c.release.value_or(-1));
    clear(battle_record.address, BattleRecord::kSize);
    battle().action_command_mode() = 1;
    clear(player_stats.address, PlayerStatsRecord::kSize);
    init();
    start(c.prepare, c.hold, c.difficulty);
    const HammerOutcome want = hammer_model(c.prepare, c.hold, kWindows[c.difficulty], c.release);
    for (int f = 1; f <= want.gone_frame; ++f) {
      const int t = f - c.prepare - 1;
      frame(c.release && t >= *c.release ? 0 : kCommandStickLeft);
      ASSERT_EQ(state().command_id(), f < want.gone_frame ? 2 : 0) << "frame " << f;
    }
    EXPECT_EQ(battle().action_result(), want.result);
    EXPECT_EQ(rating(), want.rating);
    EXPECT_EQ(successes(), want.result == 1 ? 1 : 0);
    for (int k = 0; k < 7; ++k)
      EXPECT_FALSE(hud(k).live) << k;
  }
}

TEST_F(HammerCommandTest, TheStagesLightWithTheirLevelsAndSounds) {
  for (const int difficulty : {0, 4, 6}) {  // windows 3, 5, 6: thirds 8, 7, 4 for a hold of 30
    SCOPED_TRACE(difficulty);
    clear(battle_record.address, BattleRecord::kSize);
    battle().action_command_mode() = 1;
    recorded().clear();
    init();
    start(0, 30, difficulty);
    const int window = kWindows[difficulty], third = (30 - window - 2) / 3;
    int want_level = 0;
    std::vector<int32_t> want_sounds;
    for (int t = 0; t <= 30; ++t) {
      frame(kCommandStickLeft);
      want_level = hammer_level(30, window, t, want_level);
      ASSERT_EQ(level(), want_level) << t;
      if (t == 0 || t == third || t == 2 * third)
        want_sounds.push_back(kStageSound);
      if (t == 30 - window - 1)
        want_sounds.push_back(kFinalSound);
    }
    EXPECT_EQ(sounds(), want_sounds);
    // The lights each changed script in their own stage only; the final light and the
    // stick once, at the final stage.
    EXPECT_EQ(hud(4).scripts.size(), static_cast<size_t>(third));
    EXPECT_EQ(hud(3).scripts.size(), static_cast<size_t>(third));
    EXPECT_EQ(hud(2).scripts.size(), static_cast<size_t>(third));
    EXPECT_EQ(hud(1).scripts, (std::vector<addr_t>{0x80292788}));
    EXPECT_EQ(hud(5).scripts, (std::vector<addr_t>{0x80108FF0}));
  }
}

TEST_F(HammerCommandTest, AShortHoldLightsNothingButTheFinalStage) {
  init();
  start(0, 6, 0);  // window 3: third 0, the final stage at t = 2
  for (int t = 0; t <= 6; ++t)
    frame(kCommandStickLeft);
  EXPECT_TRUE(hud(4).scripts.empty());
  EXPECT_TRUE(hud(3).scripts.empty());
  EXPECT_TRUE(hud(2).scripts.empty());
  EXPECT_EQ(level(), 3);
  EXPECT_EQ(sounds(), (std::vector<int32_t>{kFinalSound}));
}

TEST_F(HammerCommandTest, ANegativePrepareTimeStartsAtOnceWithoutSounds) {
  init();
  start(-5, 20, 0);
  frame(0);  // the hold starts on this frame, with the stick already let go: early
  EXPECT_EQ(state().stick_not_held(), 1);
  EXPECT_EQ(state().command_id(), 0);
  EXPECT_EQ(battle().action_result(), -1);
  EXPECT_EQ(rating(), -1);
  EXPECT_TRUE(sounds().empty());
}

TEST_F(HammerCommandTest, AutoSuccessReleasesByItselfAsTheWindowOpens) {
  stand_ins().active_abilities.insert(kAbilityPerfectCommands);
  // Windows 3, 2, 1 and 0: whatever the window, the success comes on the frame it opens
  // (t = hold - window - 2), the frame before the final stage.
  for (const int difficulty : {0, 3, 2, 1}) {
    SCOPED_TRACE(difficulty);
    clear(battle_record.address, BattleRecord::kSize);
    battle().action_command_mode() = 1;
    init();
    start(0, 30, difficulty);
    const int open_t = 30 - kWindows[difficulty] - 2;
    int success_t = -1;
    for (int t = 0; t < 40 && state().command_id() != 0; ++t) {
      frame(kCommandStickLeft);
      if (success_t < 0 && battle().action_result() == 1)
        success_t = t;
    }
    EXPECT_EQ(success_t, open_t);
    EXPECT_EQ(successes(), 0);  // automatic successes are not counted
  }
}

TEST_F(HammerCommandTest, ScriptedModeNeitherFailsEarlyNorEnds) {
  battle().action_command_mode() = 2;
  init();
  start(0, 20, 0);
  frame(0);  // let go at once: no early failure in scripted mode
  EXPECT_EQ(state().stick_not_held(), 0);
  for (int f = 0; f < 60; ++f)
    frame(0);
  EXPECT_EQ(state().command_id(), 2);
  EXPECT_EQ(state().phase_timer(), 20);
  EXPECT_EQ(battle().action_result(), 1);  // the release is still seen in the window
}

TEST_F(HammerCommandTest, InitLaysOutSevenElementsAndTheSlidePlacesThem) {
  init();
  ASSERT_EQ(model_hud().elements.size(), 7u);
  const addr_t scripts[7] = {0x802922F0, 0x8029275C, 0x802927F0, 0x80292848, 0x802928A0, 0x80108E48, 0x80292A2C};
  const int offsets[7][2] = {{0, 0}, {21, -3}, {5, 1}, {-7, 1}, {-19, 1}, {0, -23}, {50, 0}};
  for (int k = 0; k < 7; ++k) {
    EXPECT_EQ(hud(k).script, scripts[k]) << k;
    EXPECT_EQ(hud(k).key, k == 0 ? 10 : 0) << k;
    EXPECT_EQ(hud(k).opacity, k == 6 ? 255 : 0) << k;
    EXPECT_EQ(hud(k).y, 96) << k;
  }
  for (int f = 0; f < 6; ++f)
    frame(0);
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(hud(k).x, 50 + offsets[k][0]) << k;
    EXPECT_EQ(hud(k).y, 96 + offsets[k][1]) << k;
    EXPECT_EQ(hud(k).flags & kCommandElementHidden, 0u) << k;
    EXPECT_EQ(hud(k).opacity, 255) << k;
  }
  EXPECT_NE(hud(6).flags & kCommandElementHidden, 0u);
  EXPECT_EQ(model_hud().drawn.size(), 6u * 7u);  // all seven drawn every frame
}

}  // namespace
}  // namespace hammer_test
}  // namespace game::battle_testing
