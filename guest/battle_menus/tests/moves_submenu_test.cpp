// The moves submenu driven by button words over frames: its sort against a sort by the
// keys, the opening scroll, the cursor with its wrap and scroll, the choice, the disabled
// entry's message, the cancel, the control functions and the list's drawing.

#include <algorithm>
#include <random>
#include <tuple>
#include <vector>

#include "battle_menus/moves_submenu.h"
#include "calls/battle_menus.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "gbi/commands.h"
#include "menu_call_fixture.h"

namespace game::menu_testing {
namespace moves_submenu_test {
namespace {

// Drives the moves submenu one update at a time and checks three things: the code each update
// returns, the menu's fields in guest memory, and the calls recorded on the way out to windows,
// elements, sounds and text. A test fills the entry tables, opens the menu, and lets the first
// update build it; from then on the button words decide what happens. An update returns 0 while
// input is taken, the chosen entry plus one after a confirm, 255 after a cancel and -1 while a
// refusal message is up. Recorded calls pile up until cleared, so tests clear them just before the
// part they count.
constexpr addr_t kIconScript = 0x80310000;
constexpr addr_t kList = 0x801B0000;

// Fixture that seeds the guest tables the message box reads and gives the display list a known
// start. Its helpers split opening in two: fill() writes the entries, and open() also runs the
// first update, so a test that needs unusual entries calls fill(), edits them, then opens the menu
// itself.
class MovesSubmenuTest : public BattleMenuTest {
 protected:
  void SetUp() override {
    BattleMenuTest::SetUp();
    guest::store<int16_t>(rdram, 0x802AB340, 30);  // the message box heights by lines
    guest::store<int16_t>(rdram, 0x802AB342, 44);
    guest::store<int16_t>(rdram, 0x802AB344, 4);  // the message's text offsets by lines
    guest::store<int16_t>(rdram, 0x802AB346, -2);
    // The drawing test reads the emitted command back from this address and checks how far the
    // head has moved.
    data::display_list_head(rdram) = kList;
  }

  // Entries with icon script kIconScript + 0x10 i, names 0x1D1000 + i, all enabled.
  void fill(int32_t count, int32_t initial, int32_t style = 0) {
    data::moves_menu_count(rdram) = count;
    data::moves_menu_initial_row(rdram) = initial;
    data::moves_menu_style(rdram) = style;
    for (int32_t i = 0; i < count; ++i) {
      // A distinct script for each entry, 0x10 apart, lets an element allocation be traced back to
      // the entry it was made for.
      data::moves_entry_icon_script(rdram, i) = kIconScript + 0x10u * static_cast<uint32_t>(i);
      data::moves_entry_name_msg(rdram, i) = 0x1D1000 + i;
      data::moves_entry_desc_msg(rdram, i) = 0x1D2000 + i;
      data::moves_entry_cost(rdram, i) = 0;
      data::moves_entry_cost_discount(rdram, i) = 0;
      data::moves_row_cost_kind(rdram, i) = 0;
      data::moves_entry_sort_group(rdram, i) = 0;
      data::moves_entry_sort_key(rdram, i) = i;  // already in order
      data::moves_entry_enabled(rdram, i) = 1;
      data::moves_entry_error_flag(rdram, i) = 0;
    }
  }

  int32_t update() { return call::btl_submenu_moves_update(rdram); }

  // The sort, the opening scroll and the elements exist only after the first update, which still
  // returns 0. A failed ASSERT here leaves this helper but not the calling test, so later failures
  // in that test may only follow from this one.
  void open(int32_t count, int32_t initial, int32_t style = 0) {
    fill(count, initial, style);
    call::btl_submenu_moves_open(rdram);
    press(0);
    ASSERT_EQ(update(), 0);
    ASSERT_EQ(data::moves_menu_state(rdram), kMovesInput);
  }

  // The entry index held by each row, top to bottom; an entry's index stays fixed while its row
  // depends on the sort.
  std::vector<int32_t> order() {
    std::vector<int32_t> out;
    for (int32_t r = 0; r < data::moves_menu_count(rdram); ++r)
      out.push_back(data::moves_menu_order(rdram, r));
    return out;
  }

  // The transitions queued on a window.
  std::vector<int32_t> transitions(int32_t window) {
    std::vector<int32_t> out;
    for (const Call& c : calls_on(call::window_queue_update_fn.address, window))
      out.push_back(c.arg(1));
    return out;
  }
};

TEST_F(MovesSubmenuTest, SortsTheStandardListByGroupCostAndKey) {
  // The fixed seed makes each run try the same twenty lists, so a failing trial number can be
  // reproduced.
  std::mt19937 random(69);
  for (int trial = 0; trial < 20; ++trial) {
    // Gives 2 to 24 entries.
    const int32_t count = 2 + static_cast<int32_t>(random() % 23);
    fill(count, 0);
    std::vector<std::tuple<int, int, int>> keys;
    std::vector<std::tuple<int, int, int>> used;
    for (int32_t i = 0; i < count; ++i) {
      std::tuple<int, int, int> k;
      // Draws again until the key is new. Equal keys would leave the order from std::sort
      // unspecified, while the menu reverses full ties, as the next test shows. There are 3 * 4 *
      // 30 = 360 possible keys for at most 24 entries, so the loop ends.
      do
        k = {static_cast<int>(random() % 3) - 1, static_cast<int>(random() % 4), static_cast<int>(random() % 30) - 5};
      while (std::find(used.begin(), used.end(), k) != used.end());
      used.push_back(k);
      data::moves_entry_sort_group(rdram, i) = static_cast<int8_t>(std::get<0>(k));
      data::moves_entry_cost(rdram, i) = std::get<1>(k);
      data::moves_entry_sort_key(rdram, i) = std::get<2>(k);
      keys.push_back(k);
    }
    std::vector<int32_t> expected(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i)
      expected[static_cast<size_t>(i)] = i;
    // Tuples compare member by member: group first, then cost, then key. For example (-1, 3, 20)
    // comes before (0, 0, -5), because the negative group decides; this also requires the menu to
    // read the group as signed.
    std::sort(expected.begin(), expected.end(),
              [&](int32_t a, int32_t b) { return keys[static_cast<size_t>(a)] < keys[static_cast<size_t>(b)]; });
    call::btl_submenu_moves_open(rdram);
    update();
    EXPECT_EQ(order(), expected) << trial;
    // Icons follow the rows; the cost icons follow the row's cost kind, not the entry.
    const std::vector<Call> allocs = calls_to(call::hud_element_alloc.address);
    // The first allocations of the build are the row icons in row order, so allocation r must
    // carry the script of the entry sorted into row r.
    for (int32_t r = 0; r < count; ++r)
      EXPECT_EQ(allocs[static_cast<size_t>(r)].word[0],
                kIconScript + 0x10u * static_cast<uint32_t>(expected[static_cast<size_t>(r)]));
    // Without this the next trial would compare its rows with this trial's allocations, which
    // would still be at the front.
    calls().clear();
  }
}

TEST_F(MovesSubmenuTest, FullTiesStillExchangeAndTheSpecialListKeepsItsOrder) {
  fill(3, 0);
  for (int32_t i = 0; i < 3; ++i)
    data::moves_entry_sort_key(rdram, i) = 7;
  call::btl_submenu_moves_open(rdram);
  update();
  // A stable sort would leave 0, 1, 2 here. The exchange on equal keys reverses them, and the
  // order is visible to the player, so a replacement sort must keep it.
  EXPECT_EQ(order(), (std::vector<int32_t>{2, 1, 0}));
  fill(4, 0, 1);
  // Group 5 would send entry 0 to the last row if style 1 were sorted; it has to stay first.
  data::moves_entry_sort_group(rdram, 0) = 5;
  call::btl_submenu_moves_open(rdram);
  update();
  EXPECT_EQ(order(), (std::vector<int32_t>{0, 1, 2, 3}));
}

TEST_F(MovesSubmenuTest, OpensScrolledToTheInitialRow) {
  struct Case {
    int32_t count, initial;
    int8_t row, first, end;
  };
  // An initial row past the end is clamped: 5 of 3 entries becomes row 2. The end row is the first
  // row plus 6 even for shorter lists, so it can exceed the count. Opening on row 8 of 10 gives
  // first row 3, with the cursor on the lowest visible row, whereas stepping down to row 8 in the
  // next test gives 4.
  const Case cases[] = {
      {3, 5, 2, 0, 6},  {10, 0, 0, 0, 6},     {10, 8, 8, 3, 9}, {10, 9, 9, 4, 10},
      {24, 5, 5, 1, 7}, {24, 20, 20, 15, 21}, {6, 5, 5, 0, 6},  {1, 0, 0, 0, 6},
  };
  for (const Case& c : cases) {
    open(c.count, c.initial);
    EXPECT_EQ(data::moves_menu_row(rdram), c.row) << c.count << " " << c.initial;
    EXPECT_EQ(data::moves_menu_first_row(rdram), c.first) << c.count << " " << c.initial;
    EXPECT_EQ(data::moves_menu_end_row(rdram), c.end) << c.count << " " << c.initial;
    EXPECT_EQ(data::moves_menu_visible_rows(rdram), std::min(c.count, 6));
    // Rows are 13 units high and the list moves up as it scrolls. Opening 10 entries on row 8
    // gives a list offset of -39 and a cursor offset of 13 * 5 = 65, already at their targets
    // without easing.
    EXPECT_EQ(data::moves_menu_list_offset(rdram), -13 * c.first);
    EXPECT_EQ(data::moves_menu_cursor_offset(rdram), 13 * (c.row - c.first));
  }
  // Pressing down once from row 8 of 10 scrolls to the first row 4.
  open(10, 8);
  press(0x10, 0x10);
  update();
  EXPECT_EQ(data::moves_menu_row(rdram), 9);
  EXPECT_EQ(data::moves_menu_first_row(rdram), 4);
}

TEST_F(MovesSubmenuTest, TheCursorStopsWhenHeldAndWrapsOnANewPress) {
  open(10, 0);
  const std::vector<Call> built_windows = calls_to(call::window_setup.address);
  ASSERT_EQ(built_windows.size(), 4u);
  EXPECT_EQ(built_windows[0].arg(0), 1);
  EXPECT_EQ(built_windows[0].arg(3), 150);
  // Six visible rows and 28 units of frame make 106; the ten entries do not make the window
  // taller.
  EXPECT_EQ(built_windows[0].arg(4), 13 * 6 + 28);
  EXPECT_EQ(built_windows[1].arg(0), 2);
  EXPECT_EQ(built_windows[2].arg(0), 3);
  EXPECT_EQ(built_windows[3].arg(0), 8);
  calls().clear();
  // The first row after each step. Scrolling starts at row 5, before the cursor reaches the sixth
  // visible row, so one more row stays in view below it until the list's end: row 5 gives 1, row 8
  // gives 4, and row 9 stays at 4.
  const int8_t firsts[] = {0, 0, 0, 0, 1, 2, 3, 4, 4};
  for (int32_t step = 1; step <= 9; ++step) {
    press(0, 0x20000);  // down held
    EXPECT_EQ(update(), 0);
    EXPECT_EQ(data::moves_menu_row(rdram), step);
    EXPECT_EQ(data::moves_menu_first_row(rdram), firsts[step - 1]) << step;
  }
  EXPECT_EQ(sounds(), std::vector<int32_t>(9, 199));
  press(0, 0x20000);  // held at the last row: stays
  update();
  EXPECT_EQ(data::moves_menu_row(rdram), 9);
  EXPECT_EQ(sounds().size(), 9u);
  press(0x20000, 0x20000);  // a new press wraps to the top
  update();
  EXPECT_EQ(data::moves_menu_row(rdram), 0);
  // The cursor jumps from row 9 to row 0 at once, but the view moves one row per update, from 4 to
  // 3, so for some frames the cursor's row lies above the first row.
  EXPECT_EQ(data::moves_menu_first_row(rdram), 3);
  // The list keeps scrolling up towards the cursor on frames without input.
  press(0);
  for (const int8_t first : {2, 1, 0, 0}) {
    update();
    EXPECT_EQ(data::moves_menu_first_row(rdram), first);
  }
  press(0, 0x2000);  // up held at the top: stays
  update();
  EXPECT_EQ(data::moves_menu_row(rdram), 0);
  press(0x2000, 0x2000);
  update();
  EXPECT_EQ(data::moves_menu_row(rdram), 9);
  // The previous row's icon gets its zoom back.
  const std::vector<Call> zooms = calls_to(call::hud_element_set_zoom.address);
  EXPECT_EQ(zooms.back().arg(0), data::moves_menu_icon_huds(rdram, 0));
  EXPECT_EQ(zooms.back().farg(1), 0.45f);

  open(1, 0);
  calls().clear();
  // With one row a wrap lands on the same row, which must count as no move and make no sound.
  for (const uint32_t button : {0x2000u, 0x10u}) {
    press(button, button);
    update();
    EXPECT_EQ(data::moves_menu_row(rdram), 0);
  }
  EXPECT_TRUE(sounds().empty());
}

TEST_F(MovesSubmenuTest, ConfirmsTheEntryInTheSelectedRowAndReportsItEveryFrame) {
  fill(4, 1);
  // Separates row from entry: the order becomes 1, 2, 3, 0, and two steps down from row 1 reach
  // row 3, which holds entry 0. The update must then return 0 + 1 = 1, while the result row is 3.
  data::moves_entry_sort_key(rdram, 0) = 9;  // sorts last
  call::btl_submenu_moves_open(rdram);
  press(0);
  update();
  ASSERT_EQ(order(), (std::vector<int32_t>{1, 2, 3, 0}));
  press(0x10, 0x10);
  update();
  press(0x10, 0x10);
  update();  // row 3
  // The counts below then cover the confirming update and the three reporting ones.
  calls().clear();
  press(0x8000);
  EXPECT_EQ(update(), 0);
  EXPECT_EQ(sounds(), std::vector<int32_t>{201});
  for (int frame = 0; frame < 3; ++frame)
    EXPECT_EQ(update(), 1);  // entry 0 + 1
  EXPECT_EQ(data::moves_menu_result_row(rdram), 3);
  EXPECT_EQ(data::moves_menu_text_palette(rdram), 13);
  const std::vector<Call> tints = calls_to(call::hud_element_tint.address);
  // Twelve tints in each of the three reporting updates. The confirming update adds none, and the
  // window transitions below follow the same count, so this work is repeated for as long as the
  // choice is reported.
  EXPECT_EQ(tints.size(), 3u * (4 + 4 + 4));
  EXPECT_EQ(tints[0].arg(1), 160);
  const std::vector<Call> script =
      calls_on(call::hud_element_change_script.address, data::moves_menu_cursor_hud(rdram));
  ASSERT_FALSE(script.empty());
  EXPECT_EQ(script[0].word[1], 0x80104A00u);
  EXPECT_EQ(transitions(1), (std::vector<int32_t>{4, 4, 4}));
  EXPECT_EQ(transitions(8), (std::vector<int32_t>{2, 2, 2}));
  EXPECT_EQ(calls_to(call::status_bar_blink_a_stop.address).size(), 3u);
}

TEST_F(MovesSubmenuTest, ADisabledEntryShowsItsMessageUntilTimeOrANewPress) {
  struct Case {
    int32_t style, enabled;
    int8_t error_flag;
    int32_t message;
  };
  // Values 0, -2 and 2 are all refused, so enabled is not a plain zero test. With error flag 0 the
  // style picks the message; a nonzero flag picks 0x1D00C3 in either style, whether it is 1 or 5.
  const Case cases[] = {{0, 0, 0, 0x1D009F}, {1, -2, 0, 0x1D00A0}, {0, 2, 1, 0x1D00C3}, {1, 0, 5, 0x1D00C3}};
  for (const Case& c : cases) {
    open(3, 0, c.style);
    data::moves_entry_enabled(rdram, 0) = c.enabled;
    data::moves_entry_error_flag(rdram, 0) = c.error_flag;
    calls().clear();
    press(0x8000);
    EXPECT_EQ(update(), 0);
    EXPECT_EQ(sounds(), std::vector<int32_t>{541});
    press(0);
    EXPECT_EQ(update(), -1);
    EXPECT_EQ(data::moves_menu_result_row(rdram), -1);
    EXPECT_EQ(update(), -1);
    const std::vector<Call> box = calls_on(call::window_setup.address, 9);
    // Two updates have reported -1 by now, but the box is set up once.
    ASSERT_EQ(box.size(), 1u);
    EXPECT_EQ(calls_to(call::msg_measure_width.address)[0].arg(0), c.message);
    EXPECT_EQ(box[0].arg(1), 160 - 124 / 2);
    EXPECT_EQ(box[0].arg(2), 80);
    EXPECT_EQ(box[0].arg(3), 124);
    EXPECT_EQ(box[0].arg(4), 44);
    EXPECT_EQ(box[0].arg(6), static_cast<int32_t>(call::btl_menu_moves_draw_error.address));
    EXPECT_EQ(transitions(9), std::vector<int32_t>{1});
    // Sixty frames of the message, then input again.
    for (int frame = 0; frame < 60; ++frame)
      ASSERT_EQ(update(), -1) << frame;
    EXPECT_EQ(update(), 0);
    EXPECT_EQ(data::moves_menu_state(rdram), kMovesInput);
    EXPECT_EQ(transitions(9), (std::vector<int32_t>{1, 2}));
    // The message text, placed by its line count.
    calls().clear();
    call::btl_menu_moves_draw_error(rdram, 0, 100, 50);
    const std::vector<Call> text = calls_to(call::msg_draw_immediate.address);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].arg(0), c.message);
    EXPECT_EQ(text[0].arg(1), 111);
    EXPECT_EQ(text[0].arg(2), 54);
  }
  // A new confirm or cancel press closes the message on that frame.
  for (const uint32_t button : {0x8000u, 0x4000u}) {
    open(2, 0);
    data::moves_entry_enabled(rdram, 0) = 0;
    press(0x8000);
    update();
    update();
    update();
    // The message is still up here, far short of its sixty frames; the button set next must make
    // the very next update return 0.
    EXPECT_EQ(update(), -1);
    game_status(rdram).buttons_pressed(0) = button;
    EXPECT_EQ(update(), 0);
    game_status(rdram).buttons_pressed(0) = 0;
    EXPECT_EQ(data::moves_menu_state(rdram), kMovesInput);
  }
}

TEST_F(MovesSubmenuTest, CancelFreesTheSubmenuAndReportsItEveryFrame) {
  open(2, 0, 1);
  calls().clear();
  press(0x4000);
  // The cancelling update frees the elements and still returns 0; 255 comes from the next update
  // on.
  EXPECT_EQ(update(), 0);
  EXPECT_EQ(sounds(), std::vector<int32_t>{202});
  std::vector<int32_t> destroyed;
  for (const Call& c : calls_to(call::hud_element_destroy.address))
    destroyed.push_back(c.arg(0));
  // Two icons, the cursor, the arrows, the title icon and two cost icons, by creation.
  EXPECT_EQ(destroyed, (std::vector<int32_t>{0x801, 0x802, 0x803, 0x804, 0x805, 0x806, 0x807, 0x808}));
  EXPECT_EQ(transitions(1), std::vector<int32_t>{2});
  EXPECT_EQ(transitions(4), std::vector<int32_t>{2});
  EXPECT_EQ(transitions(5), std::vector<int32_t>{2});
  EXPECT_EQ(transitions(8), std::vector<int32_t>{2});
  calls().clear();
  for (int frame = 0; frame < 3; ++frame)
    EXPECT_EQ(update(), 255);
  // Reporting the cancel again must not destroy the elements a second time.
  EXPECT_TRUE(calls_to(call::hud_element_destroy.address).empty());
  EXPECT_EQ(calls_to(call::status_bar_blink_b_stop.address).size(), 3u);
}

TEST_F(MovesSubmenuTest, ControlFunctionsMoveBetweenReportingAndInput) {
  struct Case {
    void (*control)(guest::Rdram);
    std::vector<int32_t> results;  // over three updates
    int8_t state;
    int16_t opacity;
  };
  // Row 2 holds entry 2, so a result of 3 has the form of a reported choice, entry plus one.
  // Reshow reports once more before taking input, and dim lets one update return 0 before it
  // reports.
  const Case cases[] = {
      {[](guest::Rdram r) { call::btl_submenu_moves_conceal(r); }, {3, 3, 3}, kMovesConcealed, 77},
      {[](guest::Rdram r) { call::btl_submenu_moves_reshow(r); }, {3, 0, 0}, kMovesInput, 77},
      {[](guest::Rdram r) { call::btl_submenu_moves_reactivate(r); }, {0, 0, 0}, kMovesInput, 255},
      {[](guest::Rdram r) { call::btl_submenu_moves_dim(r); }, {0, 3, 3}, kMovesChosen, 77},
  };
  for (const Case& c : cases) {
    open(4, 2);
    // A marker that differs from full opacity, to show which control resets it: reactivate
    // restores 255 and the other three leave 77.
    data::moves_menu_opacity(rdram) = 77;
    c.control(rdram);
    press(0);
    std::vector<int32_t> results;
    for (int frame = 0; frame < 3; ++frame)
      results.push_back(update());
    EXPECT_EQ(results, c.results);
    EXPECT_EQ(data::moves_menu_state(rdram), c.state);
    EXPECT_EQ(data::moves_menu_opacity(rdram), c.opacity);
  }
}

TEST_F(MovesSubmenuTest, DrawsTheVisibleRowsWithCostsUnderItsScissor) {
  fill(8, 0);
  // The group is compared before the cost. With equal groups, the costs set below would move
  // entries 0 and 2 behind the free ones and every row number here would change.
  for (int32_t i = 0; i < 8; ++i)
    data::moves_entry_sort_group(rdram, i) = static_cast<int8_t>(i);  // the rows keep the entries' order
  // Entry 0: cost 5 less 7 shows 1; entry 1: no cost; entry 2 disabled with cost 3.
  data::moves_entry_cost(rdram, 0) = 5;
  data::moves_entry_cost_discount(rdram, 0) = 7;
  data::moves_entry_cost(rdram, 2) = 3;
  data::moves_entry_enabled(rdram, 2) = 0;
  data::moves_row_cost_kind(rdram, 0) = 1;
  // A name of -1 draws no text, so row 3 is missing from the names though it lies in the drawn
  // range.
  data::moves_entry_name_msg(rdram, 3) = -1;
  call::btl_submenu_moves_open(rdram);
  press(0);
  update();
  calls().clear();
  call::btl_menu_moves_draw_content(rdram, 0, 20, 68);

  ASSERT_EQ(data::display_list_head(rdram), kList + 8);
  const gbi::Command scissor{guest::load<uint32_t>(rdram, kList), guest::load<uint32_t>(rdram, kList + 4)};
  EXPECT_EQ(scissor.w0 >> 24, 0xEDu);
  // Scissor coordinates are in quarter pixels: 88, 344, 692 and 660 are x 22, y 86, x 173 and y
  // 165. From the origin 20, 68 that is 2 to 153 across and 18 to 97 down, which cuts off the
  // extra rows drawn above and below while the list scrolls.
  EXPECT_EQ(gbi::decode_scissor(scissor), (gbi::ScissorFields{0, 88, 344, 692, 4 * (68 + 18 + 13 * 6 + 1)}));

  // Rows 0..6 are drawn (the first visible row + the visible rows, inclusive), row 7 not.
  std::vector<int32_t> names;
  for (const Call& c : calls_to(call::msg_draw_immediate.address))
    names.push_back(c.arg(0));
  EXPECT_EQ(names, (std::vector<int32_t>{0x1D1000, 0x1D1001, 0x1D1002, 0x1D1004, 0x1D1005, 0x1D1006}));
  const std::vector<Call> name0 = calls_to(call::msg_draw_immediate.address);
  EXPECT_EQ(name0[0].arg(1), 51);
  EXPECT_EQ(name0[0].arg(2), 68 + 19);
  EXPECT_EQ(name0[0].arg(4), 10);
  EXPECT_EQ(name0[2].arg(4), 11);  // disabled
  const std::vector<Call> numbers = calls_to(call::msg_draw_number_text.address);
  // Rows 0 and 2 have a cost; a cost of 0 draws no number.
  ASSERT_EQ(numbers.size(), 2u);
  EXPECT_EQ(numbers[0].arg(0), 1);
  EXPECT_EQ(numbers[0].arg(1), 159);
  EXPECT_EQ(numbers[0].arg(4), 55);  // the row's cost kind 1
  EXPECT_EQ(numbers[1].arg(0), 3);
  // Row 2 lies 2 * 13 = 26 below the first row's text.
  EXPECT_EQ(numbers[1].arg(2), 68 + 19 + 26);
  EXPECT_EQ(numbers[1].arg(4), 11);
  const std::vector<Call> changed = calls_to(call::hud_element_change_script.address);
  // Of the two rows with a cost, only the disabled one has its cost icon's script changed.
  ASSERT_EQ(changed.size(), 1u);
  EXPECT_EQ(changed[0].arg(0), data::moves_menu_cost_huds(rdram, 2));
  EXPECT_EQ(changed[0].word[1], 0x801076BCu);
  // The selected row has a cost: the FP blink starts.
  EXPECT_EQ(calls_to(call::status_bar_blink_a_start.address).size(), 1u);
  // Icons, the cursor and the down arrow; no up arrow on the first row.
  const std::vector<Call> icon =
      calls_on(call::hud_element_set_screen_pos.address, data::moves_menu_icon_huds(rdram, 1));
  ASSERT_EQ(icon.size(), 1u);
  EXPECT_EQ(icon[0].arg(1), 44);
  EXPECT_EQ(icon[0].arg(2), 68 + 24 + 13);
  EXPECT_TRUE(calls_on(call::hud_element_set_screen_pos.address, data::moves_menu_icon_huds(rdram, 7)).empty());
  EXPECT_EQ(calls_on(call::hud_element_draw.address, data::moves_menu_down_arrow_hud(rdram)).size(), 1u);
  EXPECT_TRUE(calls_on(call::hud_element_draw.address, data::moves_menu_up_arrow_hud(rdram)).empty());
  const std::vector<Call> cursor =
      calls_on(call::hud_element_set_screen_pos.address, data::moves_menu_cursor_hud(rdram));
  ASSERT_EQ(cursor.size(), 1u);
  EXPECT_EQ(cursor[0].arg(1), 30);
  EXPECT_EQ(cursor[0].arg(2), 94);

  // Scrolled to the first row 2: the row above it is drawn too, and the up arrow.
  data::moves_menu_first_row(rdram) = 2;
  calls().clear();
  call::btl_menu_moves_draw_content(rdram, 0, 20, 68);
  names.clear();
  for (const Call& c : calls_to(call::msg_draw_immediate.address))
    names.push_back(c.arg(0));
  // Rows 1 to 7 are drawn: the range starts one above the first row and stops at the last entry.
  EXPECT_EQ(names, (std::vector<int32_t>{0x1D1001, 0x1D1002, 0x1D1004, 0x1D1005, 0x1D1006, 0x1D1007}));
  EXPECT_EQ(calls_on(call::hud_element_draw.address, data::moves_menu_up_arrow_hud(rdram)).size(), 1u);

  // The list offset eases halfway towards its target on each draw.
  data::moves_menu_list_offset(rdram) = 0;
  // The target is 13 * -2 = -26. Each step is half the remaining distance with the fraction
  // dropped: 13, 6, 3, 2, 1. The last unit is taken whole, since half of 1 would drop to 0 and
  // leave the list at -25 for good.
  for (const int16_t offset : {-13, -19, -22, -24, -25, -26, -26}) {
    call::btl_menu_moves_draw_content(rdram, 0, 20, 68);
    EXPECT_EQ(data::moves_menu_list_offset(rdram), offset);
  }
  // Outside its showing states it draws nothing.
  for (const int8_t state : {kMovesBuild, kMovesConcealed, kMovesCancelled, kMovesMessage}) {
    data::moves_menu_state(rdram) = state;
    calls().clear();
    call::btl_menu_moves_draw_content(rdram, 0, 20, 68);
    call::btl_menu_moves_show_desc(rdram, 0, 20, 186);
    EXPECT_TRUE(calls().empty());
  }
}

}  // namespace
}  // namespace moves_submenu_test
}  // namespace game::menu_testing
