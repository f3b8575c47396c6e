// The A-and-B meter commands over frames of button words: the fill against a model of
// its drain and gain (and the fixed rules without strength), a pair counted once from
// the two newest pressed words, the full rule above 10000, the rating at half the good
// mark, the slide after its delay, the linger's drain and the commands' sounds.

#include <algorithm>

#include "command_fixture.h"

namespace game::battle_testing {
namespace button_pair_meter_test {
namespace {

constexpr uint32_t kA = kCommandButtonA, kB = 0x4000;
// One drain for each fifth of the meter, and a sixth that is reached only at 100 percent.
constexpr int32_t kDrains[6] = {20, 30, 40, 50, 60, 70};
// The table's gain entry by difficulty. Difficulty 0 gives 0, so pairs add nothing there and the
// command fails on an empty meter.
constexpr int32_t kEntries[8] = {0, 10, 20, 40, 60, 80, 100, 120};

// What differs between the two commands under test. The factor is what one pair adds at strength
// 100 and entry 100; sound tells whether the command plays the looping meter sound.
struct PairKind {
  CommandOverlay overlay;
  addr_t table, drain, init, start;
  int32_t factor;
  bool sound;
};
const PairKind kMega{kMegaShockOverlay, 0x802943C0, 0x802A9930, call::action_command_mega_shock_init.address,
                     call::action_command_mega_shock_start.address, 780, true};
const PairKind kHurricane{kHurricaneOverlay, 0x80294420, 0x802A98E0, call::action_command_hurricane_init.address,
                          call::action_command_hurricane_start.address, 650, false};

class ButtonPairMeterTest : public CommandTest {
 protected:
  // Leaves the command started, without running a frame of it. The overlay is loaded first because
  // the drain table lies inside its address range.
  void begin(const PairKind& k, int prepare, int time, int difficulty, int strength, int good = 60) {
    load_command(k.overlay);
    write_table(k.table, {kEntries[0], kEntries[1], kEntries[2], kEntries[3], kEntries[4], kEntries[5], kEntries[6],
                          kEntries[7]});
    for (uint32_t i = 0; i < 6; ++i)  // the high halves are not part of the drain
      guest::store<uint32_t>(rdram, k.drain + 4 * i, 0x7FFF0000u | static_cast<uint32_t>(kDrains[i]));
    clear(battle_record.address, BattleRecord::kSize);
    // Must follow the clear, which also wipes the mode; with mode 0 the init would create nothing.
    battle().action_command_mode() = 1;
    clear(player_stats.address, PlayerStatsRecord::kSize);
    state().threshold_count() = 2;
    state().meter_thresholds(1) = static_cast<int16_t>(good);
    state().meter_thresholds(2) = 100;
    run_native(k.init);
    run_native(k.start, prepare, time, difficulty, strength);
  }
};

TEST_F(ButtonPairMeterTest, TheFillFollowsTheDrainAndTheCountedPairs) {
  const struct {
    const PairKind* kind;
    int strength, difficulty, time, every;
  } cases[] = {
      {&kMega, 100, 4, 40, 1}, {&kMega, 40, 7, 60, 2}, {&kMega, 0, 7, 30, 1},  {&kHurricane, 100, 7, 40, 1},
      {&kHurricane, 70, 3, 40, 3}, {&kHurricane, 0, 2, 20, 2}, {&kMega, 100, 0, 20, 1}, {&kMega, 150, 7, 30, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "factor " << c.kind->factor << " strength " << c.strength << " difficulty "
                                      << c.difficulty << " every " << c.every);
    begin(*c.kind, 1, c.time, c.difficulty, c.strength);
    recorded().clear();
    // With a prepare time of 1 this frame only counts down, so the loop's first frame is the first
    // input frame.
    frame(0);  // the prepare frame
    int fill = 0;
    bool full = false;
    // The phase lasts one frame more than its time, hence the <=.
    for (int f = 0; f <= c.time; ++f) {
      const bool pair = f % c.every == 0;
      frame(pair ? kA | kB : 0, pair ? kA | kB : 0);
      // The drain comes before the gain and is chosen by the fill of the frame before.
      if (!full)
        fill = std::max(fill - (c.strength == 0 ? 10 : kDrains[fill / 100 / 20]), 0);
      // The divisions must round in this order to match: factor 780, strength 40 and entry 120
      // give 312, then 37440 / 100 = 374.
      if (pair)
        fill = c.strength == 0 ? std::min(fill + 100, 500)
                               : fill + (c.kind->factor * c.strength) / 100 * kEntries[c.difficulty] / 100;
      if (fill > 10000) {
        fill = 10000;
        full = true;
      }
      ASSERT_EQ(state().meter_fill(), fill) << f;
      ASSERT_EQ(level(), fill / 100) << f;
    }
    const int want = c.strength == 0 || fill == 0 ? -1 : fill / 100;
    EXPECT_EQ(state().command_state(), kCommandLinger);
    EXPECT_EQ(battle().action_result(), want);
    // The good mark is 60, so above 30 is good. Without strength the fill stops at 500, 5 percent,
    // which rates -4.
    EXPECT_EQ(rating(), fill / 100 > 30 ? 1 : -4);
    EXPECT_EQ(successes(), want == 100 ? 1 : 0);
    EXPECT_EQ(calls_to(call::sound_start_ex.address).size(), c.kind->sound ? 1u : 0u);
    EXPECT_EQ(calls_to(call::sound_halt.address).size(), c.kind->sound ? 1u : 0u);
  }
}

TEST_F(ButtonPairMeterTest, APairCountsOnceFromTheTwoNewestPressedWords) {
  // Strength 100, entry 100: a pair adds 780; each frame first drains 20 (the first fifth).
  const struct {
    const char* name;
    std::vector<uint32_t> pressed;
    std::vector<bool> counts;  // on which frames a pair is counted
  } cases[] = {
      {"A then B", {kA, kB, 0, 0}, {false, true, false, false}},
      {"B then A", {kB, kA, 0, 0}, {false, true, false, false}},
      {"two frames apart", {kA, 0, kB, 0}, {false, false, false, false}},
      {"together", {kA | kB, 0, 0, 0}, {true, false, false, false}},
      {"together twice running", {kA | kB, kA | kB, 0, 0}, {true, true, false, false}},
      {"A, then B with A", {kA, kA | kB, kB, 0}, {false, true, false, false}},
      {"A alone", {kA, kA, kA, kA}, {false, false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Difficulty 6 picks the entry 100, and with no prepare time the first frame is already input.
    begin(kMega, 0, 30, 6, 100);
    int fill = 0;
    for (size_t f = 0; f < c.pressed.size(); ++f) {
      frame(c.pressed[f], c.pressed[f]);
      // The highest fill here is 780 - 20 + 780 = 1540, still under 2000, so the drain stays at 20
      // throughout.
      fill = std::max(fill - 20, 0) + (c.counts[f] ? 780 : 0);
      EXPECT_EQ(state().meter_fill(), fill) << f;
    }
  }
}

TEST_F(ButtonPairMeterTest, OnlyAFillAbove10000IsFull) {
  begin(kMega, 0, 30, 6, 100);
  frame(0);
  state().meter_fill() = 9220 + 60;  // the fifth fifth drains 60, then a pair adds 780: 10000
  frame(kA | kB, kA | kB);
  EXPECT_EQ(state().meter_fill(), 10000);
  EXPECT_EQ(state().meter_full(), 0);
  frame(0);
  // At exactly 10000 the band is 100 / 20 = 5, so the sixth drain, 70, applies.
  EXPECT_EQ(state().meter_fill(), 10000 - 70);
  frame(kA | kB, kA | kB);  // 9930 - 60 + 780: full
  EXPECT_EQ(state().meter_fill(), 10000);
  EXPECT_EQ(state().meter_full(), 1);
  // No slide has run, so the HUD is still at its start x of -48 and the full mark sits 50 to its
  // right.
  EXPECT_EQ(hud(4).x, -48 + 50);
  EXPECT_EQ(hud(4).flags & kCommandElementHidden, 0u);
  frame(0);
  EXPECT_EQ(state().meter_fill(), 10000);  // no more drain
}

TEST_F(ButtonPairMeterTest, TheRatingIsGoodAboveHalfTheGoodMark) {
  // Good mark 80: half of it is 40. The fill is set so that the frame's drain lands on
  // the percent exactly on the phase's last frame.
  for (const auto& [percent, want] : {std::pair{41, 1}, {40, -4}, {100, 1}, {1, -4}}) {
    SCOPED_TRACE(percent);
    // A time of 1 gives two input frames: the first passes with an empty meter, the second
    // decides.
    begin(kHurricane, 0, 1, 6, 100, 80);
    frame(0);  // the phase begins with an empty meter
    // For 41 percent: 4100 + 40 = 4140, which is in band 2, drains 40 and ends on 4100. For 100
    // the fill starts at 10070 and drains to 10000, so it never counts as full.
    state().meter_fill() = static_cast<int16_t>(percent * 100 + kDrains[std::min(percent / 20, 5)]);
    frame(0);
    EXPECT_EQ(battle().action_result(), percent);
    EXPECT_EQ(rating(), want);
  }
}

// Only init is run, not start, so the command stays in its show and slide-in states.
TEST_F(ButtonPairMeterTest, TheHudWaitsItsDelayThenSlidesWithBothPrompts) {
  load_command(kMega.overlay);
  state().show_hud() = 1;
  run_native(kMega.init);
  EXPECT_EQ(state().slide_delay(), 30);
  // Four elements in slots 0, 1, 2 and 4; slot 3 is not among them.
  ASSERT_EQ(model_hud().elements.size(), 4u);
  EXPECT_EQ(hud(0).script, 0x80108B28u);
  EXPECT_EQ(hud(1).script, 0x80108AFCu);
  EXPECT_EQ(hud(2).script, 0x8029231Cu);
  EXPECT_EQ(hud(4).script, 0x80292974u);
  for (const int k : {0, 1, 2, 4})
    EXPECT_EQ(hud(k).opacity, 0) << k;
  frame(0);  // shown: opacity and unhidden
  for (const int k : {0, 1, 2})
    EXPECT_EQ(hud(k).flags & kCommandElementHidden, 0u) << k;
  // The full mark stays hidden until the meter fills.
  EXPECT_NE(hud(4).flags & kCommandElementHidden, 0u);
  // These 30 frames only use up the delay; the next one moves the HUD by 20, from -48 to -28.
  for (int f = 0; f < 30; ++f)
    frame(0);
  EXPECT_EQ(state().hud_x(), -48);
  frame(0);
  EXPECT_EQ(state().hud_x(), -28);
  EXPECT_EQ(hud(0).x, -28 - 17);
  EXPECT_EQ(hud(2).x, -28 + 23);
  EXPECT_EQ(hud(1).x, -28);
  EXPECT_EQ(hud(1).y, 108);
}

TEST_F(ButtonPairMeterTest, WithoutStrengthTheMeterFallsDuringTheLinger) {
  begin(kMega, 0, 6, 6, 0);
  // Seven input frames for a time of 6. The fill goes 100, 190, 280, 370, 460, then stops at the
  // cap of 500 for the last two.
  for (int f = 0; f <= 6; ++f)
    frame(kA | kB, kA | kB);
  EXPECT_EQ(state().meter_fill(), 500);
  EXPECT_EQ(battle().action_result(), -1);
  // The linger takes 100 a frame and holds at 0; the sixth frame also ends the command.
  for (const int want : {400, 300, 200, 100, 0, 0}) {
    frame(0);
    EXPECT_EQ(state().meter_fill(), want);
  }
  EXPECT_EQ(state().command_id(), 0);
}

// Sets the mode by hand instead of using begin, which would turn it on. The old result of 3 must
// still be cleared to 0, although no element or command id is set.
TEST_F(ButtonPairMeterTest, ModeZeroCreatesNothing) {
  load_command(kHurricane.overlay);
  battle().action_command_mode() = 0;
  battle().action_result() = 3;
  run_native(kHurricane.init);
  run_native(kHurricane.start, 0, 10, 0, 50);
  EXPECT_EQ(battle().action_result(), 0);
  EXPECT_TRUE(model_hud().elements.empty());
  EXPECT_EQ(state().command_id(), 0);
}

}  // namespace
}  // namespace button_pair_meter_test
}  // namespace game::battle_testing
