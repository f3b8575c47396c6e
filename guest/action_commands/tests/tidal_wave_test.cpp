// The tidal-wave command over frames of button words: a model of the row (a button
// judged from the frame it is shown on, a wrong press locking ten frames whose presses
// are judged afterwards in order, the row full after fourteen) against the command's
// outcome, meter, prompts and sounds.

#include <string>

#include "command_fixture.h"
#include "data/action_commands.h"
#include "data/battle_actors.h"

namespace game::battle_testing {
namespace tidal_wave_test {
namespace {

// Steps the native tidal-wave command frame by frame beside a small model of the same row and
// requires the two to agree. The fixture loads the command, fills its tables and scripts its
// random draws; the model reads the same draws from the first one on, so both arrive at the same
// buttons. On each input frame the model's current button picks the word, the model takes it, then
// the command does, and the counts are compared. The main test goes through init, slide-in, start,
// prepare and input frames, then one more frame that brings the outcome.
constexpr CommandOverlay kTidalWaveOverlay{23, 0x42C6F0, 0x820};
// Indexed by kind, like the script addresses below. Each word is a single bit, so two of them
// combined never equal a third.
constexpr uint32_t kWords[3] = {0x8000, 0x4000, 0x0004};
constexpr addr_t kShown[3] = {0x80400100, 0x80400200, 0x80400300}, kPressed[3] = {0x80400110, 0x80400210, 0x80400310};
// Indexed by difficulty 0 to 7. SetUp writes them into the command's table, and the meter check
// works from the same numbers.
constexpr int32_t kFillSteps[8] = {40, 45, 50, 55, 60, 65, 70, 100};

// The draws the command asks for, answered in order (cycling).
std::vector<int32_t>& draws() {
  static std::vector<int32_t> d;
  return d;
}
size_t& draw_pos() {
  static size_t p = 0;
  return p;
}
// r4 carries the argument and r2 the result. The limit is 2 because kinds run 0 to 2. The list
// must not be empty, since the position is taken modulo its size.
void scripted_random(uint8_t*, recomp_context* ctx) {
  EXPECT_EQ(static_cast<int32_t>(ctx->r4), 2);
  ctx->r2 = static_cast<uint64_t>(draws()[draw_pos()++ % draws().size()]);
}

// The row as the player meets it: the kind of each button, and what each input frame
// does to it.
struct TidalModel {
  std::vector<int> kinds{-1};  // kinds[b] for buttons 1 to 15
  // Entry 0 is filler, so that presses[j] is the word of input frame j. That holds only while
  // input_frame gets j as 1, 2, 3 and so on without a gap.
  std::vector<uint32_t> presses{0};
  // cursor is the earliest frame whose press may still be judged, and locked_until is the first
  // frame that judges again.
  int button = 1, cursor = 1, locked_until = 0, right = 0, wrong = 0;
  explicit TidalModel(const std::vector<int32_t>& seq) {
    size_t n = 0;
    // The first draw makes no button; it only bars button 1 from that kind. The default draws 0,
    // 0, 1, 1, 2, 2, 1, 0, 2 give kinds 1, 2, 1, 0, 2: a repeat is thrown away and drawn again.
    // The list needs two different values, or the redraw never ends.
    int previous = seq[n++ % seq.size()];
    for (int b = 1; b <= 15; ++b) {
      int k;
      do
        k = seq[n++ % seq.size()];
      while (k == previous);
      kinds.push_back(previous = k);
    }
  }
  // Still asked for once fourteen are right and button is 15, which is why a fifteenth kind is
  // drawn.
  int kind() const { return kinds[static_cast<size_t>(button)]; }
  void input_frame(int j, uint32_t word, bool automatic) {
    presses.push_back(word);
    if (button == 15 || j < locked_until)
      return;
    // Looks back at most twenty frames, this one included, for the first press not yet judged. In
    // "w.r..r........r.r" the wrong press on frame 1 locks until 11; frame 11 then finds the press
    // of frame 3 and counts it right.
    for (int f = std::max(cursor, j - 19); f <= j; ++f) {
      const uint32_t w = presses[static_cast<size_t>(f)];
      if (!automatic && w == 0)
        continue;
      // Moves past the current frame, not just past the press found, so one frame judges one press
      // and later ones already waiting are dropped. In the example above the press of frame 6 is
      // never judged, and the row ends with three right.
      cursor = j + 1;
      if (automatic || w == kWords[kind()]) {
        ++right;
        ++button;
      } else {
        ++wrong;
        // A press judged late locks from the frame that judges it. In "w...wr.......r..r" the
        // second wrong press, made on frame 5, is judged on frame 11 and locks until 21.
        locked_until = j + 10;
      }
      return;
    }
  }
};

class TidalWaveCommandTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    const ActionCommandOverlayEntry row = ActionCommandOverlayEntry(rdram, data::kActionCommandOverlayTable).at(23);
    row.rom_start() = kTidalWaveOverlay.rom;
    row.rom_end() = kTidalWaveOverlay.rom + kTidalWaveOverlay.size;
    row.load_address() = kCommandAddress;
    load_command(kTidalWaveOverlay);
    write_table(data::kTidalWaveTable, {kFillSteps[0], kFillSteps[1], kFillSteps[2], kFillSteps[3], kFillSteps[4],
                                        kFillSteps[5], kFillSteps[6], kFillSteps[7]});
    for (uint32_t k = 0; k < 3; ++k) {
      guest::store<addr_t>(rdram, data::kTidalWaveShownScripts + 4 * k, kShown[k]);
      guest::store<addr_t>(rdram, data::kTidalWavePressedScripts + 4 * k, kPressed[k]);
    }
    stand_in(call::random_number.address, scripted_random);
    stand_in(call::hud_element_set_zoom.address, record_only<call::hud_element_set_zoom.address>);
    draws() = {0, 0, 1, 1, 2, 2, 1, 0, 2};
    draw_pos() = 0;
  }
  void init() {
    state().show_hud() = 1;
    run_native(call::action_command_tidal_wave_init.address);
  }
  void start(int32_t prepare, int32_t input, int32_t difficulty) {
    run_native(call::action_command_tidal_wave_start.address, prepare, input, difficulty);
  }
  size_t sounds(int32_t id) {
    size_t n = 0;
    for (const Recorded& c : calls_to(call::sound_start.address))
      n += c.arg(0) == id ? 1 : 0;
    return n;
  }
};

// What a frame's action presses against the model's current button: '.' nothing,
// 'r' its word, 'w' the next kind's word, 'c' its word with another button.
uint32_t press_for(char action, int kind) {
  switch (action) {
    case 'r':
      return kWords[kind];
    case 'w':
      return kWords[(kind + 1) % 3];
    case 'c':
      // Words are compared whole, so 0x8000 with 0x4000 gives 0xC000 and counts as wrong although
      // the right button is in it.
      return kWords[kind] | kWords[(kind + 1) % 3];
    default:
      return 0;
  }
}

TEST_F(TidalWaveCommandTest, RightPressesAreCountedAgainstTheModelOfTheRow) {
  const struct {
    const char* name;
    std::string actions;  // by input frame; frames past its end press nothing
    int duration, difficulty;
    bool automatic;
  } cases[] = {
      {"every frame right", std::string(40, 'r'), 40, 0, false},
      {"nothing pressed", "", 30, 1, false},
      {"a wrong press locks, the locked presses judged after", "w.r..r........r.r", 40, 2, false},
      {"a second wrong press in the catch-up relocks and drops what follows", "w...wr.......r..r", 40, 3, false},
      {"a combined word is wrong", "c.........rrr", 30, 4, false},
      {"presses on the last frames", std::string(30, '.') + "rrrrr", 33, 5, false},
      {"nine right presses", "r.r.r.r.r.r.r.r.r", 60, 6, false},
      {"ten right presses", "r.r.r.r.r.r.r.r.r.r", 60, 7, false},
      {"a press after a long wait", std::string(25, '.') + "r", 40, 0, false},
      {"the helper takes one a frame", "", 25, 1, true},
      {"the helper with little time", "", 6, 7, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    clear(battle_record.address, BattleRecord::kSize);
    battle().action_command_mode() = 1;
    clear(player_stats.address, PlayerStatsRecord::kSize);
    clear(action_command_state.address, ActionCommandState::kSize);
    model_hud() = ModelHud{};
    recorded().clear();
    // The model starts at the first draw, so the command must too, or the two rows would differ.
    draw_pos() = 0;
    init();
    for (int f = 0; f < 6; ++f)
      frame(0);
    constexpr int kPrepare = 3;
    start(kPrepare, c.duration, c.difficulty);
    state().auto_succeed() = c.automatic ? 1 : 0;
    for (int f = 0; f < kPrepare; ++f)
      frame(0);
    TidalModel model(draws());
    for (int j = 1; j <= c.duration; ++j) {
      const char action = j <= static_cast<int>(c.actions.size()) ? c.actions[static_cast<size_t>(j - 1)] : '.';
      // Taken before the model sees the frame, since a right press moves it on to the next button.
      const uint32_t word = press_for(action, model.kind());
      // The last input frame is given to the command alone: a press there must not count. With
      // presses on frames 31 to 35 and a duration of 33, only 31 and 32 do.
      if (j < c.duration)
        model.input_frame(j, word, c.automatic);
      frame(word, word);
      ASSERT_EQ(level(), model.right) << "input frame " << j;
    }
    EXPECT_EQ(battle().action_result(), 0);
    frame(0);  // the outcome
    const int want = std::min(model.right, 14);
    // No right press at all gives -1, so 0 can keep meaning that the outcome is still open.
    EXPECT_EQ(battle().action_result(), want == 0 ? -1 : want);
    EXPECT_EQ(rating(), 1);
    EXPECT_EQ(successes(), want >= 10 && !c.automatic ? 1 : 0);  // the helper's successes are not counted
    // Three right at difficulty 2 give 18 * 50 * 3 = 2700; nine at difficulty 6 would give 11340
    // and stop at 10000.
    EXPECT_EQ(state().meter_fill(), std::min(18 * kFillSteps[c.difficulty] * want, 10000));
    EXPECT_EQ(sounds(0x21C), static_cast<size_t>(want));
    EXPECT_EQ(sounds(0x21D), static_cast<size_t>(model.wrong));
    EXPECT_EQ(sounds(0x233), static_cast<size_t>(want + 1));  // the buttons shown
    // The prompts: each shown one of its kind, the answered ones shrunk into the row.
    for (int e = 1; e <= 14; ++e) {
      SCOPED_TRACE(e);
      const int kind = model.kinds[static_cast<size_t>(e)];
      std::vector<addr_t> scripts;
      if (e <= want + 1)
        scripts.push_back(kShown[kind]);
      if (e <= want)
        scripts.push_back(kPressed[kind]);
      EXPECT_EQ(hud(e).scripts, scripts);
      if (e <= want) {
        // An answered button moves left and down from where it was shown: the third goes from x
        // 106, y 80 to x 90, y 87.
        EXPECT_EQ(hud(e).x, 50 + 20 * (e - 1));
        EXPECT_EQ(hud(e).y, 87);
      } else if (e == want + 1) {
        EXPECT_EQ(hud(e).x, 66 + 20 * (e - 1));
        EXPECT_EQ(hud(e).y, 80);
      }
      EXPECT_EQ((hud(e).flags & kCommandElementHidden) == 0, e <= want + 1);
    }
    EXPECT_EQ(calls_to(call::hud_element_set_zoom.address).size(), static_cast<size_t>(want));
    // The command stays for five frames after the outcome and removes itself and its elements on
    // the sixth.
    for (int f = 0; f < 5; ++f)
      frame(0);
    EXPECT_EQ(state().command_id(), 23);
    frame(0);
    EXPECT_EQ(state().command_id(), 0);
    for (int k = 0; k < 15; ++k)
      EXPECT_FALSE(hud(k).live) << k;
  }
}

TEST_F(TidalWaveCommandTest, NoTwoButtonsInARowAreOfOneKind) {
  // Runs of one kind force redraws: the row begins 2, 0, 1, 2, with the fourth kind found only
  // after the list has wrapped round.
  draws() = {1, 1, 1, 2, 2, 0, 0, 0, 1};
  init();
  start(0, 60, 0);
  TidalModel model(draws());
  for (int j = 1; j < 60; ++j) {
    const uint32_t word = kWords[model.kind()];
    model.input_frame(j, word, false);
    frame(word, word);
  }
  for (int e = 1; e <= 14; ++e) {
    ASSERT_FALSE(hud(e).scripts.empty()) << e;
    EXPECT_EQ(hud(e).scripts[0], kShown[model.kinds[static_cast<size_t>(e)]]) << e;
    if (e > 1) {
      EXPECT_NE(hud(e).scripts[0], hud(e - 1).scripts[0]) << e;
    }
  }
  EXPECT_EQ(level(), 14);
}

// A kind byte outside the three, which only a guest writing the state makes, has no
// button: every press is wrong, and nothing is read past the kinds' words.
TEST_F(TidalWaveCommandTest, AKindOutsideTheThreeMatchesNoButton) {
  for (const int8_t kind : {int8_t{3}, int8_t{-1}, int8_t{127}}) {
    SCOPED_TRACE(kind);
    clear(battle_record.address, BattleRecord::kSize);
    battle().action_command_mode() = 1;
    clear(action_command_state.address, ActionCommandState::kSize);
    recorded().clear();
    init();
    start(0, 60, 0);
    frame(0);
    // A wrong press does not move the row on, so this one write stands for all three words tried
    // below.
    state().aux_flag() = kind;
    for (const uint32_t word : kWords) {
      frame(word, word);
      for (int f = 0; f < 12; ++f)  // past the lockout
        frame(0);
    }
    EXPECT_EQ(level(), 0);
    EXPECT_EQ(sounds(0x21D), 3u);
  }
}

TEST_F(TidalWaveCommandTest, InitStartAndTheSlideSetTheOutcomeBytesAndTheFrame) {
  // Values that init and start must replace; left at zero, the checks below would pass even if
  // nothing were written.
  battle().action_result() = 7;
  battle().action_level() = 4;
  battle().action_rating() = 5;
  init();
  EXPECT_EQ(battle().action_success_threshold(), 5);
  EXPECT_EQ(battle().action_command_table(), data::kTidalWaveTable);
  EXPECT_EQ(rating(), 0);
  EXPECT_EQ(level(), 0);
  EXPECT_EQ(state().command_id(), 23);
  ASSERT_EQ(model_hud().elements.size(), 15u);
  EXPECT_EQ(hud(0).script, 0x80108AFCu);
  EXPECT_EQ(hud(0).y, 108);
  for (int k = 1; k < 15; ++k) {
    EXPECT_EQ(hud(k).script, 0x80108B28u) << k;
    EXPECT_EQ(hud(k).flags, 0x82u) << k;
  }
  for (int f = 0; f < 6; ++f)
    frame(0);
  EXPECT_EQ(state().hud_x(), 50);
  EXPECT_EQ(hud(0).x, 71);
  EXPECT_EQ(hud(0).flags, 0x80u);
  EXPECT_EQ(hud(1).flags, 0x82u);  // the buttons wait for their turn
  // Only the buttons are drawn.
  model_hud().drawn.clear();
  frame(0);
  ASSERT_EQ(model_hud().drawn.size(), 14u);
  for (int k = 1; k < 15; ++k)
    EXPECT_EQ(model_hud().drawn[static_cast<size_t>(k - 1)].first, element(k));
  // A second bit is set beside the free-command flag to show that start clears that flag alone.
  battle().flags1() = kBattleFreeActionCommand | 0x10;
  start(2, 20, 0);
  EXPECT_EQ(battle().flags1(), 0x10u);
  EXPECT_EQ(state().command_state(), kCommandPrepare);
  EXPECT_EQ(battle().action_result(), 0);
  EXPECT_EQ(player_stats(rdram).stat_counters(kActionCommandAttempts), 1);
}

// Even with commands off, init clears the old result and sets the threshold; it stops short of the
// elements and the command id.
TEST_F(TidalWaveCommandTest, WithCommandsOffNothingIsCreated) {
  battle().action_command_mode() = 0;
  battle().action_result() = 3;
  init();
  EXPECT_EQ(battle().action_result(), 0);
  EXPECT_EQ(battle().action_success_threshold(), 5);
  EXPECT_TRUE(model_hud().elements.empty());
  EXPECT_EQ(state().command_id(), 0);
}

}  // namespace
}  // namespace tidal_wave_test
}  // namespace game::battle_testing
