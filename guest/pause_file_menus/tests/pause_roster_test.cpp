// The roster page: the grid cursor over the figures with its fixed places, the help and
// title texts by the collected count, the figures' animations, init and clean-up.

#include "pause_file_menus/pause_roster.h"
#include "pause_pages_fixture.h"

namespace game::testing::pause_roster_test {

using pause_pages::Call;
using pause_pages::kMenuMsgBase;
using pause_pages::rec;

// Four columns by two rows: figure 0 covers two cells, 2 a whole column, 4 two cells of
// the bottom row.
const std::vector<uint8_t> kCells = {1, 0, 0, 2,  //
                                     5, 4, 4, 2};

class PauseRosterTest : public pause_pages::PausePageTest {
 protected:
  void SetUp() override {
    PausePageTest::SetUp();
    grid_page(4, 2, kCells);
    for (int32_t f = 0; f < kPauseRosterFigures; ++f) {
      pause_roster_anims(rdram, f).idle() = 0x300u + static_cast<uint32_t>(f);
      pause_roster_anims(rdram, f).selected() = 0x400u + static_cast<uint32_t>(f);
    }
    call::pause_collection_init(rdram, page());
  }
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

TEST_F(PauseRosterTest, InitMakesSevenFiguresAndCleanUpReleasesThem) {
  EXPECT_EQ(pause_roster_count(rdram), 7);
  ASSERT_EQ(rec().sprites_made.size(), 7u);
  for (int32_t f = 0; f < kPauseRosterFigures; ++f) {
    EXPECT_EQ(pause_roster_entries(rdram, f), f);
    EXPECT_EQ(rec().sprites_made[static_cast<size_t>(f)],
              (Call{0x300 + f, static_cast<int32_t>(pause_roster_anims(rdram, f).address()), 0, 0}));
  }
  EXPECT_EQ(rec().window_setups, (std::vector<Call>{{static_cast<int32_t>(kPauseRosterWindows), 2, 0, 0}}));
  EXPECT_EQ(WindowSetupDesc(rdram, kPauseRosterWindows + 36).draw_arg(), page().address());
  EXPECT_EQ(page().enabled(), 1);
  call::pause_roster_cleanup(rdram, page());
  std::vector<Call> released;
  for (int32_t f = 0; f < kPauseRosterFigures; ++f)
    released.push_back({200 + f, 0, 0, 0});
  EXPECT_EQ(rec().sprites_released, released);
}

TEST_F(PauseRosterTest, CursorMovesOverTheGridAndItsFixedPlaces) {
  struct Case {
    int8_t col, row;
    uint32_t repeat;
    int8_t want_col, want_row;
    uint8_t want;
  };
  const Case cases[] = {
      {2, 0, kMenuStickLeft, 0, 0, 1},                   // over both cells of the wide figure
      {0, 0, kMenuStickLeft, 0, 0, 1},                   // the left edge
      {3, 0, kMenuStickRight, 3, 0, 2},                  // the right edge
      {3, 1, kMenuStickUp, 3, 0, 2},                     // figure 2 by its fixed places
      {3, 0, kMenuStickDown, 3, 1, 2},
      {0, 1, kMenuStickUp, 1, 0, 0},                     // from 5 up: (1, 0)
      {0, 1, kMenuStickDown, 1, 1, 4},                   // from 5 down: (1, 1), figure 4
      {2, 0, kMenuStickDown, 1, 1, 4},                   // landing on 4 snaps to (1, 1)
      {0, 0, kMenuStickRight | kMenuStickDown, 1, 1, 4},  // right, then down from where it was
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "from " << int{c.col} << "," << int{c.row} << " by " << std::hex << c.repeat);
    at(c.col, c.row);
    const uint8_t old = page().selected();
    take_sounds();
    input(0, c.repeat);
    EXPECT_EQ(page().col(), c.want_col);
    EXPECT_EQ(page().row(), c.want_row);
    EXPECT_EQ(page().selected(), c.want);
    EXPECT_EQ(take_sounds(), c.want != old ? std::vector<int32_t>{199} : std::vector<int32_t>{});
  }
}

TEST_F(PauseRosterTest, TextsFollowTheCollectedCount) {
  struct Case {
    int8_t collected;
    int8_t col, row;
    uint32_t want_help;
    uint32_t want_name;
  };
  const uint32_t locked = kMenuMsgBase + kPauseTextNotCollected;
  const Case cases[] = {
      {0, 0, 0, locked, locked},
      {2, 0, 0, 0x1D0031 + 1, 0x1D002A + 1},
      {2, 3, 0, locked, locked},
      {7, 3, 0, 0x1D0031 + 2, 0x1D002A + 2},
      {9, 1, 1, 0x1D0031 + 4, 0x1D002A + 4},  // above 7 is as 7
  };
  pause_page_index(rdram) = kPauseCollectionPage;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int{c.collected} << " collected, at " << int{c.col} << "," << int{c.row});
    player_stats(rdram).star_power_bars() = c.collected;
    at(c.col, c.row);
    input(0, 0);
    EXPECT_EQ(pause_help_msg(rdram), c.want_help);
    EXPECT_EQ(pause_help_icon(rdram), 0u);
    rec().texts.clear();
    rec().widths[static_cast<int32_t>(c.want_name)] = 50;
    call::pause_roster_draw_title(rdram, page(), 10, 20, 150, 20, 255, 0);
    EXPECT_EQ(rec().texts, (std::vector<Call>{{static_cast<int32_t>(c.want_name), 10 + 50, 21, 0}}));
  }
  // On another page the title draws nothing.
  pause_page_index(rdram) = kPauseMapPage;
  rec().texts.clear();
  call::pause_roster_draw_title(rdram, page(), 10, 20, 150, 20, 255, 0);
  EXPECT_TRUE(rec().texts.empty());
}

TEST_F(PauseRosterTest, BackLeavesThePage) {
  pause_page_index(rdram) = kPauseCollectionPage;
  at(1, 0);
  pause_help_msg(rdram) = 0x1234;
  input(kMenuButtonB, 0);
  EXPECT_EQ(pause_page_index(rdram), kPauseTabBar);
  EXPECT_EQ(take_sounds(), std::vector<int32_t>{202});
  EXPECT_EQ(pause_help_msg(rdram), 0x1234u);
}

TEST_F(PauseRosterTest, OnlyTheSelectedCollectedFigureOnThePagePlaysItsSelectedAnimation) {
  struct Case {
    uint8_t page_index;
    int8_t collected;
    uint8_t selected;
    int32_t lit;  // the figure with its selected animation, -1 none
  };
  for (const Case c : {Case{kPauseCollectionPage, 3, 2, 2}, Case{kPauseCollectionPage, 2, 2, -1},
                       Case{kPauseMapPage, 7, 2, -1}, Case{kPauseCollectionPage, 0, 0, -1}}) {
    SCOPED_TRACE(::testing::Message() << int{c.page_index} << " " << int{c.collected} << " " << int{c.selected});
    pause_page_index(rdram) = c.page_index;
    player_stats(rdram).star_power_bars() = c.collected;
    page().selected() = c.selected;
    rec().sprite_anims.clear();
    call::pause_roster_update(rdram, page());
    std::vector<Call> want;
    for (int32_t f = 0; f < kPauseRosterFigures; ++f)
      want.push_back({200 + f, (f == c.lit ? 0x400 : 0x300) + f, 0, 0});
    EXPECT_EQ(rec().sprite_anims, want);
  }
}

}  // namespace game::testing::pause_roster_test
