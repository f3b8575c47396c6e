// The commands whose mashed meter must reach a sweeping marker, over frames of button
// words: flee from the escape chance against a fast marker over the whole meter,
// break_free recounting its presses from the history against a marker over the script's
// range, both against small models of the meter, the marker and the outcome; the
// marker's place on the meter, the meter's catch-up, and the commands with action
// commands off.

#include <deque>

#include "command_fixture.h"
#include "data/action_commands.h"
#include "data/battle_actors.h"

namespace game::battle_testing {
namespace target_marker_testing {

// Drives flee and break_free beside two small models and compares fill, marker, result and rating
// on each frame. Random numbers come from a queue: a test fills target_rolls before the native
// call that draws, and target_roll hands the values out in order, so the marker's path is known in
// advance. Both commands succeed when the meter's percentage reaches the full mark less the
// marker's value. They differ in order: flee judges before the marker moves on that frame,
// break_free after.
constexpr CommandOverlay kFleeOverlay{3, 0x422AD0, 0x920}, kBreakFreeOverlay{4, 0x4233F0, 0x880};
constexpr int32_t kEntries[8] = {0, 10, 20, 40, 60, 80, 100, 120};
constexpr uint32_t kA = kCommandButtonA;
constexpr int kScale = 100, kMarkerTop = 2, kMarkerBottom = 3;

// The queue outlives a single test, so SetUp empties it to keep leftover rolls from reaching the
// next one.
std::deque<int32_t>& target_rolls() {
  static std::deque<int32_t> rolls;
  return rolls;
}
// The call is recorded so that tests can check the range it asked for. An empty queue yields 0, so
// a draw that no test planned for does not fail by itself.
void target_roll(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::random_number.address);
  int32_t r = 0;
  if (!target_rolls().empty()) {
    r = target_rolls().front();
    target_rolls().pop_front();
  }
  ctx->r2 = static_cast<uint64_t>(r);
}

// flee, modelled apart from the code, from the first update after init.
struct FleeModel {
  int fill, marker, step, prepare = 0, duration = 0, entry = 0;
  bool mode_on = true;
  // st is 0 before the first update, 1 while sliding, 10 in the prepare frames, 11 during input
  // and 12 in the linger. frame never goes from 1 to 10; the test sets that by hand when it runs
  // the native start. dir starts at 1, so the marker falls first.
  int st = 0, dir = 1, timer = 0, result = 0, rating = 127;
  bool full = false, freed = false;
  // The press is added before the timer is tested, so a press on the deciding frame still counts.
  // A duration of 30 gives 31 input frames. At entry 120 a press adds 180 * 120 / 100 = 216, and
  // reaching exactly 10000 already makes the meter full.
  void input(bool press) {
    if (mode_on && press)
      fill += 180 * entry / 100;
    if (fill >= 10000) {
      fill = 10000;
      full = true;
    }
    result = fill / 100;
    if (timer != 0) {
      --timer;
      return;
    }
    // The marker's value is measured down from the top of the meter: at 40 the fill must reach 60
    // percent.
    const bool ok = fill / 100 >= 100 - marker;
    rating = ok ? 1 : -2;
    result = ok ? 1 : -1;
    timer = 20;
    st = 12;
  }
  void frame(bool press) {
    if (freed)
      return;
    switch (st) {
      case 0:
        st = 1;
        break;
      case 10:
        // The frame that finds prepare at 0 is already the first input frame.
        if (prepare == 0) {
          timer = duration;
          st = 11;
          input(press);
        } else {
          --prepare;
        }
        break;
      case 11:
        input(press);
        break;
      case 12:
        // A timer of 20 makes the linger 21 frames long, the last of which frees the command.
        if (timer == 0)
          freed = true;
        else
          --timer;
        break;
      default:
        break;
    }
    // The deciding frame has set st to 12 by now, so the marker stays where it was judged.
    // Overshoot is cut at both ends: from 5 with a step of 8 it stops at 0 and then rises to 8.
    if (!freed && (st == 1 || st == 10 || st == 11)) {
      marker += dir == 0 ? step : -step;
      if (marker >= 100) {
        marker = 100;
        dir = 1;
      } else if (marker <= 0) {
        marker = 0;
        dir = 0;
      }
    }
  }
};

// break_free's input phase, modelled apart from the code: the presses of input frames 1..f count.
struct BreakFreeModel {
  int top, marker, entry;
  int dir = 0, fill = 0;
  std::vector<bool> presses;
  void input(bool press) {
    // The marker moves before the presses are counted, and it turns on the frame that touches an
    // end: from 39 with a top of 40 it goes to 40 and then back to 39.
    marker += dir == 0 ? 1 : -1;
    if (dir == 0 && marker >= top) {
      marker = top;
      dir = 1;
    } else if (dir == 1 && marker <= 0) {
      marker = 0;
      dir = 0;
    }
    presses.push_back(press);
    int n = 0;
    // The whole history is counted again on each frame, starting from index 1, so a press on the
    // first input frame adds nothing. Presses on three frames running at entry 60 give 0, 60 and
    // 120.
    for (size_t k = 1; k < presses.size(); ++k)
      n += presses[k] ? 1 : 0;
    fill = entry * n;
  }
};

class TargetMarkerTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    target_rolls().clear();
    stand_in(call::random_number.address, target_roll);
    for (const CommandOverlay& o : {kFleeOverlay, kBreakFreeOverlay}) {
      const ActionCommandOverlayEntry row = ActionCommandOverlayEntry(rdram, data::kActionCommandOverlayTable).at(o.id);
      row.rom_start() = o.rom;
      row.rom_end() = o.rom + o.size;
      row.load_address() = kCommandAddress;
    }
  }
  void begin(const CommandOverlay& overlay, addr_t table, int mode = 1) {
    load_command(overlay);
    write_table(table, {kEntries[0], kEntries[1], kEntries[2], kEntries[3], kEntries[4], kEntries[5], kEntries[6],
                        kEntries[7]});
    clear(battle_record.address, BattleRecord::kSize);
    battle().action_command_mode() = static_cast<int8_t>(mode);
    state().threshold_count() = 2;
    state().meter_thresholds(1) = 60;
    state().meter_thresholds(2) = kScale;
  }
  // The marker halves where the draw puts them, for a marker of `full`.
  void expect_marker_placed(int full) {
    // A value of 0 places the halves 31 to the right of hud_x and a value of full places them 29
    // to its left. For a full of 80 and a value of 20 the offset is 60 * 60 / 80 - 29 = 16.
    const int x = state().hud_x() + (full - state().marker_value()) * 60 / full - 29;
    EXPECT_EQ(hud(kMarkerTop).x, x);
    EXPECT_EQ(hud(kMarkerBottom).x, x);
    EXPECT_EQ(hud(kMarkerTop).y, state().hud_y() - 1);
    EXPECT_EQ(hud(kMarkerBottom).y, state().hud_y() + 17);
  }
};

TEST_F(TargetMarkerTest, FleeFollowsTheModelOfMeterMarkerAndOutcome) {
  const struct {
    int chance, marker, step, difficulty, every, before_start, prepare, time, mode;
  } cases[] = {
      {30, 40, 0, 4, 1, 3, 2, 30, 1}, {30, 40, 1, 4, 2, 0, 0, 30, 1}, {100, 0, 0, 0, 0, 6, 1, 10, 1},
      {0, 50, 1, 7, 1, 5, 3, 40, 1},  {50, 10, 0, 2, 3, 2, 0, 25, 1}, {80, 25, 1, 7, 1, 1, 0, 30, 0},
      {10, 33, 0, 5, 1, 4, 2, 60, 1}, {0, 0, 0, 0, 0, 2, 0, 5, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "chance " << c.chance << " marker " << c.marker << " every " << c.every
                                      << " mode " << c.mode);
    begin(kFleeOverlay, data::kFleeTable, c.mode);
    // Init draws the marker's start first and its speed second, so the queue must keep this order.
    // A second roll of 0 gives a step of 7, any other a step of 8.
    target_rolls() = {c.marker, c.step};
    run_native(call::action_command_flee_init.address, c.chance);
    EXPECT_EQ(calls_to(call::random_number.address).at(0).arg(0), 50);
    EXPECT_EQ(calls_to(call::random_number.address).at(1).arg(0), 1);
    FleeModel m{c.chance * 100, c.marker, c.step != 0 ? 8 : 7};
    m.mode_on = c.mode != 0;
    m.entry = kEntries[c.difficulty];
    EXPECT_EQ(state().command_id(), 3);
    EXPECT_EQ(state().meter_fill(), m.fill);
    EXPECT_EQ(rating(), 127);
    EXPECT_EQ(battle().action_success_threshold(), 0);
    for (int f = 0; f < c.before_start; ++f) {
      frame(0);
      m.frame(false);
      ASSERT_EQ(state().marker_value(), m.marker) << "slide frame " << f;
      expect_marker_placed(kScale);
    }
    run_native(call::action_command_flee_start.address, c.prepare, c.time, c.difficulty);
    EXPECT_EQ(battle().action_success_threshold(), 60);
    EXPECT_EQ(rating(), 127);
    m.st = 10;
    m.prepare = c.prepare;
    m.duration = c.time;
    // After the prepare frames come time + 1 input frames and 21 of linger, so the extra 30 is
    // enough for the command to be freed.
    for (int f = 0; f < c.prepare + c.time + 30 && !m.freed; ++f) {
      const bool press = c.every != 0 && f % c.every == 0;
      frame(press ? kA : 0, press ? kA : 0);
      m.frame(press);
      ASSERT_EQ(state().meter_fill(), m.fill) << f;
      ASSERT_EQ(state().meter_full(), m.full ? 1 : 0) << f;
      ASSERT_EQ(state().marker_value(), m.marker) << f;
      ASSERT_EQ(battle().action_result(), m.result) << f;
      ASSERT_EQ(rating(), m.rating) << f;
      if (!m.freed) {
        expect_marker_placed(kScale);
      }
    }
    EXPECT_TRUE(m.freed);
    EXPECT_EQ(state().command_id(), 0);
    // 127 is the rating before any outcome, so this shows that one was reached.
    EXPECT_NE(m.rating, 127);
    // flee keeps no popup alive: the only call is the core's when it frees the command.
    ASSERT_EQ(calls_to(call::btl_message_popup_set_time.address).size(), 1u);
    EXPECT_EQ(calls_to(call::btl_message_popup_set_time.address)[0].arg(0), 0);
    recorded().clear();
  }
}

TEST_F(TargetMarkerTest, FleeShowsItsStartingChanceAtOnceThenCatchesUpSlowly) {
  begin(kFleeOverlay, data::kFleeTable);
  target_rolls() = {20, 0};
  run_native(call::action_command_flee_init.address, 95);
  frame(0);
  auto draws = calls_to(call::draw_meter_eased_by.address);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].arg(2), 95);
  // The last argument checked here is 1 before the start and 4 once input runs.
  EXPECT_EQ(draws[0].arg(3), 1);
  run_native(call::action_command_flee_start.address, 0, 20, 7);  // a press adds 216
  frame(0);
  draws = calls_to(call::draw_meter_eased_by.address);
  EXPECT_EQ(draws.back().arg(3), 4);
  frame(kA, kA);
  frame(kA, kA);
  frame(kA, kA);  // 9500 + 3 * 216 passes full
  EXPECT_EQ(state().meter_full(), 1);
  EXPECT_EQ(calls_to(call::draw_meter_blinking.address).back().arg(2), 100);
  EXPECT_EQ(hud(4).flags & kCommandElementHidden, 0u);
  EXPECT_EQ(hud(4).x, state().hud_x() + 50);
}

TEST_F(TargetMarkerTest, BreakFreeRecountsItsPressesAgainstTheBouncingMarker) {
  const struct {
    int top, marker, difficulty, every, prepare, time, full;
  } cases[] = {
      {40, 10, 4, 1, 2, 30, 100}, {40, 39, 5, 2, 0, 45, 100}, {10, 0, 7, 1, 1, 40, 100},
      {90, 60, 3, 3, 0, 20, 100}, {25, 5, 2, 0, 0, 12, 100},  {30, 20, 6, 1, 0, 63, 80},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "top " << c.top << " marker " << c.marker << " every " << c.every);
    begin(kBreakFreeOverlay, data::kBreakFreeTable);
    // This has to follow begin, which sets the same mark to 100.
    state().meter_thresholds(2) = static_cast<int16_t>(c.full);
    run_native(call::action_command_break_free_init.address);
    EXPECT_EQ(state().command_id(), 4);
    frame(0);
    frame(0);  // shown and sliding
    // The roll is queued just before start, whose draw places the marker within the range given by
    // top.
    target_rolls() = {c.marker};
    run_native(call::action_command_break_free_start.address, c.prepare, c.time, c.top, c.difficulty);
    EXPECT_EQ(calls_to(call::random_number.address).back().arg(0), c.top);
    EXPECT_EQ(state().marker_value(), c.marker);
    BreakFreeModel m{c.top, c.marker, kEntries[c.difficulty]};
    for (int f = 0; f < c.prepare; ++f) {
      frame(kA, kA);  // presses before the phase are not counted
      ASSERT_EQ(state().marker_value(), c.marker);
    }
    for (int f = 0; f <= c.time; ++f) {
      const bool press = c.every != 0 && f % c.every == 0;
      frame(press ? kA : 0, press ? kA : 0);
      m.input(press);
      ASSERT_EQ(state().meter_fill(), m.fill) << f;
      ASSERT_EQ(state().marker_value(), m.marker) << f;
      expect_marker_placed(c.full);
      if (f < c.time) {
        ASSERT_EQ(battle().action_result(), static_cast<int8_t>(m.fill / 100)) << f;
      }
    }
    // Only the last case succeeds. Its 63 counted presses of 100 make 63 percent, and in 64 moves
    // the marker goes from 20 up to 30, down to 0 and up to 24, so 80 - 24 = 56 is enough. A full
    // mark of 100 would have asked for 76.
    const bool ok = m.fill / 100 >= c.full - m.marker;
    EXPECT_EQ(state().command_state(), kCommandLinger);
    EXPECT_EQ(battle().action_result(), ok ? 1 : -1);
    EXPECT_EQ(rating(), ok ? 1 : -2);
    for (int f = 0; f <= 20; ++f)
      frame(0);
    EXPECT_EQ(state().command_id(), 0);
    recorded().clear();
  }
}

TEST_F(TargetMarkerTest, BreakFreeBeyondWhatTheResultHoldsStillSucceeds) {
  // 40 presses of 400 make a fill of 16000: 160 percent, more than the result byte holds.
  begin(kBreakFreeOverlay, data::kBreakFreeTable);
  guest::store<int32_t>(rdram, data::kBreakFreeTable + 4 * 7, 400);
  run_native(call::action_command_break_free_init.address);
  target_rolls() = {0};
  run_native(call::action_command_break_free_start.address, 0, 40, 5, 7);
  // 41 frames are pressed and the first is not counted. In a signed byte 160 would read as -96,
  // while the marker, at most 5, asks for at least 95, so success shows that the whole fill is
  // compared.
  for (int f = 0; f <= 40; ++f)
    frame(kA, kA);
  EXPECT_EQ(state().meter_fill(), 16000);
  EXPECT_EQ(battle().action_result(), 1);
  EXPECT_EQ(rating(), 1);
}

TEST_F(TargetMarkerTest, BreakFreeWithTheAssistRisesByItself) {
  begin(kBreakFreeOverlay, data::kBreakFreeTable);
  run_native(call::action_command_break_free_init.address);
  target_rolls() = {0};
  run_native(call::action_command_break_free_start.address, 0, 4, 50, 6);  // entry 100
  state().auto_mash() = 1;
  for (int f = 0; f <= 4; ++f) {
    // Each frame draws one roll and adds 25 plus that roll. Unlike a press, the assist also counts
    // on the first input frame, so five frames give 125 + 10 = 135.
    target_rolls() = {f};
    frame(0);
    EXPECT_EQ(calls_to(call::random_number.address).back().arg(0), 25);
  }
  EXPECT_EQ(state().meter_fill(), 5 * 25 + (0 + 1 + 2 + 3 + 4));
}

TEST_F(TargetMarkerTest, WithActionCommandsOffBreakFreeDoesNothingButFleeStillRuns) {
  begin(kBreakFreeOverlay, data::kBreakFreeTable, 0);
  battle().action_result() = 9;
  run_native(call::action_command_break_free_init.address);
  EXPECT_EQ(battle().action_result(), 0);
  EXPECT_EQ(state().command_id(), 0);
  EXPECT_TRUE(model_hud().elements.empty());
  // Starting after an init that made no command must leave the state idle.
  run_native(call::action_command_break_free_start.address, 0, 4, 50, 6);
  EXPECT_EQ(state().command_state(), 0);

  begin(kFleeOverlay, data::kFleeTable, 0);
  target_rolls() = {0, 0};
  run_native(call::action_command_flee_init.address, 100);
  run_native(call::action_command_flee_start.address, 0, 3, 7);
  // With the mode at 0 the presses add nothing, yet the marker and the outcome still run. The five
  // elements counted below are all flee's, since break_free made none.
  for (int f = 0; f <= 3; ++f)
    frame(kA, kA);
  EXPECT_EQ(state().meter_fill(), 10000);
  EXPECT_EQ(battle().action_result(), 1);  // a full chance escapes whatever the marker
  EXPECT_EQ(model_hud().elements.size(), 5u);
  for (const auto& [id, shown] : model_hud().drawn) {
    EXPECT_NE(id, element(0)) << "the prompt is not drawn with action commands off";
  }
}

}  // namespace target_marker_testing
}  // namespace game::battle_testing
