// The held-A meter command over frames of button words: the fill against a model of its
// hold gain, drain and overflow, the prompt's switch near the top, the overflow colour of
// the meter, the outcome and its rating, and the looping sound stopped by the free.

#include <algorithm>

#include "command_fixture.h"
#include "data/action_commands.h"
#include "data/battle_actors.h"

namespace game::battle_testing {
namespace squirt_test {
namespace {

inline constexpr CommandOverlay kSquirtOverlay{15, 0x429D20, 0x7D0};
constexpr int32_t kEntries[8] = {0, 10, 20, 40, 60, 80, 100, 120};
constexpr int32_t kDrainTable[6] = {20, 30, 40, 50, 60, 70};
// Indexed by fifth like the drains, but falling: the fuller the meter, the less a held frame adds.
constexpr int32_t kHoldTable[6] = {300, 250, 200, 150, 100, 50};
constexpr int32_t kGood = 60;
constexpr uint32_t A = kCommandButtonA;

// One input frame, modelled apart from the code.
struct SquirtModel {
  int T;
  int fill = 0;
  bool overflowed = false;
  // A held frame gains and does not drain, unlike the pressed meters, which drain first. With
  // entry 120 an empty meter gains 120 * 300 / 100 = 360.
  void frame(bool held) {
    // Taken before the fill changes, so a frame that crosses into the next fifth still uses the
    // old fifth's amount.
    const int k = fill / 100 / 20;
    if (!overflowed) {
      if (!held)
        fill = std::max(fill - kDrainTable[k], 0);
      else
        fill += T * kHoldTable[k] / 100;
      // Only passing 10000 overflows; landing on it exactly leaves the normal rules in force.
      if (fill > 10000) {
        fill = 10000;
        overflowed = true;
      }
    } else {
      // The button has no effect here. The frame that reaches 0 only clears the flag, and holding
      // counts again from the next one.
      fill -= 250;
      if (fill <= 0) {
        fill = 0;
        overflowed = false;
      }
    }
  }
};

// Answers from the HUD model, taking the element id in r4 and returning its script in r2, so a
// script query agrees with what the model last stored.
void current_script_of_model(uint8_t*, recomp_context* ctx) {
  ctx->r2 = model_element(static_cast<int32_t>(ctx->r4)).script;
}

class SquirtTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // The overlay's row is filled in by hand, with the rom end exclusive: 0x429D20 + 0x7D0 =
    // 0x42A4F0.
    const ActionCommandOverlayEntry row =
        ActionCommandOverlayEntry(rdram, data::kActionCommandOverlayTable).at(kSquirtOverlay.id);
    row.rom_start() = kSquirtOverlay.rom;
    row.rom_end() = kSquirtOverlay.rom + kSquirtOverlay.size;
    row.load_address() = kCommandAddress;
    stand_in(call::hud_element_current_script.address, current_script_of_model);
    stand_in(call::draw_meter_colored_eased_by.address, record_only<call::draw_meter_colored_eased_by.address>);
    state().threshold_count() = 2;
    state().meter_thresholds(1) = kGood;
    state().meter_thresholds(2) = 100;
  }
  void begin(int prepare, int time, int difficulty) {
    load_command(kSquirtOverlay);
    write_table(data::kSquirtTable, {0, 10, 20, 40, 60, 80, 100, 120});
    for (uint32_t i = 0; i < 6; ++i) {
      // The drains carry a 5 in the upper half that the model leaves out, so only the low 16 bits
      // may count. The hold gains are plain words.
      guest::store<int32_t>(rdram, data::kSquirtDrains + 4 * i, (0x5 << 16) | kDrainTable[i]);
      guest::store<int32_t>(rdram, data::kSquirtHoldGains + 4 * i, kHoldTable[i]);
    }
    clear(battle_record.address, BattleRecord::kSize);
    // After the clear, which would reset it, and before init, which makes no HUD when the mode is
    // 0.
    battle().action_command_mode() = 1;
    clear(player_stats.address, PlayerStatsRecord::kSize);
    run_native(call::action_command_squirt_init.address);
    run_native(call::action_command_squirt_start.address, prepare, time, difficulty);
  }
};

// Whether A is held on input frame f, by pattern: 0 throughout, 1 for the first 30
// frames, 2 in blocks of 12 held and 5 up, 3 never.
bool squirt_held(int pattern, int f) {
  switch (pattern) {
    case 0:
      return true;
    case 1:
      return f < 30;
    case 2:
      // The cycle is 17 frames, so the meter alternates between gaining and draining.
      return f % 17 < 12;
    default:
      return false;
  }
}

TEST_F(SquirtTest, TheFillPromptAndOutcomeFollowTheHoldDrainAndOverflowRules) {
  const struct {
    int difficulty, time, pattern;
  } cases[] = {{7, 90, 0}, {6, 60, 0}, {4, 50, 1}, {5, 70, 2}, {7, 45, 2}, {3, 40, 1}, {2, 30, 3}, {1, 40, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "difficulty " << c.difficulty << " pattern " << c.pattern);
    begin(1, c.time, c.difficulty);
    SquirtModel model{kEntries[c.difficulty]};
    frame(0);  // the prepare frame
    int overflow_draws = 0, switches = 0;
    addr_t prompt = data::kCommandPressScript;
    for (int f = 0; f <= c.time; ++f) {
      const bool held = squirt_held(c.pattern, f);
      // The prompt goes by the level before this frame's step: a frame that lifts the fill from 79
      // to 80 percent still shows the press script, and the lit one comes a frame later.
      const int level_before = model.fill / 100;
      // Recorded calls pile up over the case, so the count before and after tells whether this
      // frame drew the coloured meter.
      const size_t colored_before = calls_to(call::draw_meter_colored_eased_by.address).size();
      // A is given only in the held word; the pressed word stays 0 throughout.
      frame(held ? A : 0, 0);
      model.frame(held);
      const addr_t want_prompt = level_before >= 80 ? data::kCommandPromptLitScript : data::kCommandPressScript;
      if (want_prompt != prompt)
        ++switches;
      prompt = want_prompt;
      ASSERT_EQ(state().meter_fill(), model.fill) << "input frame " << f;
      ASSERT_EQ(state().aux_flag(), model.overflowed ? 1 : 0) << f;
      ASSERT_EQ(level(), model.fill / 100) << f;
      ASSERT_EQ(hud(0).script, prompt) << f;
      const bool colored = calls_to(call::draw_meter_colored_eased_by.address).size() > colored_before;
      // Compared with the flag after the step: the overflowing frame is already coloured, and the
      // one that empties the meter no longer is.
      ASSERT_EQ(colored, model.overflowed) << f;
      overflow_draws += colored;
    }
    // The prompt's script is changed once at the phase's start and then only when it differs.
    EXPECT_EQ(hud(0).scripts.size(), 1u + switches);
    const int level_now = model.fill / 100;
    // Only a fill of exactly 0 gives -1; a fill of 1 to 99 gives 0.
    const int want = model.fill == 0 ? -1 : level_now;
    EXPECT_EQ(state().command_state(), kCommandLinger);
    EXPECT_EQ(battle().action_result(), want);
    // Half the good mark is the limit, and it is strict: 30 percent rates -4, 31 rates 1.
    EXPECT_EQ(rating(), level_now > kGood / 2 ? 1 : -4);
    EXPECT_EQ(successes(), want == 100 ? 1 : 0);
    if (overflow_draws > 0) {
      const auto drawn = calls_to(call::draw_meter_colored_eased_by.address);
      EXPECT_EQ(drawn.back().arg(3), 1);
      EXPECT_EQ(drawn.back().arg(4), 1);
    }
    recorded().clear();
  }
}

TEST_F(SquirtTest, AnOverflowEmptiesInFortyFramesIgnoringAThenFillsAgain) {
  begin(0, 120, 7);  // entry 120
  frame(A);
  // In the top fifth a held frame adds 120 * 100 / 100 = 120, so 9990 becomes 10110 and is cut to
  // 10000.
  state().meter_fill() = 9990;
  frame(A);
  EXPECT_EQ(state().meter_fill(), 10000);
  EXPECT_EQ(state().aux_flag(), 1);
  for (int f = 1; f <= 40; ++f) {
    // A is held on every second frame to show that it neither adds nor slows the fall of 250,
    // which takes 10000 / 250 = 40 frames.
    frame(f % 2 == 0 ? A : 0);
    ASSERT_EQ(state().meter_fill(), 10000 - 250 * f) << f;
  }
  EXPECT_EQ(state().aux_flag(), 0);
  frame(A);
  EXPECT_EQ(state().meter_fill(), 120 * 300 / 100);
}

TEST_F(SquirtTest, AHalfPercentMeterReportsZeroAndAnEmptyOneMinusOne) {
  const struct {
    int16_t fill;
    int8_t result;
  } cases[] = {{50 + 20, 0}, {20, -1}, {9520 + 70, 95}};
  // A starts at 70, loses 20 and ends at 50, which is 0 percent but not empty. 20 drains to 0 and
  // gives -1. 9590 loses 60 and ends at 9530, giving 95.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fill);
    // A time of 1 gives two input frames: one to enter the phase, then the one that drains and
    // sets the outcome.
    begin(0, 1, 4);
    frame(0);
    state().meter_fill() = c.fill;
    frame(0);  // the last input frame drains its fifth's amount
    EXPECT_EQ(battle().action_result(), c.result);
  }
}

TEST_F(SquirtTest, InitMakesTwoElementsAndTheFreeStopsTheLoopingSound) {
  load_command(kSquirtOverlay);
  clear(battle_record.address, BattleRecord::kSize);
  battle().action_command_mode() = 1;
  run_native(call::action_command_squirt_init.address);
  EXPECT_EQ(state().command_id(), 15);
  EXPECT_EQ(battle().action_success_threshold(), 5);
  EXPECT_EQ(model_hud().elements.size(), 2u);
  EXPECT_EQ(hud(0).script, data::kCommandPromptScript);
  EXPECT_EQ(hud(0).flags, 0x82u);
  EXPECT_EQ(hud(0).opacity, 0);
  EXPECT_EQ(hud(1).y, 80 + 28);
  frame(0);
  frame(0);  // slides at once
  EXPECT_EQ(hud(0).x, -28);
  // start was never called, yet the free must still halt the sound, exactly once, and release both
  // elements.
  call::action_command_free(rdram);
  const auto halts = calls_to(call::sound_halt.address);
  ASSERT_EQ(halts.size(), 1u);
  // Both sides are cast so that the ids compare by their bits, whatever the sign of the recorded
  // argument.
  EXPECT_EQ(static_cast<uint32_t>(halts[0].arg(0)), static_cast<uint32_t>(kCommandMeterSound));
  EXPECT_FALSE(hud(0).live);
  EXPECT_FALSE(hud(1).live);
}

TEST_F(SquirtTest, WithActionCommandsOffTheResultIsZeroAndNoHudIsMade) {
  load_command(kSquirtOverlay);
  battle().action_command_mode() = 0;
  // A value other than 0 beforehand shows that init itself writes the result. Unlike air_lift,
  // this command makes no elements in this mode.
  battle().action_result() = 7;
  run_native(call::action_command_squirt_init.address);
  EXPECT_EQ(battle().action_result(), 0);
  EXPECT_TRUE(model_hud().elements.empty());
}

}  // namespace
}  // namespace squirt_test
}  // namespace game::battle_testing
