// The fill-against-time commands over frames of button words: each command's fill
// against a model of its drain, gain and full rule, the outcome and its rating at the
// good mark, dizzy_shell's fixed failure, fire_shell's stick swings and stages, and the
// draw of the meter and its full mark.

#include <algorithm>

#include "command_fixture.h"
#include "game_data/battle_actor.h"

namespace game::battle_testing {
namespace mash_meter_test {
namespace {

enum class Mash { kDizzy, kFire, kUnused, kBomb };
struct MashKind {
  Mash kind;
  CommandOverlay overlay;
  addr_t table, drain;
  addr_t init, start;
};
const MashKind kKinds[] = {
    {Mash::kDizzy, kDizzyShellOverlay, 0x802942A0, 0x802A9800, call::action_command_dizzy_shell_init.address,
     call::action_command_dizzy_shell_start.address},
    {Mash::kFire, kFireShellOverlay, 0x802942C0, 0x802A9950, call::action_command_fire_shell_init.address,
     call::action_command_fire_shell_start.address},
    {Mash::kUnused, kUnusedMashAOverlay, 0x802942E0, 0, call::action_command_unused_mash_a_init.address,
     call::action_command_unused_mash_a_start.address},
    {Mash::kBomb, kBombOverlay, 0x80294300, 0x802A9810, call::action_command_bomb_init.address,
     call::action_command_bomb_start.address},
};
const MashKind& kind_of(Mash m) {
  return *std::find_if(std::begin(kKinds), std::end(kKinds), [&](const MashKind& k) { return k.kind == m; });
}

constexpr int32_t kDrains[6] = {30, 40, 50, 60, 70, 80};  // by fifth of a 100-point meter
constexpr int32_t kGood = 60, kFull = 100;

// The fill after one input frame of an A-mashed command, modelled apart from the code.
struct MashModel {
  Mash kind;
  int variant, entry;
  int fill = 0;
  bool full = false;
  void frame(bool press) {
    if (kind != Mash::kUnused && !full) {
      fill -= kind == Mash::kDizzy && variant == 0 ? 10 : kDrains[fill / kFull / 20];
      fill = std::max(fill, 0);
    }
    if (press) {
      if (kind == Mash::kDizzy) {
        const int gain = variant * 850 * entry / 10000;
        fill = gain == 0 ? std::min(fill + 100, 500) : fill + gain;
      } else if (kind == Mash::kUnused) {
        fill += 15 * entry;
      } else if (kind == Mash::kBomb) {
        fill += variant == 0 ? 940 * entry / 100 : variant == 1 ? 8 * entry : variant == 2 ? 740 * entry / 100 : 0;
      }
    }
    if (kind == Mash::kDizzy || kind == Mash::kUnused ? fill >= 10000 : fill > 10000) {
      fill = 10000;
      full = true;
    }
  }
};

class MashMeterTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    state().threshold_count() = 2;
    state().meter_thresholds(1) = kGood;
    state().meter_thresholds(2) = kFull;
  }
  void begin(const MashKind& k, int prepare, int time, int variant, const std::vector<int32_t>& drains) {
    load_command(k.overlay);
    write_table(k.table, {0, 10, 20, 40, 60, 80, 100, 120});
    for (size_t i = 0; k.drain != 0 && i < drains.size(); ++i)
      guest::store<int32_t>(rdram, k.drain + 4 * static_cast<uint32_t>(i), drains[i]);
    clear(battle_record.address, BattleRecord::kSize);
    battle().action_command_mode() = 1;
    clear(player_stats.address, PlayerStatsRecord::kSize);
    run_native(k.init);
    run_native(k.start, prepare, time, difficulty_, variant);
  }
  int difficulty_ = 4;  // table entry 60
};

TEST_F(MashMeterTest, TheFillFollowsEachCommandsDrainGainAndFullRule) {
  const struct {
    Mash kind;
    int variant, difficulty, time, every;  // a press every `every` frames (0: none)
  } cases[] = {
      {Mash::kDizzy, 2, 4, 40, 1},  {Mash::kDizzy, 2, 4, 40, 3},  {Mash::kDizzy, 1, 1, 30, 1},
      {Mash::kDizzy, 0, 7, 30, 1},  {Mash::kDizzy, 3, 7, 60, 2},  {Mash::kUnused, 0, 4, 20, 2},
      {Mash::kUnused, 5, 7, 80, 1}, {Mash::kUnused, 0, 0, 20, 1}, {Mash::kBomb, 0, 4, 40, 1},
      {Mash::kBomb, 1, 5, 40, 2},   {Mash::kBomb, 2, 7, 50, 1},   {Mash::kBomb, 3, 7, 20, 1},
      {Mash::kBomb, 1, 1, 20, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(c.kind) << " variant " << c.variant
                                      << " difficulty " << c.difficulty << " every " << c.every);
    const MashKind& k = kind_of(c.kind);
    difficulty_ = c.difficulty;
    begin(k, 2, c.time, c.variant, std::vector<int32_t>(std::begin(kDrains), std::end(kDrains)));
    const int entries[8] = {0, 10, 20, 40, 60, 80, 100, 120};
    MashModel model{c.kind, c.variant, entries[c.difficulty]};
    frame(0);
    frame(0);  // the two prepare frames
    for (int f = 0; f <= c.time; ++f) {
      const bool press = c.every != 0 && f % c.every == 0;
      frame(press ? kCommandButtonA : 0, press ? kCommandButtonA : 0);
      model.frame(press);
      ASSERT_EQ(state().meter_fill(), model.fill) << "input frame " << f;
      ASSERT_EQ(state().meter_full(), model.full ? 1 : 0) << f;
      ASSERT_EQ(level(), model.fill / 100) << f;
    }
    const int percent = model.fill / 100;
    const int want = model.fill == 0 || (c.kind == Mash::kDizzy && c.variant == 0) ? -1 : percent;
    EXPECT_EQ(state().command_state(), kCommandLinger);
    EXPECT_EQ(battle().action_result(), want);
    const bool good = c.kind == Mash::kBomb ? want > kGood : want >= kGood;
    EXPECT_EQ(rating(), good ? 1 : -2);
    EXPECT_EQ(successes(), want == 100 ? 1 : 0);
    EXPECT_EQ(calls_to(call::sound_halt.address).size(), c.kind == Mash::kUnused ? 0u : 1u);
    recorded().clear();
  }
}

TEST_F(MashMeterTest, AnOutcomeAtTheGoodMarkRatesByTheCommandsRule) {
  // Ten presses of 600 without drain end exactly at the good mark: good for the unused
  // command, below good for bomb (its variant 1 gives 8 times the entry).
  const struct {
    Mash kind;
    int variant;
    int32_t entry;
    int8_t rating;
  } cases[] = {{Mash::kUnused, 0, 40, 1}, {Mash::kBomb, 1, 75, -2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    difficulty_ = 2;
    begin(kind_of(c.kind), 0, 9, c.variant, {0, 0, 0, 0, 0, 0});
    guest::store<int32_t>(rdram, kind_of(c.kind).table + 4 * 2, c.entry);
    for (int f = 0; f <= 9; ++f)
      frame(kCommandButtonA, kCommandButtonA);
    EXPECT_EQ(state().meter_fill(), 6000);
    EXPECT_EQ(battle().action_result(), kGood);
    EXPECT_EQ(rating(), c.rating);
  }
}

TEST_F(MashMeterTest, DizzyShellWithVariantZeroEmptiesDuringTheLinger) {
  difficulty_ = 7;
  begin(kind_of(Mash::kDizzy), 0, 5, 0, {});
  for (int f = 0; f <= 5; ++f)
    frame(kCommandButtonA, kCommandButtonA);
  EXPECT_EQ(state().meter_fill(), 500);
  EXPECT_EQ(battle().action_result(), -1);
  for (const int want : {400, 300, 200, 100, 0, 0}) {
    frame(0);
    EXPECT_EQ(state().meter_fill(), want);
  }
  EXPECT_EQ(state().command_id(), 0);
}

TEST_F(MashMeterTest, ExactlyFullCountsForDizzyShellButDrainsForBomb) {
  // Entry 100: a dizzy_shell press of variant 1 adds 8, a bomb press 800; only the top
  // fifth drains.
  const struct {
    Mash kind;
    int16_t before;
    bool full;
  } cases[] = {{Mash::kDizzy, 9992, true}, {Mash::kBomb, 9200, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    difficulty_ = 6;
    begin(kind_of(c.kind), 0, 30, 1, {0, 0, 0, 0, 0, 25});
    frame(0);
    state().meter_fill() = c.before;
    frame(kCommandButtonA, kCommandButtonA);
    EXPECT_EQ(state().meter_fill(), 10000);
    EXPECT_EQ(state().meter_full(), c.full ? 1 : 0);
    frame(0);
    EXPECT_EQ(state().meter_fill(), c.full ? 10000 : 10000 - 25);  // a full meter no longer drains
  }
}

TEST_F(MashMeterTest, FireShellAddsOnEachReleaseAndSubtractsOnASwingRight) {
  difficulty_ = 4;  // entry 60: a swing is 570
  begin(kind_of(Mash::kFire), 0, 40, 0, {0, 0, 0, 0, 0, 0});
  const struct {
    uint32_t held, pressed;
    int fill;
  } frames_in[] = {
      {kCommandStickLeft, 0, 0},
      {kCommandStickLeft, 0, 0},
      {0, 0, 570},
      {0, 0, 570},
      {kCommandStickLeft, 0, 570},
      {0, kCommandStickRight, 570},  // released (+570) and swung (-570) at once
      {0, kCommandStickRight, 0},
      {0, kCommandStickRight, 0},  // not below 0
      {kCommandStickLeft, kCommandStickRight, 0},
      {0, 0, 570},
  };
  for (const auto& f : frames_in) {
    frame(f.held, f.pressed);
    EXPECT_EQ(state().meter_fill(), f.fill);
  }
}

TEST_F(MashMeterTest, FireShellStagesClimbAndFallOneStepAFrame) {
  // A partner of level 1, whose marks are 20, 40, 60, 80, 100 percent.
  const addr_t partner = alloc(0x450), print = alloc(ActorBlueprint::kSize);
  ActorBlueprint(rdram, print).level() = 1;
  BattleActor(rdram, partner).blueprint_ptr() = print;
  difficulty_ = 7;  // entry 120: a swing is 1140
  begin(kind_of(Mash::kFire), 0, 60, 0, {0, 0, 0, 0, 0, 0});
  battle().partner_actor() = partner;
  const int32_t marks[5] = {20, 40, 60, 80, 100};
  for (int i = 0; i < 5; ++i)
    guest::store<int32_t>(rdram, 0x802A9974 + 4 * static_cast<uint32_t>(i), marks[i]);
  frame(0);  // the phase begins: stage 0
  EXPECT_EQ(battle().action_stage(), 0);
  // Jump the meter to 65 percent: the stage climbs one a frame to 3.
  for (const int want : {1, 2, 3, 3}) {
    state().meter_fill() = 6500;
    frame(0);
    EXPECT_EQ(battle().action_stage(), want);
  }
  // Down to 30 percent: it falls one a frame to 1.
  for (const int want : {2, 1, 1}) {
    state().meter_fill() = 3000;
    frame(0);
    EXPECT_EQ(battle().action_stage(), want);
  }
  // A level exactly at a mark stands on it.
  for (const int want : {2, 2}) {
    state().meter_fill() = 4000;
    frame(0);
    EXPECT_EQ(battle().action_stage(), want);
  }
}

TEST_F(MashMeterTest, TheMeterFlashesOnceFullAndTheFullMarkShowsEvenWithoutTheHud) {
  difficulty_ = 7;  // entry 120: variant 1 of dizzy adds 10
  begin(kind_of(Mash::kDizzy), 0, 30, 1, {0, 0, 0, 0, 0, 0});
  state().show_hud() = 0;
  frame(0);
  state().meter_fill() = 9999;
  EXPECT_EQ(calls_to(call::draw_meter_standard.address).size(), 1u);
  EXPECT_TRUE(calls_to(call::draw_meter_blinking.address).empty());
  frame(kCommandButtonA, kCommandButtonA);
  EXPECT_EQ(state().meter_full(), 1);
  const auto flashing = calls_to(call::draw_meter_blinking.address);
  ASSERT_EQ(flashing.size(), 1u);
  EXPECT_EQ(flashing[0].arg(0), -48);  // the frame element, never slid in: start came first
  EXPECT_EQ(flashing[0].arg(1), 108);
  EXPECT_EQ(flashing[0].arg(2), 100);
  EXPECT_EQ(hud(2).flags & kCommandElementHidden, 0u);
  EXPECT_EQ(hud(2).x, -48 + 50);
  EXPECT_EQ(hud(2).y, 108);
  EXPECT_NE(hud(0).flags & kCommandElementHidden, 0u);
}

}  // namespace
}  // namespace mash_meter_test
}  // namespace game::battle_testing
