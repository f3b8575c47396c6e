// The commands that report a level, over frames of button words: whirlwind's draining
// meter and its level icon, stop_leech's meter that ends the command when full, both
// against small models of the meter and the level written apart from the code; the assist's
// gain and the commands with action commands off.

#include <algorithm>
#include <deque>

#include "command_fixture.h"
#include "data/action_commands.h"
#include "data/battle_actors.h"
#include "game_data/battle_popups.h"

namespace game::battle_testing {
namespace level_meter_testing {

// Each row is the overlay's id, its ROM start and its size. SetUp writes them into the loader's
// table, with the end taken as start plus size.
constexpr CommandOverlay kWhirlwindOverlay{5, 0x423C70, 0x1920}, kStopLeechOverlay{6, 0x425590, 0x5C0},
    kUnusedFleeOverlay{7, 0x425B50, 0x620};
// Indexed by difficulty: the meter gain that each command scales in its own way. With 120, a press
// adds 600 in plain whirlwind (5 times), 720 in the strong variants (6 times) and 120 in
// stop_leech (once). Entry 0 makes a press add nothing.
constexpr int32_t kEntries[8] = {0, 10, 20, 40, 60, 80, 100, 120};
// Drain per frame for each fifth of the full scale. The sixth value is reached only when the meter
// is exactly full.
constexpr int32_t kPlainDrains[6] = {5, 10, 20, 30, 40, 50};
// Drain per frame for each tenth of the full scale; the eleventh value is for a full meter.
constexpr int32_t kStrongDrains[11] = {0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 50};
// The level for each 1000 of fill. Unlike the drain, it does not depend on the full scale.
constexpr int32_t kStrongLevels[11] = {0, 0, 1, 1, 1, 2, 2, 3, 3, 4, 4};
constexpr uint32_t kA = kCommandButtonA;

int32_t level_roll = 0;
// Also records the call, so that a test can check the range the command asked for. The value goes
// back in r2, the return register.
void level_meter_roll(uint8_t* rdram, recomp_context* ctx) {
  record(rdram, ctx, call::random_number.address);
  ctx->r2 = static_cast<uint64_t>(level_roll);
}
// Answers from the model's elements, so code that asks which script an element shows sees the one
// it last set.
void level_meter_current_script(uint8_t*, recomp_context* ctx) {
  ctx->r2 = model_element(static_cast<int32_t>(ctx->r4)).script;
}
// Made-up addresses, one range for variant 0 and another for the rest, so an icon taken from the
// wrong variant's table cannot match.
addr_t icon_of(int variant, int level) {
  return (variant == 0 ? 0x80AA0000u : 0x80BB0000u) + static_cast<addr_t>(level);
}

// whirlwind's input frame, modelled apart from the code, on a meter of full scale `full`.
struct WhirlwindModel {
  int variant, entry, full;
  bool assist = false;
  int fill = 0;
  // The steps are fixed at 2000 or 1000 of fill whatever the full scale. In the case with full 50
  // the meter stops at 5000, so its level can go no higher than 2.
  int level() const { return variant == 0 ? fill / 2000 : kStrongLevels[fill / 1000]; }
  // The drain comes first and is looked up from the fill the frame began with; the gain follows
  // and the cap comes last. Plain variant, full 100, entry 60: a fill of 600 drains 5 to 595, and
  // a press takes it to 895.
  void frame(bool press) {
    // The fill is in hundredths of the scale's unit, so fill / full runs from 0 to 100. Dividing
    // by 20 or 10 then gives at most 5 or 10, the last index of each table.
    fill -= variant == 0 ? kPlainDrains[fill / full / 20] : kStrongDrains[fill / full / 10];
    fill = std::max(fill, 0);
    // With the assist the presses do not matter: each frame gains a quarter of the entry plus the
    // roll, so entry 100 with roll 7 adds 32.
    if (assist)
      fill += entry / 4 + level_roll;
    else if (press)
      fill += (variant == 0 ? 5 : 6) * entry;
    fill = std::min(fill, full * 100);
  }
};

class LevelMeterTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    level_roll = 0;
    stand_in(call::random_number.address, level_meter_roll);
    stand_in(call::hud_element_current_script.address, level_meter_current_script);
    // The loader takes the ROM range and the address from the table row, so the rows have to be in
    // place before begin loads any of these overlays.
    for (const CommandOverlay& o : {kWhirlwindOverlay, kStopLeechOverlay, kUnusedFleeOverlay}) {
      const ActionCommandOverlayEntry row = ActionCommandOverlayEntry(rdram, data::kActionCommandOverlayTable).at(o.id);
      row.rom_start() = o.rom;
      row.rom_end() = o.rom + o.size;
      row.load_address() = kCommandAddress;
    }
  }
  // Loads one overlay and sets up what its command reads. A test that wants another full scale
  // changes threshold 2 after this call and before the init.
  void begin(const CommandOverlay& overlay, addr_t table, int mode = 1) {
    load_command(overlay);
    write_table(table, {kEntries[0], kEntries[1], kEntries[2], kEntries[3], kEntries[4], kEntries[5], kEntries[6],
                        kEntries[7]});
    for (uint32_t i = 0; i < 6; ++i) {
      guest::store<int32_t>(rdram, data::kWhirlwindPlainDrain + 4 * i, kPlainDrains[i]);
      guest::store<addr_t>(rdram, data::kWhirlwindPlainIcons + 4 * i, icon_of(0, static_cast<int>(i)));
    }
    for (uint32_t i = 0; i < 11; ++i) {
      guest::store<int32_t>(rdram, data::kWhirlwindStrongDrain + 4 * i, kStrongDrains[i]);
      // The level sits in the low part of a word whose top byte is filled, so code that used the
      // whole word would not agree with the model's 0 to 4.
      guest::store<uint32_t>(rdram, data::kWhirlwindLevels + 4 * i,
                             0x7F000000u | static_cast<uint32_t>(kStrongLevels[i]));
    }
    for (uint32_t i = 0; i < 5; ++i)
      guest::store<addr_t>(rdram, data::kWhirlwindStrongIcons + 4 * i, icon_of(1, static_cast<int>(i)));
    clear(battle_record.address, BattleRecord::kSize);
    // Has to follow the clear, which wipes the mode along with the rest of the battle record.
    battle().action_command_mode() = static_cast<int8_t>(mode);
    state().threshold_count() = 2;
    state().meter_thresholds(1) = 60;
    state().meter_thresholds(2) = 100;
  }
};

TEST_F(LevelMeterTest, WhirlwindsLevelFollowsTheDrainingMeter) {
  // An every of 0 means that no button is pressed, so in those rows the assist alone fills the
  // meter.
  const struct {
    int variant, difficulty, every, time, full;
    bool assist;
  } cases[] = {
      {0, 4, 1, 60, 100, false}, {0, 2, 2, 40, 100, false}, {0, 7, 1, 80, 100, false}, {1, 4, 1, 60, 100, false},
      {2, 3, 2, 50, 100, false}, {1, 7, 3, 70, 100, false}, {0, 0, 1, 20, 100, false}, {0, 6, 0, 30, 100, true},
      {1, 5, 0, 30, 100, true},  {0, 5, 1, 40, 50, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "variant " << c.variant << " difficulty " << c.difficulty << " every "
                                      << c.every << " full " << c.full);
    begin(kWhirlwindOverlay, data::kWhirlwindTable);
    state().meter_thresholds(2) = static_cast<int16_t>(c.full);
    run_native(call::action_command_whirlwind_init.address, c.variant);
    EXPECT_EQ(state().command_id(), 5);
    // The strong variants begin with level 3 on show although the meter is empty; the first input
    // frame replaces it with the meter's own level.
    EXPECT_EQ(level(), c.variant != 0 ? 3 : 0);
    EXPECT_EQ(battle().action_success_threshold(), 5);
    frame(0);
    frame(0);
    run_native(call::action_command_whirlwind_start.address, 1, c.time, c.difficulty);
    level_roll = 7;
    if (c.assist)
      state().auto_mash() = 1;
    WhirlwindModel m{c.variant, kEntries[c.difficulty], c.full, c.assist};
    frame(kA, kA);  // the prepare frame: not counted
    int icon_changes = 0;
    addr_t icon = hud(2).script;
    const size_t changes_before = hud(2).scripts.size();
    // The bound is inclusive because the input lasts time + 1 frames: a time of 60 gives 61.
    for (int f = 0; f <= c.time; ++f) {
      const bool press = c.every != 0 && f % c.every == 0;
      frame(press ? kA : 0, press ? kA : 0);
      m.frame(press);
      ASSERT_EQ(state().meter_fill(), m.fill) << f;
      ASSERT_EQ(level(), m.level()) << f;
      const addr_t want = icon_of(c.variant, m.level());
      // Counts a change only when the expected icon differs from the frame before, to compare with
      // the number of times the script was really set.
      icon_changes += want != icon ? 1 : 0;
      icon = want;
      ASSERT_EQ(hud(2).script, want) << f;
    }
    EXPECT_EQ(static_cast<int>(hud(2).scripts.size() - changes_before), icon_changes)
        << "the icon is changed only when the level does";
    EXPECT_EQ(state().command_state(), kCommandLinger);
    // The result is the level itself and is there as soon as the input ends, while stop_leech
    // writes its result only after the linger.
    EXPECT_EQ(battle().action_result(), m.level());
    EXPECT_EQ(rating(), 127);
    for (int f = 0; f <= 5; ++f)
      frame(0);
    EXPECT_EQ(state().command_id(), 0);
    EXPECT_FALSE(hud(2).live);
    recorded().clear();
  }
}

TEST_F(LevelMeterTest, WhirlwindAtTheCapKeepsDraining) {
  begin(kWhirlwindOverlay, data::kWhirlwindTable);
  run_native(call::action_command_whirlwind_init.address, 0);
  run_native(call::action_command_whirlwind_start.address, 0, 30, 7);  // a press adds 600
  frame(0);
  state().meter_fill() = 9900;
  // The drain still applies on this frame: 9900 loses 40 and becomes 9860, the press makes it
  // 10460, and the cap cuts it to 10000. Plain level 5 needs exactly that fill.
  frame(kA, kA);
  EXPECT_EQ(state().meter_fill(), 10000);
  EXPECT_EQ(level(), 5);
  frame(0);
  EXPECT_EQ(state().meter_fill(), 10000 - kPlainDrains[5]);
  EXPECT_EQ(level(), 4);
}

// This meter has no drain, so its fill is the plain sum of the gains, and the level is that sum in
// whole percent.
TEST_F(LevelMeterTest, StopLeechReportsThePercentAndEndsWhenFull) {
  const struct {
    int difficulty, every, time, full;
    bool assist;
  } cases[] = {
      {4, 1, 30, 100, false}, {7, 1, 30, 100, false}, {6, 2, 40, 100, false},
      {2, 1, 20, 100, false}, {5, 1, 30, 40, false},  {6, 0, 40, 100, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "difficulty " << c.difficulty << " every " << c.every << " full " << c.full
                                      << " assist " << c.assist);
    begin(kStopLeechOverlay, data::kStopLeechTable);
    state().meter_thresholds(2) = static_cast<int16_t>(c.full);
    run_native(call::action_command_stop_leech_init.address);
    EXPECT_EQ(state().command_id(), 6);
    run_native(call::action_command_stop_leech_start.address, 0, c.time, c.difficulty);
    level_roll = 3;
    if (c.assist)
      state().auto_mash() = 1;
    const int entry = kEntries[c.difficulty];
    int fill = 0, frames_in = 0;
    for (int f = 0; f <= c.time; ++f) {
      const bool press = c.every != 0 && f % c.every == 0;
      frame(press ? kA : 0, press ? kA : 0);
      // The assist gives a sixth of the entry plus the roll: entry 100 with roll 3 adds 16 + 3 =
      // 19 on each frame.
      fill += c.assist ? entry / 6 + level_roll : press ? entry : 0;
      ++frames_in;
      ASSERT_EQ(state().meter_fill(), fill) << f;
      ASSERT_EQ(level(), static_cast<int8_t>(fill / 100)) << f;
      if (fill / 100 >= c.full)
        break;
    }
    // Works out the number of input frames again from the case alone, with the roll of 3 written
    // in. Entry 60 pressed on each frame for a time of 30 makes 1860, or 18 percent, so all 31
    // frames run.
    const int want_frames = [&] {
      int g = 0;
      for (int f = 0; f <= c.time; ++f) {
        g += c.assist ? entry / 6 + 3 : (c.every != 0 && f % c.every == 0) ? entry : 0;
        if (g / 100 >= c.full)
          return f + 1;
      }
      return c.time + 1;
    }();
    EXPECT_EQ(frames_in, want_frames);
    EXPECT_EQ(state().command_state(), kCommandLinger);
    EXPECT_EQ(battle().action_result(), 0) << "no outcome before the linger ends";
    if (c.assist) {
      // The roll is asked for with the same sixth of the entry that is added as the fixed part, 16
      // for entry 100.
      EXPECT_EQ(calls_to(call::random_number.address).back().arg(0), entry / 6);
    }
    // The linger holds the command for five frames, and the sixth frees it and writes the result.
    for (int f = 0; f < 5; ++f)
      frame(0);
    EXPECT_EQ(state().command_id(), 6);
    frame(0);
    EXPECT_EQ(state().command_id(), 0);
    EXPECT_EQ(battle().action_result(), 1);
    EXPECT_EQ(rating(), 127);
    recorded().clear();
  }
}

// unused_flee's input frame, modelled apart from the code.
struct UnusedFleeModel {
  int fill, entry;
  int pause = 0, count = 0;
  void frame(bool press) {
    if (pause == 0 && press)
      fill += 6 * entry;
    // Strictly greater: landing on 10000 exactly does not count. A start of 9400 with 600 a press
    // stops at 10000, and only the next press carries it over. It also keeps a pausing meter, held
    // at 10000, from setting its pause again.
    if (fill > 10000) {
      fill = 10000;
      pause = 3;
    }
    if (pause != 0 && --pause == 0) {
      fill = 0;
      ++count;
    }
  }
};

TEST_F(LevelMeterTest, UnusedFleeCountsEachMeterCarriedPastFull) {
  // The last two rows test the edge: 9999 is carried over by a press of 60, while 10000 with entry
  // 0 stays full and is never counted. The row with mode 0 must run like the others.
  const struct {
    int start, difficulty, every, time, mode;
  } cases[] = {
      {0, 7, 1, 60, 1}, {5000, 6, 1, 40, 1}, {9400, 6, 1, 10, 1}, {9400, 6, 3, 20, 1},
      {0, 4, 2, 80, 1}, {2000, 5, 1, 50, 0}, {9999, 1, 1, 5, 1},  {10000, 0, 1, 10, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "start " << c.start << " difficulty " << c.difficulty << " every " << c.every
                                      << " mode " << c.mode);
    begin(kUnusedFleeOverlay, data::kUnusedFleeTable, c.mode);
    // Set beforehand so that the check after the init shows the init clearing it.
    state().auto_succeed() = 1;
    run_native(call::action_command_unused_flee_init.address, c.start);
    EXPECT_EQ(state().command_id(), 7);
    EXPECT_EQ(state().auto_succeed(), 0);
    EXPECT_EQ(state().meter_fill(), c.start);
    frame(0);
    frame(0);
    EXPECT_EQ(calls_to(call::draw_meter_eased_by.address).back().arg(2), c.start / 100);
    EXPECT_EQ(calls_to(call::draw_meter_eased_by.address).back().arg(3), 1);
    run_native(call::action_command_unused_flee_start.address, 1, c.time, c.difficulty);
    EXPECT_EQ(state().command_state(), kCommandPrepare) << "no mode check";
    UnusedFleeModel m{c.start, kEntries[c.difficulty]};
    frame(kA, kA);  // the prepare frame
    for (int f = 0; f <= c.time; ++f) {
      const bool press = c.every != 0 && f % c.every == 0;
      frame(press ? kA : 0, press ? kA : 0);
      m.frame(press);
      ASSERT_EQ(state().meter_fill(), m.fill) << f;
      // The count is in the result while the command still runs, not only at its end.
      ASSERT_EQ(battle().action_result(), m.count) << f;
      ASSERT_EQ(level(), m.fill / 100) << f;
      ASSERT_EQ(calls_to(call::draw_meter_eased_by.address).back().arg(3), 2);
    }
    EXPECT_EQ(state().command_state(), kCommandLinger);
    EXPECT_EQ(rating(), 0);
    for (int f = 0; f <= 5; ++f)
      frame(0);
    EXPECT_EQ(state().command_id(), 0);
    EXPECT_FALSE(hud(2).live);
    recorded().clear();
  }
}

TEST_F(LevelMeterTest, UnusedFleeIgnoresPressesWhileAFullMeterPauses) {
  begin(kUnusedFleeOverlay, data::kUnusedFleeTable);
  run_native(call::action_command_unused_flee_init.address, 9500);
  data::btl_hint_popup_pinned(rdram) = 1;
  run_native(call::action_command_unused_flee_start.address, 0, 20, 6);  // a press adds 600
  EXPECT_EQ(data::btl_hint_popup_pinned(rdram), 0) << "the start lets the held popup move again";
  // Four presses in a row: the first takes 9500 past full, the second and third fall in the pause
  // and are lost, and the fourth adds 600 to the emptied meter.
  const struct { int fill, count; } want[] = {{10000, 0}, {10000, 0}, {0, 1}, {600, 1}};
  for (const auto& w : want) {
    frame(kA, kA);
    EXPECT_EQ(state().meter_fill(), w.fill);
    EXPECT_EQ(battle().action_result(), w.count);
  }
}

TEST_F(LevelMeterTest, WithActionCommandsOffNeitherCommandStarts) {
  // unused_flee is not in this list because its start does not check the mode, as its own test
  // shows.
  for (const auto& [overlay, table, init, start] :
       {std::tuple{kWhirlwindOverlay, data::kWhirlwindTable, call::action_command_whirlwind_init.address,
                   call::action_command_whirlwind_start.address},
        std::tuple{kStopLeechOverlay, data::kStopLeechTable, call::action_command_stop_leech_init.address,
                   call::action_command_stop_leech_start.address}}) {
    begin(overlay, table, 0);
    // A marker that the init must replace with 0 even though it creates no command.
    battle().action_result() = 9;
    run_native(init, 1);
    EXPECT_EQ(battle().action_result(), 0);
    EXPECT_EQ(state().command_id(), 0);
    EXPECT_TRUE(model_hud().elements.empty());
    run_native(start, 0, 10, 4);
    EXPECT_EQ(state().command_state(), 0);
  }
}

}  // namespace level_meter_testing
}  // namespace game::battle_testing
