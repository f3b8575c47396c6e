// The A-mashed meters with their own outcomes, over frames of button words: air_lift's
// roll against the best percent, power_shock's target sweeping across the meter, both
// against small models of the meter and the sweep; the fixed rules without strength,
// air_lift with action commands off, and the meter's catch-up once input has begun.

#include <algorithm>

#include "command_fixture.h"

namespace game::battle_testing {
namespace press_meter_test {
namespace {

// Indexed by fill / 100 / 20. The sixth entry serves a fill of exactly 10000, which is not yet
// full and still drains.
constexpr int32_t kDrains[6] = {15, 25, 35, 45, 55, 65};
constexpr int32_t kEntries[8] = {0, 10, 20, 40, 60, 80, 100, 120};
constexpr uint32_t kA = kCommandButtonA;

int32_t next_roll = 0;
// Returns next_roll in r2, so a test must set it before the draw it means to steer: before init
// for power_shock's target, before the last input frame for air_lift's roll.
void stand_in_roll(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::random_number.address);
  ctx->r2 = static_cast<uint64_t>(next_roll);
}

// The meter of an A-mashed command, modelled apart from the code.
struct MeterModel {
  int strength, gain;
  int fill = 0;
  bool full = false;
  // The drain comes before the gain and is chosen by the fill before the press. With a gain of
  // 820, the first press gives 820 and the second 820 - 15 + 820 = 1625.
  void frame(bool press) {
    if (!full)
      fill = std::max(fill - (strength == 0 ? 10 : kDrains[fill / 100 / 20]), 0);
    // Without strength a press adds a flat 100 and stops at 500, five percent, whatever the table
    // entry is.
    if (press)
      fill = strength == 0 ? std::min(fill + 100, 500) : fill + gain;
    // Strictly above: a fill of exactly 10000 does not set full, so it loses 65 on the next frame.
    if (fill > 10000) {
      fill = 10000;
      full = true;
    }
  }
};

class PressMeterTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    stand_in(call::random_number.address, stand_in_roll);
  }
  // Loads the overlay first, then writes its tables and the shared state. init and start are left
  // to the callers because the two commands take strength at different calls.
  void begin(const CommandOverlay& overlay, addr_t table, addr_t drains, int32_t good = 60) {
    load_command(overlay);
    write_table(table, {kEntries[0], kEntries[1], kEntries[2], kEntries[3], kEntries[4], kEntries[5], kEntries[6],
                        kEntries[7]});
    // The upper half of each word is filled with 0x1234 while the models use the plain values, so
    // the fills agree only if the drain is taken from the low 16 bits.
    for (uint32_t i = 0; i < 6; ++i)
      guest::store<uint32_t>(rdram, drains + 4 * i, 0x12340000u | static_cast<uint32_t>(kDrains[i]));
    clear(battle_record.address, BattleRecord::kSize);
    // Has to follow the clear, which would wipe the mode again.
    battle().action_command_mode() = 1;
    clear(player_stats.address, PlayerStatsRecord::kSize);
    state().threshold_count() = 2;
    state().meter_thresholds(1) = static_cast<int16_t>(good);
    state().meter_thresholds(2) = 100;
  }
  // air_lift takes its strength at init and gets 0 as start's last argument; power_shock takes it
  // at start.
  void begin_air_lift(int strength, int time, int difficulty) {
    begin(kAirLiftOverlay, 0x80294340, 0x802A9850);
    run_native(call::action_command_air_lift_init.address, strength);
    run_native(call::action_command_air_lift_start.address, 0, time, difficulty, 0);
  }
  void begin_power_shock(int strength, int time, int difficulty, int32_t target) {
    begin(kPowerShockOverlay, 0x802943A0, 0x802A9AA0, 80);
    // Set ahead of init, which already draws the target.
    next_roll = target;
    run_native(call::action_command_power_shock_init.address);
    run_native(call::action_command_power_shock_start.address, 0, time, difficulty, strength);
  }
};

TEST_F(PressMeterTest, AirLiftRollsAgainstTheBestPercent) {
  const struct {
    int strength, difficulty, presses, time;
    int32_t roll;
  } cases[] = {
      {100, 6, 15, 40, 10}, {100, 6, 15, 40, 200}, {60, 7, 25, 50, 0},  {100, 7, 200, 40, 98},
      {0, 7, 30, 30, 0},    {10, 1, 0, 10, 0},     {100, 5, 20, 80, 30}, {100, 5, 20, 80, 31},
  };
  // Each case is played to the end of its linger, so the next one begins with no command active.
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "strength " << c.strength << " presses " << c.presses << " roll "
                                      << c.roll);
    begin_air_lift(c.strength, c.time, c.difficulty);
    next_roll = c.roll;
    // One division at the end: strength 60 with entry 120 gives 820 * 60 * 120 / 10000 = 590.
    MeterModel model{c.strength, 820 * c.strength * kEntries[c.difficulty] / 10000};
    int best = 0;
    // Runs time + 1 frames, as the frame on which the phase ends still drains and takes a press.
    for (int f = 0; f <= c.time; ++f) {
      const bool press = f < c.presses;
      frame(press ? kA : 0, press ? kA : 0);
      model.frame(press);
      best = std::max(best, model.fill / 100);
      ASSERT_EQ(state().meter_fill(), model.fill) << f;
      // Until the last frame the level must equal the best percent so far, not the current fill.
      if (f < c.time) {
        ASSERT_EQ(level(), best) << f;
      }
    }
    // Without strength the best counts as 0, so even a roll of 0 fails, although the fill has
    // reached 500.
    if (c.strength == 0)
      best = 0;
    // The roll must be strictly below the best: 98 succeeds against 100, while 200 fails against
    // any meter.
    const bool success = c.roll < best;
    EXPECT_EQ(battle().action_result(), success ? 1 : -1);
    EXPECT_EQ(rating(), success ? 1 : -2);
    EXPECT_EQ(successes(), success ? 1 : 0);
    const auto rolls = calls_to(call::random_number.address);
    ASSERT_FALSE(rolls.empty());
    EXPECT_EQ(rolls.back().arg(0), 99);
    // The linger is 20 frames: gone on the 21st.
    for (int f = 0; f < 20; ++f)
      frame(0);
    EXPECT_EQ(state().command_id(), 13);
    frame(0);
    EXPECT_EQ(state().command_id(), 0);
    // Dropped so that the check for a roll can't be met by one from an earlier case.
    recorded().clear();
  }
}

TEST_F(PressMeterTest, AirLiftWithCommandsOffShowsNoPromptAndIgnoresA) {
  begin(kAirLiftOverlay, 0x80294340, 0x802A9850);
  // Overrides the mode set by begin, and must do so before init runs. The command is still set up
  // with its three elements and its id; only the prompt and the input are missing.
  battle().action_command_mode() = 0;
  run_native(call::action_command_air_lift_init.address, 100);
  ASSERT_EQ(model_hud().elements.size(), 3u);
  EXPECT_EQ(state().command_id(), 13);
  run_native(call::action_command_air_lift_start.address, 0, 10, 6, 0);
  for (int f = 0; f < 5; ++f)
    frame(kA, kA);
  EXPECT_EQ(state().meter_fill(), 0);
  for (const auto& [id, visible] : model_hud().drawn)
    EXPECT_NE(id, element(0));
}

TEST_F(PressMeterTest, TheMeterFollowsFasterOnceInputHasBegun) {
  begin(kAirLiftOverlay, 0x80294340, 0x802A9850);
  run_native(call::action_command_air_lift_init.address, 100);
  // One frame before start, two of prepare and one of input make four draws, one for each divisor
  // expected below.
  frame(0);
  run_native(call::action_command_air_lift_start.address, 2, 10, 6, 0);
  frame(0);
  frame(0);  // prepare
  frame(0);  // the input phase begins
  std::vector<int32_t> divisors;
  for (const Recorded& c : calls_to(call::draw_meter_eased_by.address))
    divisors.push_back(c.arg(3));
  EXPECT_EQ(divisors, (std::vector<int32_t>{1, 1, 1, 4}));
}

TEST_F(PressMeterTest, PowerShockTargetSweepsAndTheMeterMustReachIt) {
  const struct {
    int strength, difficulty, presses, time;
    int32_t target;
  } cases[] = {
      {100, 6, 15, 40, 95}, {100, 6, 30, 40, 10}, {100, 4, 10, 30, 50}, {100, 7, 200, 60, 99},
      {0, 7, 30, 30, 0},    {80, 5, 20, 25, 3},   {100, 2, 40, 45, 70},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "strength " << c.strength << " presses " << c.presses << " target "
                                      << c.target);
    begin_power_shock(c.strength, c.time, c.difficulty, c.target);
    // Divides twice, unlike air_lift's gain: strength 80 with entry 80 gives 850 * 80 / 100 = 680,
    // then 680 * 80 / 100 = 544.
    MeterModel model{c.strength, 850 * kEntries[c.difficulty] / 100 * c.strength / 100};
    int target = c.target, direction = 1;
    // A step past an end is cut to the end and turns the direction: 95 goes to 102, is held at
    // 100, and the next step gives 93.
    const auto sweep = [&] {
      target += 7 * direction;
      if (direction > 0 && target > 99) {
        target = 100;
        direction = -1;
      } else if (direction < 0 && target < 1) {
        target = 0;
        direction = 1;
      }
    };
    for (int f = 0; f <= c.time; ++f) {
      const bool press = f < c.presses;
      frame(press ? kA : 0, press ? kA : 0);
      model.frame(press);
      ASSERT_EQ(state().meter_fill(), model.fill) << f;
      if (f < c.time)
        sweep();  // not on the frame the phase ends
      ASSERT_EQ(state().marker_value(), target) << f;
    }
    // The outcome uses the fill at the end, not the best as in air_lift. Without strength it is 0,
    // however much the meter holds.
    const int reached = c.strength != 0 ? model.fill / 100 : 0;
    EXPECT_EQ(level(), reached);
    // Emptiness is tested first, so an empty meter gives -1 even against a target of 0. A meter
    // that has something but falls short gives 0.
    EXPECT_EQ(battle().action_result(), reached == 0 ? -1 : reached >= target ? 1 : 0);
    // 40 is half the good mark of 80 given by begin_power_shock. The rating ignores the target, so
    // a result of 0 can still rate 1.
    EXPECT_EQ(rating(), reached > 40 ? 1 : -4);
    EXPECT_EQ(successes(), reached != 0 && reached >= target ? 1 : 0);
  }
}

TEST_F(PressMeterTest, PowerShockReachingTheTargetExactlySucceeds) {
  for (const auto& [target, want] : {std::pair{50, 1}, {51, 0}, {49, 1}}) {
    SCOPED_TRACE(target);
    begin_power_shock(100, 1, 6, 0);
    frame(0);  // the phase begins
    // 5035 lies in the third fifth and loses 35, leaving exactly 5000. Storing 5000 itself would
    // end at 4965, which is 49 percent.
    state().meter_fill() = 5000 + kDrains[2];  // 50 percent after this frame's drain
    // Written after the first frame, whose sweep would have moved it.
    state().marker_value() = static_cast<int16_t>(target);
    frame(0);  // the last frame: no sweep before the outcome
    EXPECT_EQ(level(), 50);
    EXPECT_EQ(battle().action_result(), want);
  }
}

TEST_F(PressMeterTest, PowerShockTargetTurnsAtTheEndsFromTheFirstUpdate) {
  begin(kPowerShockOverlay, 0x802943A0, 0x802A9AA0);
  next_roll = 95;
  // start is never called here: the target already sweeps on the frames after init.
  run_native(call::action_command_power_shock_init.address);
  EXPECT_EQ(calls_to(call::random_number.address).at(0).arg(0), 100);
  std::vector<int32_t> seen;
  for (int f = 0; f < 18; ++f) {
    frame(0);
    seen.push_back(state().marker_value());
  }
  // 95 + 7 is cut to 100, fourteen steps of 7 lead down to 2, the next is cut to 0, and then it
  // climbs again.
  EXPECT_EQ(seen, (std::vector<int32_t>{100, 93, 86, 79, 72, 65, 58, 51, 44, 37, 30, 23, 16, 9, 2, 0, 7, 14}));
  // Drawn where the target is on the meter.
  EXPECT_EQ(hud(4).x, state().hud_x() - 29 + 60 * 14 / 100);
  EXPECT_EQ(hud(4).y, 80 + 17);
}

}  // namespace
}  // namespace press_meter_test
}  // namespace game::battle_testing
