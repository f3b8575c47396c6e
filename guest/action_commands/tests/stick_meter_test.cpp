// The stick-swung meter commands over frames of stick words: each command's fill against
// a model of its drain, gain, loss and full rule, the level, spike_surge's stick phase,
// the stages by the partner's level, the outcome and its rating, spook's fixed failure
// and emptying, the slide-in and the draw of the meter and its full mark.

#include <algorithm>
#include <map>

#include "command_fixture.h"
#include "data/battle_actors.h"
#include "game_data/battle_actor.h"

namespace game::battle_testing {
namespace stick_meter_test {
namespace {

// Runs four overlay commands frame by frame and checks their meter, level, stage, rating and HUD.
// Most tests go through begin, which loads the overlay, fills its guest tables, clears the battle
// and player records and then runs the native init and start. Data words go through put into both
// guest memory and words_, and StickModel reads the latter, so command and model work from the
// same numbers. The model must be given the same stick words as the command on each input frame,
// and none of the prepare frames, or the two fall out of step.
inline constexpr CommandOverlay kAirRaidOverlay{14, 0x429320, 0xA00}, kSmackOverlay{18, 0x42E3A0, 0xA80},
    kSpikeSurgeOverlay{19, 0x42EE20, 0x8C0}, kSpookOverlay{21, 0x430020, 0x980};

enum class Stick { kAirRaid, kSmack, kSpook, kSpike };
// stages is indexed by the partner's level, 0 to 2. strong_stage, where it is not zero, replaces
// the level 2 entry when the variant is not zero.
struct StickKind {
  Stick kind;
  CommandOverlay overlay;
  addr_t table, drain;
  addr_t stages[3], strong_stage;  // 0: none
  addr_t init, start;
};
const StickKind kKinds[] = {
    {Stick::kAirRaid,
     kAirRaidOverlay,
     0x80294360,
     0x802A9970,
     {0x802A9984, 0x802A9994, 0x802A99A8},
     0,
     call::action_command_air_raid_init.address,
     call::action_command_air_raid_start.address},
    {Stick::kSmack,
     kSmackOverlay,
     0x802943E0,
     0x802A99D0,
     {0x802A99E4, 0x802A99F4, 0x802A9A08},
     0x802A9A20,
     call::action_command_smack_init.address,
     call::action_command_smack_start.address},
    {Stick::kSpook,
     kSpookOverlay,
     0x80294440,
     0x802A9920,
     {0, 0, 0},
     0,
     call::action_command_spook_init.address,
     call::action_command_spook_start.address},
    {Stick::kSpike,
     kSpikeSurgeOverlay,
     0x80294400,
     0x802A9860,
     {0, 0, 0},
     0,
     call::action_command_spike_surge_init.address,
     call::action_command_spike_surge_start.address},
};
const StickKind& kind_of(Stick s) {
  return *std::find_if(std::begin(kKinds), std::end(kKinds), [&](const StickKind& k) { return k.kind == s; });
}

// The model takes its entry from this array, while the command reads the table that begin writes
// with the same eight numbers, so both lists have to change together.
constexpr int32_t kEntries[8] = {0, 10, 20, 40, 60, 80, 100, 120};
constexpr int32_t kGood = 60, kFull = 100;
constexpr uint32_t L = kCommandStickLeft, R = kCommandStickRight;

// The overlay's data as the test wrote it, read by the model as the command reads it.
using Words = std::map<addr_t, int32_t>;

// One input frame of a stick command, modelled apart from the code.
struct StickModel {
  Stick kind;
  int s, T;
  const Words& words;
  addr_t drain, stage_marks;  // stage_marks 0: no stage
  int fill = 0, stage = 0, phase = 0;
  bool full = false, armed = false;
  uint32_t prev_held = 0;

  // Fill is in hundredths of a percent, and the divisions drop the remainder. At entry 120
  // air_raid adds 850 * 120 / 100 = 1020, but spook with s = 3 adds only 850 * 3 * 120 / 10000 =
  // 30, which a single drain of 30 removes on the next frame.
  int gain() const {
    switch (kind) {
      case Stick::kAirRaid:
        return 850 * T / 100;
      case Stick::kSmack:
        return s == 0 ? 13 * T : 850 * T / 100;
      case Stick::kSpook:
        return s == 0 ? 100 : 850 * s * T / 10000;
      case Stick::kSpike:
        return 1250 * T / 100;
    }
    return 0;
  }
  // At entry 100 smack loses 1100 to a flick. That is less than its gain of 1300 at s = 0, but
  // more than its gain of 850 at any other s.
  int loss() const { return kind == Stick::kSmack ? 11 * T : gain(); }
  int word(addr_t at) const { return words.at(at); }

  void frame(uint32_t held, uint32_t pressed) {
    if (!full) {
      // The drain is picked from the fill before this frame's stick is applied. Fills of 9000 and
      // 9999 both use word 4; exactly 10000 uses word 5, which can happen because full needs more
      // than 10000.
      const int d = kind == Stick::kSpook && s == 0 ? 10 : word(drain + 4 * (fill / kFull / 20)) & 0xFFFF;
      // Stopping at zero before the gain keeps the drain from eating into it: a fill of 5, a drain
      // of 30 and a gain of 510 leave 510, not 485.
      fill = std::max(fill - d, 0);
      // spike_surge gains on the press itself. The others gain once when a held left is let go,
      // however long it was held, so holding left throughout adds nothing.
      if (kind == Stick::kSpike) {
        if (pressed & L)
          fill += gain();
      } else if (held & L) {
        armed = true;
      } else if (armed) {
        fill += gain();
        // The cap applies only on a gain, so the meter can stand at 500 and then drain by 10. With
        // a release every third frame each cycle nets 70, and 13 releases would otherwise reach
        // 940.
        if (kind == Stick::kSpook && s == 0)
          fill = std::min(fill, 500);
        armed = false;
      }
      if (pressed & R)
        fill -= loss();
    }
    fill = std::max(fill, 0);
    // Nothing resets full, so once the fill has passed the top neither the drain nor the stick
    // changes it again.
    if (fill > 10000) {
      fill = 10000;
      full = true;
    }
    // The phase is read from the previous frame's word, so it lags by one, and right wins if both
    // bits are set. The step to 2 needs a frame after the release without right held: L, 0, 0
    // gives 0, 1, 2, while L, 0, R gives 0, 1, 1 and then -1. prev_held must be updated last.
    if (kind == Stick::kSpike) {
      if (prev_held & L)
        phase = 1;
      if (prev_held & R)
        phase = -1;
      if (!(prev_held & L) && !(held & R) && phase == 1)
        phase = 2;
      prev_held = held;
    }
    if (stage_marks != 0) {
      // The stage moves by at most one a frame: with marks 12, 21 and 30, a jump to 35 percent
      // takes three frames to reach stage 3. The second test cannot undo the first, because stage
      // - 1 then names the mark just met.
      const int p = fill / 100;
      if (p >= word(stage_marks + 4 * stage))
        ++stage;
      if (stage > 0 && p < word(stage_marks + 4 * (stage - 1)))
        --stage;
    }
  }
  // A fill from 1 to 99 gives 0, which is distinct from the -1 of an empty meter.
  int result() const { return fill == 0 || (kind == Stick::kSpook && s == 0) ? -1 : fill / 100; }
};

class StickMeterTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    state().threshold_count() = 2;
    state().meter_thresholds(1) = kGood;
    state().meter_thresholds(2) = kFull;
    for (const StickKind& k : kKinds) {
      const ActionCommandOverlayEntry row =
          ActionCommandOverlayEntry(rdram, data::kActionCommandOverlayTable).at(k.overlay.id);
      row.rom_start() = k.overlay.rom;
      row.rom_end() = k.overlay.rom + k.overlay.size;
      row.load_address() = kCommandAddress;
    }
  }
  void put(addr_t at, int32_t v) {
    guest::store<int32_t>(rdram, at, v);
    words_[at] = v;
  }
  // The overlay's data: drains by fifth (with a high half the command must ignore), and
  // stage marks rising through the tables from each command's first.
  void write_data(const StickKind& k, const std::vector<int32_t>& drains) {
    // For air_raid and smack the sixth drain word, at drain + 0x14, has the same address as
    // stages[0]. The stage loop runs second, so that word ends as 12, in guest memory and in
    // words_ alike.
    for (size_t i = 0; i < drains.size(); ++i)
      put(k.drain + 4 * static_cast<uint32_t>(i), (0x7 << 16) | drains[i]);
    if (k.stages[0] != 0)
      for (uint32_t i = 0; i < 40; ++i)
        put(k.stages[0] + 4 * i, 12 + 9 * static_cast<int32_t>(i % 11));
  }
  void begin(const StickKind& k, int prepare, int time, int variant, const std::vector<int32_t>& drains,
             int partner_level = 0) {
    // The order matters: the mode is set after the battle record is cleared, which would wipe it,
    // and the partner and its level are in place before init runs. difficulty_ is read here, so a
    // test sets it before calling begin.
    load_command(k.overlay);
    write_table(k.table, {0, 10, 20, 40, 60, 80, 100, 120});
    write_data(k, drains);
    clear(battle_record.address, BattleRecord::kSize);
    battle().action_command_mode() = 1;
    clear(player_stats.address, PlayerStatsRecord::kSize);
    const addr_t partner = alloc(0x450), print = alloc(ActorBlueprint::kSize);
    ActorBlueprint(rdram, print).level() = static_cast<uint8_t>(partner_level);
    BattleActor(rdram, partner).blueprint_ptr() = print;
    battle().partner_actor() = partner;
    run_native(k.init);
    if (k.kind == Stick::kSpike)
      run_native(k.start, prepare, time, difficulty_);
    else
      run_native(k.start, prepare, time, difficulty_, variant);
  }
  addr_t stage_marks(const StickKind& k, int partner_level, int variant) const {
    // This test comes first because stages has three entries; a level 3 partner gets no stage at
    // all.
    if (partner_level > 2 || k.stages[0] == 0)
      return 0;
    if (partner_level == 2 && variant != 0 && k.strong_stage != 0)
      return k.strong_stage;
    return k.stages[partner_level];
  }
  int difficulty_ = 4;
  Words words_;
};

// The frame's stick words by pattern: 0 a mixed sequence, 1 held left throughout, 2 pulled
// and let go in turn, 3 flicks left with a flick right now and then, 4 pulled and let go
// for 24 frames and then flicked right now and then, so that the meter climbs and falls.
std::pair<uint32_t, uint32_t> stick_input(int pattern, int f) {
  switch (pattern) {
    case 1:
      return {L, 0};
    case 2:
      return {f % 3 == 2 ? 0u : L, 0};
    case 3:
      return {0, f % 2 == 0 ? L : f % 7 == 3 ? R : 0u};
    case 4:
      return f < 24 ? std::pair<uint32_t, uint32_t>{f % 3 == 2 ? 0u : L, 0}
                    : std::pair<uint32_t, uint32_t>{0, f % 4 == 0 ? R : 0u};
    default: {
      static constexpr std::pair<uint32_t, uint32_t> kMix[] = {{L, 0}, {L, 0}, {0, 0}, {L, L}, {0, R},
                                                               {R, R}, {0, L}, {L, 0}, {0, R}, {0, 0}};
      // 7 shares no factor with 10, so each ten frames visit every pair once, and f / 10 shifts
      // the start: 0, 7, 4, 1 in the first block, then 1, 8, 5, 2 in the second.
      return kMix[(f * 7 + f / 10) % 10];
    }
  }
}

TEST_F(StickMeterTest, TheFillLevelStageAndOutcomeFollowEachCommandsRules) {
  const struct {
    Stick kind;
    int variant, difficulty, time, pattern, partner;
  } cases[] = {
      {Stick::kAirRaid, 0, 4, 40, 0, 0}, {Stick::kAirRaid, 3, 7, 60, 2, 1}, {Stick::kAirRaid, 0, 7, 50, 2, 2},
      {Stick::kAirRaid, 0, 5, 30, 1, 0}, {Stick::kAirRaid, 0, 7, 40, 2, 3}, {Stick::kAirRaid, 0, 6, 50, 4, 0},
      {Stick::kAirRaid, 0, 7, 50, 4, 2}, {Stick::kSmack, 0, 6, 60, 0, 1},   {Stick::kSmack, 1, 7, 50, 4, 2},
      {Stick::kSmack, 0, 5, 50, 4, 1},   {Stick::kSpook, 3, 7, 50, 4, 0},   {Stick::kSpike, 0, 6, 50, 4, 0},
      {Stick::kSmack, 2, 7, 60, 2, 2},   {Stick::kSmack, 0, 7, 60, 2, 2},   {Stick::kSmack, 1, 3, 40, 0, 0},
      {Stick::kSpook, 0, 7, 40, 2, 0},   {Stick::kSpook, 2, 7, 60, 2, 0},   {Stick::kSpook, 5, 6, 50, 0, 0},
      {Stick::kSpook, 1, 1, 20, 1, 0},   {Stick::kSpike, 0, 4, 50, 3, 0},   {Stick::kSpike, 0, 7, 80, 3, 0},
      {Stick::kSpike, 0, 5, 50, 0, 0},   {Stick::kSpike, 0, 2, 20, 1, 0},
  };
  const std::vector<int32_t> drains = {30, 40, 50, 60, 70, 80};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "kind " << static_cast<int>(c.kind) << " variant " << c.variant
                                      << " difficulty " << c.difficulty << " pattern " << c.pattern << " partner "
                                      << c.partner);
    const StickKind& k = kind_of(c.kind);
    difficulty_ = c.difficulty;
    words_.clear();
    begin(k, 2, c.time, c.variant, drains, c.partner);
    const int s = c.kind == Stick::kSpike ? 0 : c.variant;
    StickModel model{c.kind, s, kEntries[c.difficulty], words_, k.drain, stage_marks(k, c.partner, c.variant)};
    frame(0);
    frame(0);  // the prepare frames
    // The range is inclusive: a time of 40 gives 41 input frames, and the last both moves the
    // meter and settles the outcome. That is why spike_surge's percentage check leaves it out.
    for (int f = 0; f <= c.time; ++f) {
      const auto [held, pressed] = stick_input(c.pattern, f);
      frame(held, pressed);
      model.frame(held, pressed);
      ASSERT_EQ(state().meter_fill(), model.fill) << "input frame " << f;
      ASSERT_EQ(state().meter_full(), model.full ? 1 : 0) << f;
      if (c.kind == Stick::kSpike) {
        ASSERT_EQ(level(), model.phase) << f;
        if (f < c.time) {
          ASSERT_EQ(battle().action_result(), model.fill / 100) << f;
        }
      } else {
        ASSERT_EQ(level(), model.fill / 100) << f;
      }
      ASSERT_EQ(battle().action_stage(), model.stage) << f;
    }
    EXPECT_EQ(state().command_state(), kCommandLinger);
    EXPECT_EQ(battle().action_result(), model.result());
    EXPECT_EQ(rating(), model.result() > kGood ? 1 : -2);
    EXPECT_EQ(successes(), model.result() == 100 ? 1 : 0);
    EXPECT_EQ(calls_to(call::sound_start_ex.address).size(), 1u);
    EXPECT_EQ(calls_to(call::sound_halt.address).size(), 1u);
    EXPECT_EQ(player_stats(rdram).stat_counters(kActionCommandAttempts), 1);
    recorded().clear();
  }
}

TEST_F(StickMeterTest, SpikeSurgeReportsTheStickPhaseFromThePreviousFrame) {
  begin(kind_of(Stick::kSpike), 0, 40, 0, {0, 0, 0, 0, 0, 0});
  const struct {
    uint32_t held;
    int8_t phase;
  } frames_in[] = {
      {0, 0},  {L, 0},  {L, 1},  {L, 1},  {0, 1}, {0, 2}, {0, 2},  // held three frames, let go
      {R, 2},  {R, -1}, {0, -1}, {0, -1},                          // held right: -1 until held left again
      {L, -1}, {R, 1},  {0, -1}, {L, -1}, {L, 1}, {R, 1}, {0, -1},
  };
  // A new hold or release shows one frame late. Near the end the stick goes from left straight to
  // right, which gives 1 and then -1 without passing through 2.
  for (const auto& f : frames_in) {
    frame(f.held);
    EXPECT_EQ(level(), f.phase);
  }
}

TEST_F(StickMeterTest, AMeterAtExactlyTheTopIsNotFullAndAFullOneIgnoresTheStick) {
  // spike_surge at entry 80: a flick adds 1000; only the top fifth drains.
  difficulty_ = 5;
  begin(kind_of(Stick::kSpike), 0, 30, 0, {0, 0, 0, 0, 0, 25});
  frame(0);
  // 90 percent uses the fifth drain word, which is 0, so the flick lands on exactly 10000. The
  // sixth word then takes 25, and from 9975 the next flick gives 10975, which is cut to the top
  // and sets full.
  state().meter_fill() = 9000;
  frame(0, L);
  EXPECT_EQ(state().meter_fill(), 10000);
  EXPECT_EQ(state().meter_full(), 0);
  frame(0);
  EXPECT_EQ(state().meter_fill(), 10000 - 25);
  frame(0, L);
  EXPECT_EQ(state().meter_fill(), 10000);
  EXPECT_EQ(state().meter_full(), 1);
  EXPECT_EQ(hud(2).flags & kCommandElementHidden, 0u);
  EXPECT_EQ(hud(2).x, -48 + 50);
  EXPECT_EQ(hud(2).y, 80 + 28);
  for (const uint32_t pressed : {R, R, 0u}) {
    frame(0, pressed);
    EXPECT_EQ(state().meter_fill(), 10000);
  }
  const auto flashing = calls_to(call::draw_meter_blinking.address);
  ASSERT_FALSE(flashing.empty());
  EXPECT_EQ(flashing.back().arg(2), 100);
  EXPECT_EQ(calls_to(call::draw_meter_standard.address).size(), 3u);  // the frames before full
}

TEST_F(StickMeterTest, AReleaseAndAFlickOnOneFrameBothApplyGainFirst) {
  // smack without strength at entry 100: a release adds 1300 and a flick takes 1100.
  difficulty_ = 6;
  begin(kind_of(Stick::kSmack), 0, 30, 0, {0, 0, 0, 0, 0, 0});
  const struct {
    uint32_t held, pressed;
    int fill;
  } frames_in[] = {{L, 0, 0}, {0, R, 200}, {L, 0, 200}, {0, 0, 1500}, {0, R, 400}, {0, R, 0}, {L, R, 0}, {0, 0, 1300}};
  // In the second row 1300 is added and 1100 taken; taking first and stopping at zero would leave
  // 1300. The last two rows show that a loss from an empty meter is not carried over and that a
  // right flick does not cancel the pull.
  for (const auto& f : frames_in) {
    frame(f.held, f.pressed);
    EXPECT_EQ(state().meter_fill(), f.fill);
  }
}

TEST_F(StickMeterTest, SpookWithoutStrengthCapsAtATwentiethFailsAndEmpties) {
  begin(kind_of(Stick::kSpook), 0, 12, 0, {0, 0, 0, 0, 0, 0});
  // Releases fall on odd frames. The first leaves 100 and each later pair of frames nets 80, so
  // the sixth, at f = 11, reaches 500 and the last frame drains 10.
  for (int f = 0; f <= 12; ++f)
    frame(f % 2 == 0 ? L : 0);
  EXPECT_EQ(state().meter_fill(), 500 - 10);
  EXPECT_EQ(battle().action_result(), -1);
  EXPECT_EQ(rating(), -2);
  for (const int want : {390, 290, 190, 90, 0, 0}) {
    frame(0);
    EXPECT_EQ(state().meter_fill(), want);
  }
  EXPECT_EQ(state().command_id(), 0);  // freed after the linger
}

TEST_F(StickMeterTest, TheRatingNeedsMoreThanTheGoodMark) {
  // air_raid at entry 40: a release adds 340; the meter does not drain.
  const struct {
    int16_t fill;
    int8_t rating;
  } cases[] = {{8100 - 340, 1}, {8000 - 340, -2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fill);
    difficulty_ = 3;
    begin(kind_of(Stick::kAirRaid), 0, 1, 0, {0, 0, 0, 0, 0, 0});
    state().meter_thresholds(1) = 80;
    // With a time of 1 the next frame is the last. Writing the fill between pull and release makes
    // the release end on exactly 81 or 80 percent, just above the mark of 80 or right on it.
    frame(L);
    state().meter_fill() = c.fill;
    frame(0);
    EXPECT_EQ(battle().action_result(), (c.fill + 340) / 100);
    EXPECT_EQ(rating(), c.rating);
  }
}

TEST_F(StickMeterTest, InitBuildsTheHudAndTheSlideInWaitsExceptForSpook) {
  const struct {
    Stick kind;
    int waits;
    int8_t threshold, rating;
  } cases[] = {{Stick::kAirRaid, 30, 100, 127},
               {Stick::kSmack, 30, 100, 127},
               {Stick::kSpook, 0, 100, 127},
               {Stick::kSpike, 30, 16, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    const StickKind& k = kind_of(c.kind);
    load_command(k.overlay);
    clear(battle_record.address, BattleRecord::kSize);
    battle().action_command_mode() = 1;
    run_native(k.init);
    EXPECT_EQ(state().command_id(), k.overlay.id);
    EXPECT_EQ(battle().action_success_threshold(), c.threshold);
    EXPECT_EQ(rating(), c.rating);
    const addr_t scripts[3] = {0x80108E1C, 0x80108AFC, 0x80292974};
    const int ys[3] = {80, 108, 108};
    for (int e = 0; e < 3; ++e) {
      EXPECT_EQ(hud(e).script, scripts[e]);
      EXPECT_EQ(hud(e).flags, 0x82u);
      EXPECT_EQ(hud(e).opacity, 0);
      EXPECT_EQ(hud(e).x, -48);
      EXPECT_EQ(hud(e).y, ys[e]);
    }
    // The first frame only makes the elements opaque. The wait follows, and the frame after it
    // moves them by 20, so spook already moves on its second frame.
    frame(0);
    EXPECT_EQ(hud(0).opacity, 255);
    EXPECT_EQ(hud(1).opacity, 255);
    for (int f = 0; f < c.waits; ++f)
      frame(0);
    EXPECT_EQ(hud(0).x, -48);
    frame(0);
    EXPECT_EQ(hud(0).x, -28);
    EXPECT_EQ(hud(1).x, -28);
    EXPECT_EQ(hud(1).y, 108);
    call::action_command_free(rdram);
    for (int e = 0; e < 3; ++e)
      EXPECT_FALSE(hud(e).live);
  }
}

TEST_F(StickMeterTest, WithActionCommandsOffTheResultIsZeroAndNoHudIsMade) {
  for (const StickKind& k : kKinds) {
    SCOPED_TRACE(static_cast<int>(k.kind));
    load_command(k.overlay);
    battle().action_command_mode() = 0;
    // A value other than zero beforehand shows that init itself writes the 0.
    battle().action_result() = 5;
    const size_t before = model_hud().elements.size();
    run_native(k.init);
    EXPECT_EQ(battle().action_result(), 0);
    EXPECT_EQ(model_hud().elements.size(), before);
  }
}

}  // namespace
}  // namespace stick_meter_test
}  // namespace game::battle_testing
