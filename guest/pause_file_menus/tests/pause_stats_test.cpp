// The stats page: its grid cursor and help texts, its init and clean-up, and its window's
// gauge, play time, level box and cursor.

#include <tuple>

#include "data/pause_file_menus.h"
#include "pause_file_menus/pause_stats.h"
#include "pause_pages_fixture.h"

namespace game::testing::pause_stats_test {

using pause_pages_fixture::Call;
using pause_pages_fixture::kMenuMsgBase;
using pause_pages_fixture::rec;

// Four columns by three rows; entry 1 covers two cells of the top row.
const std::vector<uint8_t> kCells = {0, 1, 1, 2,  //
                                     3, 4, 5, 6,  //
                                     7, 8, 9, 10};

// SetUp fills in the grid and gives each of the 11 entries its own help text, but doesn't run
// pause_stats_init; the one test that needs it calls it itself.
class PauseStatsTest : public pause_pages_fixture::PausePageTest {
 protected:
  void SetUp() override {
    PausePageTest::SetUp();
    grid_page(4, 3, kCells);
    for (int32_t e = 0; e < 11; ++e)
      pause_stats_entries(rdram, e).help_text() = 60 + e;
  }
  // Sets cell and entry together, as the handler expects to find them: (1, 1) is index 1 * 4 + 1 =
  // 5, entry 4.
  void at(int8_t col, int8_t row) {
    page().col() = col;
    page().row() = row;
    page().selected() = kCells[static_cast<size_t>(row * 4 + col)];
  }
  void input(uint32_t pressed, uint32_t repeat) {
    buttons(pressed, repeat);
    call::pause_grid_handle_input(rdram, page());
  }
};

// A step goes on in its direction until the entry changes. From (1, 0) right, (2, 0) is still
// entry 1, so the cursor ends at (3, 0); if the edge comes first it stays put.
TEST_F(PauseStatsTest, CursorStepsOverEntriesAndStopsAtTheEdges) {
  struct Case {
    int8_t col, row;
    uint32_t repeat;
    int8_t want_col, want_row;
    bool sound;
  };
  const Case cases[] = {
      {0, 0, kMenuStickRight, 1, 0, true},   // onto the two-cell entry
      {1, 0, kMenuStickRight, 3, 0, true},   // over both its cells in one press
      {3, 0, kMenuStickLeft, 2, 0, true},    // back onto it at its nearer cell
      {2, 0, kMenuStickLeft, 0, 0, true},    // and off it past the other
      {3, 1, kMenuStickRight, 3, 1, false},  // the edge: no move, no sound
      {0, 0, kMenuStickUp, 0, 0, false},     // no wrap
      {1, 2, kMenuStickDown, 1, 2, false},
      {0, 0, kMenuStickRight | kMenuStickDown, 1, 1, true},  // both, right first
      {3, 2, kMenuStickUp | kMenuStickLeft, 2, 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "from " << int{c.col} << "," << int{c.row} << " by " << std::hex << c.repeat);
    at(c.col, c.row);
    take_sounds();
    input(0, c.repeat);
    EXPECT_EQ(page().col(), c.want_col);
    EXPECT_EQ(page().row(), c.want_row);
    // The expected entry is read from the grid at the expected cell, so selected can't drift from
    // the cursor's position unnoticed.
    EXPECT_EQ(page().selected(), kCells[static_cast<size_t>(c.want_row * 4 + c.want_col)]);
    // One sound a frame at most: right and down together from (0, 0) pass through entry 1 to entry
    // 4, yet 199 is played once.
    EXPECT_EQ(take_sounds(), c.sound ? std::vector<int32_t>{199} : std::vector<int32_t>{});
    // The icon is cleared in every case, including those where the cursor couldn't move.
    EXPECT_EQ(data::pause_help_icon(rdram), 0u);
  }
}

TEST_F(PauseStatsTest, HelpTextFollowsTheEquipmentLevelsAndTheSaveFlag) {
  // Entries 0, 1 and 2 carry the texts that follow the player's progress.
  pause_stats_entries(rdram, 0).help_text() = kPauseTextBoots;
  // These three values are markers and not texts of their own: the handler swaps each for a text
  // picked by boots level, hammer level or save flag.
  pause_stats_entries(rdram, 1).help_text() = kPauseTextHammer;
  pause_stats_entries(rdram, 2).help_text() = kPauseTextBySaveFlag;
  struct Case {
    int8_t col;
    int8_t boots, hammer;
    int32_t flag;
    int32_t want;
  };
  // Boots give 37 plus the level held to 0..2, so -1 and 0 share 37, and 5 gives 39. Hammer gives
  // 40 plus (level + 1) held to 0..3, so -1 has a text of its own, and 9 gives 43. The flag picks
  // 47 or 48. Column 3 is entry 2, since entry 1 takes columns 1 and 2.
  const Case cases[] = {
      {0, -1, -1, 0, 37}, {0, 0, -1, 0, 37},  {0, 1, -1, 0, 38}, {0, 2, -1, 0, 39},
      {0, 5, -1, 0, 39},  {1, -1, -1, 0, 40}, {1, -1, 0, 0, 41}, {1, 0, 1, 0, 42},
      {1, 0, 2, 0, 43},   {1, 0, 9, 0, 43},   {3, 0, 0, 0, 47},  {3, 0, 0, 1, 48},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "column " << int{c.col} << " boots " << int{c.boots} << " hammer "
                                      << int{c.hammer} << " flag " << c.flag);
    player_stats(rdram).boots_level() = c.boots;
    player_stats(rdram).hammer_level() = c.hammer;
    // The recorder answers the handler's save query from this table, so the key must be the one
    // the handler asks for.
    rec().save_words[-129999899] = c.flag;
    at(c.col, 0);
    // No buttons, so the cursor stays and only the text is worked out again from the player data.
    input(0, 0);
    EXPECT_EQ(data::pause_help_msg(rdram), kMenuMsgBase + static_cast<uint32_t>(c.want));
  }
}

// Movement is handled before B in the same frame: the cursor still goes from column 0 to 1, and
// the move sound 199 comes ahead of the leave sound 202.
TEST_F(PauseStatsTest, BackGoesToTheTabBarAlsoInAFrameTheCursorMoved) {
  data::pause_page_index(rdram) = kPauseStatsPage;
  at(0, 1);
  input(kMenuButtonB, kMenuStickRight);
  EXPECT_EQ(data::pause_page_index(rdram), kPauseTabBar);
  EXPECT_EQ(page().col(), 1);
  EXPECT_EQ(take_sounds(), (std::vector<int32_t>{199, 202}));
}

TEST_F(PauseStatsTest, InitCreatesTheElementsAndTheWindowAndCleanUpDestroysThem) {
  // Scripts are spaced 0x10 apart so that each element can be matched to its own table slot; equal
  // values would hide a mix-up.
  for (int32_t i = 0; i < kPauseStatsHuds; ++i)
    data::pause_stats_hud_scripts(rdram, i) = 0x80400000u + 0x10u * static_cast<uint32_t>(i);
  call::pause_stats_init(rdram, page());
  ASSERT_EQ(rec().hud_scripts.size(), 12u);
  for (int32_t i = 0; i < kPauseStatsHuds; ++i) {
    EXPECT_EQ(rec().hud_scripts[static_cast<size_t>(i)], 0x80400000u + 0x10u * static_cast<uint32_t>(i));
    // Ids are handed out from 100 in creation order, and each must be stored in its slot because
    // drawing and clean-up find the elements there.
    EXPECT_EQ(data::pause_stats_hud(rdram, i), 100 + i);
    EXPECT_EQ(rec().hud_flags[static_cast<size_t>(i)], (Call{100 + i, 0x80, 0, 0}));
  }
  // The window gets the page through its draw argument, which init has to fill in with the page's
  // run-time address.
  EXPECT_EQ(WindowSetupDesc(rdram, data::kPauseStatsWindows).draw_arg(), page().address());
  EXPECT_EQ(rec().window_setups, (std::vector<Call>{{static_cast<int32_t>(data::kPauseStatsWindows), 1, 0, 0}}));
  EXPECT_EQ(page().enabled(), 1);
  // Clean-up relies on the ids init stored, so this test runs the two as a pair.
  call::pause_grid_cleanup(rdram, page());
  ASSERT_EQ(rec().huds_destroyed.size(), 12u);
  for (int32_t i = 0; i < kPauseStatsHuds; ++i)
    EXPECT_EQ(rec().huds_destroyed[static_cast<size_t>(i)].a, 100 + i);
}

// Writes the element ids and the gauge's tables directly instead of running init. Element [i] has
// id 100 + i, as init would give it, which lets the tests name elements by number.
class PauseStatsDrawingTest : public PauseStatsTest {
 protected:
  static constexpr int32_t kX = 20, kY = 30;
  void SetUp() override {
    PauseStatsTest::SetUp();
    for (int32_t i = 0; i < kPauseStatsHuds; ++i)
      data::pause_stats_hud(rdram, i) = 100 + i;
    // Seven serves twice here: the script tables go by bar, while the x table goes by place within
    // a bar, where places 0 to 6 are plain pieces and place 7 is the bar's end.
    for (int32_t b = 0; b < 7; ++b) {
      data::pause_stats_piece_scripts(rdram, b) = 0x80500000u + static_cast<uint32_t>(b);
      data::pause_stats_star_scripts(rdram, b) = 0x80510000u + static_cast<uint32_t>(b);
      data::pause_stats_piece_x(rdram, b) = 2 * b;
    }
  }
  void draw() { call::pause_stats_draw_contents(rdram, page(), kX, kY, 280, 150, 255, 0); }

  // The gauge as scripts and positions of element [10], in order.
  struct Piece {
    // All pieces are drawn with the one element, so script, position and draw mode are what tell
    // them apart.
    uint32_t script;
    int32_t x, y;
    bool batched;
    bool operator==(const Piece&) const = default;
  };
  std::vector<Piece> gauge() const {
    std::vector<Piece> pieces;
    // The recorder keeps script changes, positions and draws in separate lists. The n-th entry for
    // the element in each belongs to the n-th piece, so every list needs its own running index.
    size_t pos = 0, drawn = 0;
    const int32_t id = 110;
    for (const Call& c : rec().hud_scripts_changed)
      if (c.a == id)
        pieces.push_back({static_cast<uint32_t>(c.b), 0, 0, false});
    // The bound keeps a surplus position from writing past the pieces found by their scripts.
    for (const Call& c : rec().hud_positions)
      if (c.a == id && pos < pieces.size()) {
        pieces[pos].x = c.b;
        pieces[pos++].y = c.c;
      }
    for (const Call& c : rec().hud_draws)
      if (c.a == id && drawn < pieces.size())
        pieces[drawn++].batched = c.b == 1;
    return pieces;
  }
  // The gauge expected from the stored power and bars, written out piece by piece.
  static std::vector<Piece> expected_gauge(int32_t filled, int32_t total) {
    std::vector<Piece> want;
    // Taking the larger of the two covers power beyond the bars the player has; otherwise the
    // empty pieces carry on from where the filled ones stop.
    for (int32_t c = 0; c < std::max(filled, total); ++c) {
      // Eight pieces make a bar: piece 9 is bar 1, place 1, at x 140 + 20 + 2 = 162 in the window,
      // and piece 7 is the end of bar 0, at x 152 and two pixels lower. Only piece 0 is drawn
      // unbatched.
      const int32_t bar = c / 8, place = c % 8;
      const bool full = c < filled;
      if (place == 7)
        want.push_back(
            {full ? 0x80510000u + static_cast<uint32_t>(bar) : 0x801084F0u, kX + 152 + 20 * bar, kY + 77, c != 0});
      else
        want.push_back({full ? 0x80500000u + static_cast<uint32_t>(bar) : 0x801083B0u, kX + 140 + 20 * bar + 2 * place,
                        kY + 75, c != 0});
    }
    return want;
  }
};

TEST_F(PauseStatsDrawingTest, GaugeShowsFilledPiecesThenEmptyOnesFromTheSamePlace) {
  struct Case {
    int16_t power;
    int8_t bars;
    int32_t filled;
  };
  // A piece stands for 32 units, rounded down: 31 fills none, 32 fills one, and 300 gives 9 with
  // 12 left over. 512 is 16 pieces, exactly two full bars.
  for (const Case c : {Case{0, 3, 0}, Case{300, 3, 9}, Case{256 * 2, 2, 16}, Case{31, 1, 0}, Case{32, 1, 1}}) {
    SCOPED_TRACE(::testing::Message() << "power " << c.power << " bars " << int{c.bars});
    // The gauge is rebuilt from everything recorded, so pieces of an earlier case would be added
    // to this one's.
    rec() = {};
    player_stats(rdram).star_power() = c.power;
    player_stats(rdram).star_power_bars() = c.bars;
    draw();
    EXPECT_EQ(gauge(), expected_gauge(c.filled, 8 * c.bars));
  }
  // Three empty bars: 24 pieces, three of them bar ends.
  rec() = {};
  player_stats(rdram).star_power() = 0;
  player_stats(rdram).star_power_bars() = 3;
  draw();
  const std::vector<Piece> pieces = gauge();
  EXPECT_EQ(pieces.size(), 24u);
  // Checked without expected_gauge, which could share a mistake with the page: the ends are pieces
  // 7, 15 and 23.
  EXPECT_EQ(std::count_if(pieces.begin(), pieces.end(), [](const Piece& p) { return p.script == 0x801084F0u; }), 3);
}

TEST_F(PauseStatsDrawingTest, PlayTimeShowsHoursAndMinutesUpTo9959) {
  struct Case {
    int32_t frames;
    std::array<int32_t, 4> digits;
  };
  // Time is counted in frames at 60 a second: 60 * 60 = 3600 a minute and 60 * 3600 = 216000 an
  // hour.
  const int32_t hour = 216000, minute = 3600;
  // The 59 seconds in the second case must not round 12:34 up. 21599999 is the last frame before
  // 100 hours, and everything from there on stays at 99:59.
  const Case cases[] = {{0, {0, 0, 0, 0}},
                        {12 * hour + 34 * minute + 59 * 60, {1, 2, 3, 4}},
                        {21599999, {9, 9, 5, 9}},
                        {21600000, {9, 9, 5, 9}},
                        {0x7FFFFFFF, {9, 9, 5, 9}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frames);
    rec() = {};
    player_stats(rdram).play_time() = c.frames;
    draw();
    std::vector<int32_t> digits;
    // Other numbers are drawn in the same window, so the play time's digits are picked out by
    // their row. They are expected from the tens of hours to the minutes.
    for (const Call& n : rec().numbers)
      if (n.c == kY + 133)
        digits.push_back(n.a);
    EXPECT_EQ(digits, (std::vector<int32_t>(c.digits.begin(), c.digits.end())));
  }
}

TEST_F(PauseStatsDrawingTest, LevelBoxWidensAtLevelTenAndTheCursorMovesOnlyOnThePage) {
  // The second digit at level 10 makes the box 8 wider, while its left edge stays at kX + 7.
  for (const auto& [level, width] : {std::pair{9, 113}, std::pair{10, 121}}) {
    rec() = {};
    player_stats(rdram).level() = static_cast<int8_t>(level);
    draw();
    ASSERT_EQ(rec().boxes.size(), 1u);
    EXPECT_EQ(rec().boxes[0], (Call{4, kX + 7, kY + 12, width}));
  }
  pause_stats_entries(rdram, 5).x() = 11;
  pause_stats_entries(rdram, 5).y() = 22;
  page().selected() = 5;
  // With another page current the window is still drawn, but it must leave the cursor to that
  // page.
  data::pause_page_index(rdram) = kPauseBadgePage;
  rec() = {};
  draw();
  EXPECT_TRUE(rec().cursor.empty());
  data::pause_page_index(rdram) = kPauseStatsPage;
  draw();
  // The place comes from the selected entry's record, relative to the window: 20 + 11 = 31 and 30
  // + 22 = 52.
  EXPECT_EQ(rec().cursor, (std::vector<Call>{{kPauseStatsWindow, kX + 11, kY + 22, 0}}));
}

TEST_F(PauseStatsDrawingTest, NumbersAndEquipmentComeFromThePlayerData) {
  // The record is a view on guest memory, so assigning through it changes what the page reads
  // although p itself is const.
  const PlayerStatsRecord p = player_stats(rdram);
  p.coins() = 123;
  p.star_points() = 45;
  p.hp() = 7;
  p.max_hp() = 10;
  p.fp() = 3;
  p.max_fp() = 5;
  p.max_bp() = 6;
  p.boots_level() = -1;
  p.hammer_level() = 2;
  // The equipment tables are indexed by level + 1, leaving slot 0 for -1: boots at -1 use slot 0
  // and hammer at 2 uses slot 3. Only those slots are filled, so a wrong index shows up.
  data::pause_stats_boots_scripts(rdram, 0) = 0x80520000;
  data::pause_stats_hammer_scripts(rdram, 3) = 0x80530003;
  data::pause_stats_boots_texts(rdram, 0) = 70;
  data::pause_stats_hammer_texts(rdram, 3) = 75;
  draw();
  // Looks a number up by its place in the window. -1 means none was drawn there, and no value set
  // above is negative.
  auto number_at = [&](int32_t x, int32_t y) {
    for (const Call& n : rec().numbers)
      if (n.b == kX + x && n.c == kY + y)
        return n.a;
    return -1;
  };
  EXPECT_EQ(number_at(281, 101), 123);
  EXPECT_EQ(number_at(281, 86), 45);
  EXPECT_EQ(number_at(78, 51), 7);
  EXPECT_EQ(number_at(105, 51), 10);
  EXPECT_EQ(number_at(78, 85), 3);
  EXPECT_EQ(number_at(105, 85), 5);
  EXPECT_EQ(number_at(78, 119), 6);
  // Exactly one change is required: element 101 shows the boots and 102 the hammer.
  EXPECT_EQ(std::count(rec().hud_scripts_changed.begin(), rec().hud_scripts_changed.end(),
                       Call{101, static_cast<int32_t>(0x80520000u), 0, 0}),
            1);
  EXPECT_EQ(std::count(rec().hud_scripts_changed.begin(), rec().hud_scripts_changed.end(),
                       Call{102, static_cast<int32_t>(0x80530003u), 0, 0}),
            1);
  bool boots_name = false, hammer_name = false;
  // Other texts are drawn too, so each flag collects over the whole list; the order of the names
  // isn't checked.
  for (const Call& t : rec().texts) {
    boots_name |= t == Call{static_cast<int32_t>(kMenuMsgBase + 70), kX + 176, kY + 23, 1};
    hammer_name |= t == Call{static_cast<int32_t>(kMenuMsgBase + 75), kX + 176, kY + 48, 1};
  }
  EXPECT_TRUE(boots_name);
  EXPECT_TRUE(hammer_name);
  EXPECT_EQ(rec().labels.size(), 7u);
}

}  // namespace game::testing::pause_stats_test
