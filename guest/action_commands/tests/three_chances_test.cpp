// The three-chances command over frames of A presses: a model of the three windows (a
// chance decided by the first press its scans meet, too early among the oldest five
// entries) against the command's hits, icons, outcome, cues and timing.

#include <set>

#include "command_fixture.h"
#include "data/action_commands.h"
#include "data/battle_actors.h"

namespace game::battle_testing {
namespace three_chances_test {
namespace {

constexpr CommandOverlay kThreeChancesOverlay{22, 0x42A4F0, 0x2200};
// The two values of each difficulty; their sum sets the windows.
constexpr int32_t kRows[8][2] = {{0, 0}, {1, 1}, {2, 3}, {4, 4}, {3, 0}, {5, 6}, {1, 0}, {0, 2}};
constexpr addr_t kCountScripts[5] = {0x80401000, 0x80401100, 0x80401200, 0x80401300, 0x80401400};

// The frames (counted from the start, 1 on the first) a chance's six scans end on, and
// how many entries each covers.
struct ChanceWindow {
  int first, length;
};

// Whether a chance is hit, from the earliest press its scans can reach.
bool chance_hit(const std::set<int>& presses, ChanceWindow w, bool automatic) {
  if (automatic)
    return true;
  const int oldest = w.first - w.length + 1;
  for (const int g : presses) {
    if (g < oldest || g > w.first + 5)
      continue;
    if (g <= w.first)
      return g - oldest >= 5;  // seen by the first scan, at its place in it
    return w.length >= 6;      // first seen as the newest entry of a later scan
  }
  return false;
}

class ThreeChancesCommandTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    const ActionCommandOverlayEntry row = ActionCommandOverlayEntry(rdram, data::kActionCommandOverlayTable).at(22);
    row.rom_start() = kThreeChancesOverlay.rom;
    row.rom_end() = kThreeChancesOverlay.rom + kThreeChancesOverlay.size;
    row.load_address() = kCommandAddress;
    load_command(kThreeChancesOverlay);
    for (uint32_t d = 0; d < 8; ++d) {
      guest::store<int32_t>(rdram, data::kThreeChancesWindows + 8 * d, kRows[d][0]);
      guest::store<int32_t>(rdram, data::kThreeChancesWindows + 8 * d + 4, kRows[d][1]);
    }
    for (uint32_t k = 0; k < 5; ++k)
      guest::store<addr_t>(rdram, data::kThreeChancesCountScripts + 4 * k, kCountScripts[k]);
    stand_in(call::hud_element_current_script.address,
             [](uint8_t*, recomp_context* ctx) { ctx->r2 = model_element(static_cast<int32_t>(ctx->r4)).script; });
  }
  void init(int32_t variant) {
    state().show_hud() = 1;
    run_native(call::action_command_three_chances_init.address, variant);
  }
  void start(int32_t prepare, int32_t input, int32_t difficulty) {
    run_native(call::action_command_three_chances_start.address, prepare, input, difficulty);
  }
  // The sounds started during the last frame.
  std::vector<int32_t> new_sounds(size_t& seen) {
    const auto all = calls_to(call::sound_start.address);
    std::vector<int32_t> out;
    for (; seen < all.size(); ++seen)
      out.push_back(all[seen].arg(0));
    return out;
  }
};

TEST_F(ThreeChancesCommandTest, EachChanceIsDecidedByTheFirstPressItsScansMeet) {
  const struct {
    const char* name;
    int difficulty, duration;
    std::vector<int> presses;  // frames from the first frame of chance 1 (0 there)
    bool automatic;
  } cases[] = {
      {"nothing pressed", 1, 100, {}, false},
      {"each press on its chance's first frame", 1, 100, {0, 20, 40}, false},
      {"a press among the oldest entries spoils the chance", 1, 100, {-5, 1, 21, 41}, false},
      {"the sixth frame is the last of a window", 3, 100, {5, 26, 45}, false},
      {"long before the window nothing counts", 3, 130, {-13, -30, 20}, false},
      {"with no window the first chance is only too early", 0, 100, {0, 1, 2, 20, 40}, false},
      {"with no window a press on a later frame is too early too", 0, 100, {3}, false},
      {"two hits in a long countdown", 2, 180, {-4, 25}, false},
      {"just inside and just too early", 5, 100, {-10, 19 - 10, 40 - 9}, false},
      {"the helper hits every chance", 6, 100, {}, true},
      {"the helper despite an early press", 7, 100, {-3, 18}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clear(battle_record.address, BattleRecord::kSize);
    battle().action_command_mode() = 1;
    clear(player_stats.address, PlayerStatsRecord::kSize);
    clear(action_command_state.address, ActionCommandState::kSize);
    model_hud() = ModelHud{};
    recorded().clear();
    init(0);
    for (int f = 0; f < 40; ++f)
      frame(0);
    constexpr int kPrepare = 4;
    start(kPrepare, c.duration, c.difficulty);
    state().auto_succeed() = c.automatic ? 1 : 0;
    const int countdown = std::max(c.duration - 60, 42);
    const int first = kPrepare + countdown + 1;  // chance 1's first frame
    const int w = kRows[c.difficulty][0] + kRows[c.difficulty][1];
    const ChanceWindow windows[3] = {
        {first, w + 5}, {first + 20, std::max(w + 4, 6)}, {first + 40, std::max(w + 3, 6)}};
    std::set<int> presses;
    for (const int p : c.presses)
      presses.insert(first + p);
    // The sounds expected on their frames: the cues, then each indicator two frames early.
    std::map<int, std::vector<int32_t>> want_sounds = {{kPrepare + countdown - 41, {0x233}},
                                                       {kPrepare + countdown - 21, {0x233}},
                                                       {first - 2, {0x234}},
                                                       {first + 18, {0x234}},
                                                       {first + 38, {0x234}}};
    size_t seen = 0;
    const int outcome = first + 46;
    for (int f = 1; f < outcome; ++f) {
      const uint32_t word = presses.count(f) ? kCommandButtonA : 0;
      frame(word, word);
      const auto sounds = new_sounds(seen);
      const auto it = want_sounds.find(f);
      EXPECT_EQ(sounds, it == want_sounds.end() ? std::vector<int32_t>{} : it->second) << "frame " << f;
    }
    EXPECT_EQ(battle().action_result(), 0);
    EXPECT_EQ(state().command_state(), 16);
    frame(0);
    int hits = 0;
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      const bool hit = chance_hit(presses, windows[k], c.automatic);
      hits += hit ? 1 : 0;
      const ModelElement& icon = hud(6 + k);
      ASSERT_FALSE(icon.scripts.empty());
      EXPECT_EQ(icon.scripts.back(), hit ? data::kThreeChancesHitScript : data::kThreeChancesMissScript);
      EXPECT_EQ(icon.x, 78 + 20 * k);
      EXPECT_EQ(icon.y, 118);
      EXPECT_EQ(icon.flags & kCommandElementHidden, 0u);
      EXPECT_EQ(hud(2 + k).script, 0x80292788u);
    }
    EXPECT_EQ(battle().action_result(), 1 + hits);
    EXPECT_EQ(level(), 1 + hits);
    EXPECT_EQ(rating(), 1);
    EXPECT_EQ(successes(), hits == 2 && !c.automatic ? 1 : 0);
    EXPECT_EQ(hud(0).script, 0x80108B28u);
    EXPECT_EQ(hud(10).script, kCountScripts[1 + hits]);
    for (int f = 0; f < 5; ++f)
      frame(0);
    EXPECT_EQ(state().command_id(), 22);
    frame(0);
    EXPECT_EQ(state().command_id(), 0);
  }
}

TEST_F(ThreeChancesCommandTest, TheIconShowsAsSoonAsTheChanceIsDecided) {
  init(1);
  start(0, 100, 1);  // countdown of 42 frames; chance 1 from frame 43, 7 entries a scan
  for (int f = 1; f <= 42; ++f)
    frame(0);
  EXPECT_TRUE(hud(6).scripts.empty());
  EXPECT_EQ(state().command_state(), 12);
  frame(kCommandButtonA, kCommandButtonA);  // the chance's first frame: a hit
  EXPECT_EQ(hud(6).scripts, (std::vector<addr_t>{data::kThreeChancesHitScript}));
  EXPECT_EQ(level(), 2);
  EXPECT_EQ(hud(10).script, kCountScripts[2]);  // the counter follows in the same draw
  for (int f = 0; f < 4; ++f)
    frame(kCommandButtonA, kCommandButtonA);  // no second hit in one chance
  EXPECT_EQ(level(), 2);
  EXPECT_EQ(hud(6).scripts.size(), 5u);  // shown again on frames 1 to 4 and the sixth
  frame(0);
  EXPECT_EQ(hud(6).scripts.size(), 6u);
  for (int f = 0; f < 14; ++f)
    frame(0);
  EXPECT_EQ(hud(6).scripts.size(), 6u);
  EXPECT_EQ(state().command_state(), 13);
}

TEST_F(ThreeChancesCommandTest, InitCreatesTheElementsAndTheSlidePlacesThem) {
  battle().action_rating() = 9;
  init(2);
  EXPECT_EQ(battle().action_success_threshold(), 5);
  EXPECT_EQ(battle().action_command_table(), data::kThreeChancesWindows);
  EXPECT_EQ(rating(), 0);
  EXPECT_EQ(level(), 1);
  EXPECT_EQ(state().command_id(), 22);
  EXPECT_EQ(state().variant(), 2);
  ASSERT_EQ(model_hud().elements.size(), 12u);
  const struct {
    int k;
    addr_t script;
    uint32_t flags;
    int x, y;  // after the slide
  } elements[] = {{0, 0x80108B28, 0x82, 50, 80},  {1, 0x80292AFC, 0x82, 78, 108},  {2, 0x8029275C, 0x82, 71, 104},
                  {3, 0x8029275C, 0x82, 91, 104}, {4, 0x8029275C, 0x82, 111, 104}, {6, 0x80292B54, 0x82, -48, 80},
                  {7, 0x80292B54, 0x82, -48, 80}, {8, 0x80292B54, 0x82, -48, 80},  {10, kCountScripts[1], 0, 141, 93},
                  {11, 0x802928A0, 0, 45, 109},   {12, 0x80292848, 0, 57, 109},    {13, 0x802AB158, 0, 142, 103}};
  for (const auto& e : elements) {
    EXPECT_EQ(hud(e.k).script, e.script) << e.k;
    EXPECT_EQ(hud(e.k).flags, e.flags) << e.k;
  }
  frame(0);
  for (int f = 0; f < 30; ++f)
    frame(0);
  EXPECT_EQ(state().hud_x(), -48);  // the slide waits thirty frames
  for (int f = 0; f < 5; ++f)
    frame(0);
  EXPECT_EQ(state().hud_x(), 50);
  for (const auto& e : elements) {
    EXPECT_EQ(hud(e.k).x, e.x) << e.k;
    EXPECT_EQ(hud(e.k).y, e.y) << e.k;
    EXPECT_EQ(hud(e.k).flags & kCommandElementHidden, (e.k >= 6 && e.k <= 8) ? 2u : 0u) << e.k;
  }
  model_hud().drawn.clear();
  frame(0);
  std::vector<int32_t> order;
  for (const auto& [id, visible] : model_hud().drawn)
    order.push_back(id);
  std::vector<int32_t> want;
  for (const int k : {0, 1, 2, 3, 4, 6, 7, 8, 13, 10, 11, 12})
    want.push_back(element(k));
  EXPECT_EQ(order, want);
}

TEST_F(ThreeChancesCommandTest, AnUnknownVariantHasNoBadgeToDrawOrFree) {
  init(5);
  ASSERT_EQ(model_hud().elements.size(), 11u);
  state().hud_element_ids(13) = 999;  // a stale id the command must leave alone
  for (int f = 0; f < 40; ++f)
    frame(0);
  EXPECT_EQ(hud(10).x, -48 + 20 * 0);  // not placed for another variant
  model_hud().drawn.clear();
  frame(0);
  EXPECT_EQ(model_hud().drawn.size(), 11u);
  call::action_command_free(rdram);
  for (const auto& [id, e] : model_hud().elements)
    EXPECT_FALSE(e.live) << id;
}

TEST_F(ThreeChancesCommandTest, WithCommandsOffNothingIsCreated) {
  battle().action_command_mode() = 0;
  battle().action_result() = 3;
  init(0);
  EXPECT_EQ(battle().action_result(), 0);
  EXPECT_TRUE(model_hud().elements.empty());
  EXPECT_EQ(state().command_id(), 0);
}

}  // namespace
}  // namespace three_chances_test
}  // namespace game::battle_testing
