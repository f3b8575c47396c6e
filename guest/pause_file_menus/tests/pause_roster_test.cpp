// The roster page: the grid cursor over the figures with its fixed places, the help and
// title texts by the collected count, the figures' animations, init and clean-up.

#include "pause_file_menus/pause_roster.h"
#include "data/pause_file_menus.h"
#include "pause_pages_fixture.h"

namespace game::testing::pause_roster_test {

using pause_pages_fixture::Call;
using pause_pages_fixture::kMenuMsgBase;
using pause_pages_fixture::rec;

// Four columns by two rows: figure 0 covers two cells, 2 a whole column, 4 two cells of
// the bottom row.
const std::vector<uint8_t> kCells = {1, 0, 0, 2,  //
                                     5, 4, 4, 2};

// Each test starts from a page that pause_collection_init has already set up. Idle ids are 0x300 +
// f and selected ids 0x400 + f, so one recorded id names both the figure and which of its two
// animations was asked for.
class PauseRosterTest : public pause_pages_fixture::PausePageTest {
 protected:
  void SetUp() override {
    PausePageTest::SetUp();
    grid_page(4, 2, kCells);
    for (int32_t f = 0; f < kPauseRosterFigures; ++f) {
      pause_roster_anims(rdram, f).idle() = 0x300u + static_cast<uint32_t>(f);
      pause_roster_anims(rdram, f).selected() = 0x400u + static_cast<uint32_t>(f);
    }
    // This has to follow the loop above, because init makes the sprites with the idle ids found in
    // the animation records.
    call::pause_collection_init(rdram, page());
  }
  // Places the cursor without going through the handler and keeps selected in step with the cell:
  // (2, 1) is index 1 * 4 + 2 = 6, figure 4.
  void at(int8_t col, int8_t row) {
    page().col() = col;
    page().row() = row;
    page().selected() = kCells[static_cast<size_t>(row * 4 + col)];
  }
  void input(uint32_t pressed, uint32_t repeat) {
    buttons(pressed, repeat);
    call::pause_roster_handle_input(rdram, page());
  }
};

// Sprite handles are 200 + f throughout this file, in the order the sprites were made.
TEST_F(PauseRosterTest, InitMakesSevenFiguresAndCleanUpReleasesThem) {
  EXPECT_EQ(data::pause_roster_count(rdram), 7);
  ASSERT_EQ(rec().sprites_made.size(), 7u);
  for (int32_t f = 0; f < kPauseRosterFigures; ++f) {
    EXPECT_EQ(data::pause_roster_entries(rdram, f), f);
    EXPECT_EQ(rec().sprites_made[static_cast<size_t>(f)],
              (Call{0x300 + f, static_cast<int32_t>(pause_roster_anims(rdram, f).address()), 0, 0}));
  }
  EXPECT_EQ(rec().window_setups, (std::vector<Call>{{static_cast<int32_t>(data::kPauseRosterWindows), 2, 0, 0}}));
  // The descriptor 36 bytes into the table must hold the page's address as its draw argument; init
  // has to write it, since the address is known only at run time.
  EXPECT_EQ(WindowSetupDesc(rdram, data::kPauseRosterWindows + 36).draw_arg(), page().address());
  EXPECT_EQ(page().enabled(), 1);
  call::pause_roster_cleanup(rdram, page());
  std::vector<Call> released;
  for (int32_t f = 0; f < kPauseRosterFigures; ++f)
    released.push_back({200 + f, 0, 0, 0});
  // Comparing whole vectors also pins the order and the count: handles 200 to 206, each released
  // once.
  EXPECT_EQ(rec().sprites_released, released);
}

// Figures span several cells, so a step is judged by the cell it ends on as well as by the figure.
// Each case sets its own start, so the cases don't depend on one another.
TEST_F(PauseRosterTest, CursorMovesOverTheGridAndItsFixedPlaces) {
  struct Case {
    int8_t col, row;
    uint32_t repeat;
    int8_t want_col, want_row;
    uint8_t want;
  };
  const Case cases[] = {
      {2, 0, kMenuStickLeft, 0, 0, 1},   // over both cells of the wide figure
      {0, 0, kMenuStickLeft, 0, 0, 1},   // the left edge
      {3, 0, kMenuStickRight, 3, 0, 2},  // the right edge
      {3, 1, kMenuStickUp, 3, 0, 2},     // figure 2 by its fixed places
      {3, 0, kMenuStickDown, 3, 1, 2},
      {0, 1, kMenuStickUp, 1, 0, 0},                      // from 5 up: (1, 0)
      {0, 1, kMenuStickDown, 1, 1, 4},                    // from 5 down: (1, 1), figure 4
      {2, 0, kMenuStickDown, 1, 1, 4},                    // landing on 4 snaps to (1, 1)
      {0, 0, kMenuStickRight | kMenuStickDown, 1, 1, 4},  // right, then down from where it was
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "from " << int{c.col} << "," << int{c.row} << " by " << std::hex << c.repeat);
    at(c.col, c.row);
    // Read before the input, as the handler overwrites selected and the sound check below needs
    // the earlier figure.
    const uint8_t old = page().selected();
    // Drops sounds left from the previous case, so that the check below sees this input's alone.
    take_sounds();
    input(0, c.repeat);
    EXPECT_EQ(page().col(), c.want_col);
    EXPECT_EQ(page().row(), c.want_row);
    EXPECT_EQ(page().selected(), c.want);
    // The sound goes with a change of figure, not of cell: from (3, 1) up to (3, 0) the row
    // changes but the figure stays 2, so nothing is played.
    EXPECT_EQ(take_sounds(), c.want != old ? std::vector<int32_t>{199} : std::vector<int32_t>{});
  }
}

// A figure counts as collected when its number is below the count. With 2 collected, figure 1 at
// (0, 0) has its own texts, while figure 2 at (3, 0) still gets the locked one for both help and
// name.
TEST_F(PauseRosterTest, TextsFollowTheCollectedCount) {
  struct Case {
    int8_t collected;
    int8_t col, row;
    uint32_t want_help;
    uint32_t want_name;
  };
  // The same message serves as help and as title. For collected figures the names start at
  // 0x1D002A and the helps at 0x1D0031, seven apart, so the seven names end just before the first
  // help.
  const uint32_t locked = kMenuMsgBase + kPauseTextNotCollected;
  const Case cases[] = {
      {0, 0, 0, locked, locked},
      {2, 0, 0, 0x1D0031 + 1, 0x1D002A + 1},
      {2, 3, 0, locked, locked},
      {7, 3, 0, 0x1D0031 + 2, 0x1D002A + 2},
      {9, 1, 1, 0x1D0031 + 4, 0x1D002A + 4},  // above 7 is as 7
  };
  // The title is drawn only while this page is the current one, as the end of the test shows.
  data::pause_page_index(rdram) = kPauseCollectionPage;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int{c.collected} << " collected, at " << int{c.col} << "," << int{c.row});
    player_stats(rdram).star_power_bars() = c.collected;
    at(c.col, c.row);
    // No button is down: the handler must refresh the help text even in a frame without movement.
    input(0, 0);
    EXPECT_EQ(data::pause_help_msg(rdram), c.want_help);
    EXPECT_EQ(data::pause_help_icon(rdram), 0u);
    rec().texts.clear();
    // The text is given a width of 50 in a box 150 wide. Centring leaves (150 - 50) / 2 = 50 on
    // the left, so the title is expected at x 10 + 50 and one pixel below the box's y of 20.
    rec().widths[static_cast<int32_t>(c.want_name)] = 50;
    call::pause_roster_draw_title(rdram, page(), 10, 20, 150, 20, 255, 0);
    EXPECT_EQ(rec().texts, (std::vector<Call>{{static_cast<int32_t>(c.want_name), 10 + 50, 21, 0}}));
  }
  // On another page the title draws nothing.
  data::pause_page_index(rdram) = kPauseMapPage;
  // The last case's title is still recorded and would make the check for an empty list fail.
  rec().texts.clear();
  call::pause_roster_draw_title(rdram, page(), 10, 20, 150, 20, 255, 0);
  EXPECT_TRUE(rec().texts.empty());
}

// The help message is preset to a marker value. Without B the handler would replace it, as the
// text test shows, so finding 0x1234 afterwards proves that leaving the page skips the help
// update.
TEST_F(PauseRosterTest, BackLeavesThePage) {
  data::pause_page_index(rdram) = kPauseCollectionPage;
  at(1, 0);
  data::pause_help_msg(rdram) = 0x1234;
  input(kMenuButtonB, 0);
  EXPECT_EQ(data::pause_page_index(rdram), kPauseTabBar);
  EXPECT_EQ(take_sounds(), std::vector<int32_t>{202});
  EXPECT_EQ(data::pause_help_msg(rdram), 0x1234u);
}

TEST_F(PauseRosterTest, OnlyTheSelectedCollectedFigureOnThePagePlaysItsSelectedAnimation) {
  struct Case {
    uint8_t page_index;
    int8_t collected;
    uint8_t selected;
    int32_t lit;  // the figure with its selected animation, -1 none
  };
  // The second case is the boundary: with 2 collected, figure 2 is not yet among them. The third
  // has every figure collected but another page open, and the last has the cursor on figure 0 with
  // nothing collected.
  for (const Case c : {Case{kPauseCollectionPage, 3, 2, 2}, Case{kPauseCollectionPage, 2, 2, -1},
                       Case{kPauseMapPage, 7, 2, -1}, Case{kPauseCollectionPage, 0, 0, -1}}) {
    SCOPED_TRACE(::testing::Message() << int{c.page_index} << " " << int{c.collected} << " " << int{c.selected});
    data::pause_page_index(rdram) = c.page_index;
    player_stats(rdram).star_power_bars() = c.collected;
    page().selected() = c.selected;
    rec().sprite_anims.clear();
    call::pause_roster_update(rdram, page());
    // An animation is expected for all seven figures on each update, not just for the one that
    // changed, so a figure that loses the cursor goes back to idle.
    std::vector<Call> want;
    for (int32_t f = 0; f < kPauseRosterFigures; ++f)
      want.push_back({200 + f, (f == c.lit ? 0x400 : 0x300) + f, 0, 0});
    EXPECT_EQ(rec().sprite_anims, want);
  }
}

}  // namespace game::testing::pause_roster_test

namespace game::testing::pause_roster_test {

// Adds made-up layout tables to the initialised page, so that drawn positions can be worked out by
// hand from a window at (16, 24).
class PauseRosterDrawingTest : public PauseRosterTest {
 protected:
  static constexpr int32_t kX = 16, kY = 24;
  void SetUp() override {
    PauseRosterTest::SetUp();
    // The order is deliberately not ascending, so drawing position and figure number differ.
    // Places are looked up by figure: the first one drawn is 3, at x 90, not at x 0.
    const int32_t order[7] = {3, 0, 6, 1, 5, 2, 4};
    for (int32_t i = 0; i < kPauseRosterFigures; ++i) {
      data::pause_roster_draw_order(rdram, i) = order[i];
      pause_roster_places(rdram, i).x() = 30 * i;
      pause_roster_places(rdram, i).y() = 5 * i;
      pause_roster_cursor_places(rdram, i).x() = 30 * i + 3;
      pause_roster_cursor_places(rdram, i).y() = 40;
    }
    for (int32_t c = 0; c < 5; ++c)
      data::pause_roster_bob(rdram, c) = 0.5 + 0.25 * c;
  }
  // Clears the lists that the tests index from zero, so a test can draw repeatedly and look at the
  // latest drawing alone.
  void draw() {
    rec().renders.clear();
    rec().imgfx.clear();
    rec().rects.clear();
    rec().cursor.clear();
    call::pause_collection_draw_contents(rdram, page(), kX, kY, 290, 150, 255, 0);
  }
  // The bob as the page's arithmetic gives it, from the game's sine.
  float bob(int32_t e, double f) {
    // These must equal the five values SetUp writes to the bob table, 0.5 + 0.25 * c for c from 0
    // to 4; change both together.
    const double c1 = 0.5, c2 = 0.75, c3 = 1.0, c4 = 1.25, c5 = 1.5;
    // The cube of the figure number sets the figures out of step. For figure 2 at f = 148 the
    // first angle is 8 + 74 + 2.5 * 148 = 452 degrees and the second 148 + 0.5 - 148 = 0.5.
    const auto p1 = static_cast<float>(e * e * e + c1 * f + (c3 + c2 * e) * f);
    const auto p2 = static_cast<float>(f + 0.25 * e + (c5 - c4 * e) * f);
    return 5.0f * call::sine_degrees(rdram, p1) * call::sine_degrees(rdram, p2);
  }
};

TEST_F(PauseRosterDrawingTest, CollectedFiguresAreLitAndBobTheOthersAreSilhouettes) {
  // None, some, exactly all, and more than there are figures; 9 must look the same as 7.
  for (const int8_t collected : {int8_t{0}, int8_t{3}, int8_t{7}, int8_t{9}}) {
    for (const uint16_t frame : {uint16_t{0}, uint16_t{37}}) {
      SCOPED_TRACE(::testing::Message() << int{collected} << " collected, frame " << frame);
      player_stats(rdram).star_power_bars() = collected;
      status.step_counter() = frame;
      draw();
      ASSERT_EQ(rec().renders.size(), 7u);
      for (size_t i = 0; i < 7; ++i) {
        // i is the place in the drawing order and e the figure drawn there; expected handle,
        // position and light all go by e.
        const int32_t e = data::pause_roster_draw_order(rdram, static_cast<int32_t>(i));
        const bool lit = e < collected;
        const pause_pages_fixture::PageRecorder::Render& r = rec().renders[i];
        EXPECT_EQ(r.sprite, 200 + e);  // in drawing order: later ones over earlier ones
        EXPECT_EQ(rec().imgfx[i], (Call{200 + e, 8, lit ? 255 : 0, lit ? 255 : 128}));
        const bool mirrored = e >= 1 && e <= 3;
        // Figures 1 to 3 face the other way from the rest, which shows only in the sign of the x
        // scale. The y scale is the same for all seven.
        EXPECT_NEAR(r.matrix[0], mirrored ? 0.9f : -0.9f, 1e-5) << e;
        EXPECT_NEAR(r.matrix[5], -0.9f, 1e-5);
        EXPECT_FLOAT_EQ(r.matrix[12], static_cast<float>(kX + 22 + 30 * e));
        // The bob is added to y alone and only for lit figures, with the angle advancing by 4 a
        // frame. Unlit figure 2 stays at 24 + 77 + 10 = 111 in both frames.
        EXPECT_FLOAT_EQ(r.matrix[13], static_cast<float>(kY + 77 + 5 * e) + (lit ? bob(e, 4.0 * frame) : 0.0f));
      }
    }
  }
}

TEST_F(PauseRosterDrawingTest, BackdropIsFiveMirroredBandsAndTheCursorShowsOnlyOnThePage) {
  draw();
  ASSERT_EQ(rec().rects.size(), 5u);
  for (int32_t k = 0; k < 5; ++k) {
    // Each band is 256 wide and 22 high and starts where the one above ends: band 0 covers y 46 to
    // 68, band 4 y 134 to 156. The texel row advances by the same 22, so the picture runs on
    // across the seams.
    EXPECT_EQ(rec().rects[static_cast<size_t>(k)], (Call{kX + 15, kY + 22 + 22 * k, kX + 271, kY + 44 + 22 * k}));
    EXPECT_EQ(rec().rect_texels[static_cast<size_t>(k)], (Call{0, 0, 22 * k, 1024}));
  }
  // The render tile mirrors at 128 texels across and clamps down.
  bool mirrored = false;
  for (const gbi::Command& c : commands()) {
    // The top byte of the first word is the opcode. Encoding an empty set_tile supplies the one to
    // look for, so no number is written here.
    if (c.w0 >> 24 != (gbi::set_tile({}).w0 >> 24))
      continue;
    const gbi::SetTileFields t = gbi::decode_set_tile(c);
    // Assigned, not accumulated, so the last setting of tile 0 decides. A mask of 7 repeats every
    // 2^7 = 128 texels, and with mirroring a 256-wide band shows the picture and then its
    // reflection.
    if (t.tile == 0)
      mirrored = t.cms == 1 && t.masks == 7 && t.maskt == 0 && t.size == gbi::TexelSize::Bits4;
  }
  EXPECT_TRUE(mirrored);
  EXPECT_TRUE(rec().cursor.empty());
  data::pause_page_index(rdram) = kPauseCollectionPage;
  page().selected() = 4;
  draw();
  // The cursor uses its own table of places: 30 * 4 + 3 = 123 for figure 4, relative to the
  // window.
  EXPECT_EQ(rec().cursor, (std::vector<Call>{{kPauseRosterWindow, kX + 123, kY + 40, 0}}));
}

}  // namespace game::testing::pause_roster_test
