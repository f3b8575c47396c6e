// The file menu's pages case by case: the summaries a visit reads from valid, empty and
// damaged slots, the main page's cursor rules, audio mode and exit words, the name page's
// cursor and edits, and the input gate while windows move.

#include "file_menu_fixture.h"

namespace game::testing {
namespace file_menu_pages_test {
namespace {

constexpr uint32_t kA = kMenuButtonA, kB = kMenuButtonB, kStart = kMenuButtonStart;
constexpr uint32_t kUp = kMenuStickUp, kDown = kMenuStickDown, kLeft = kMenuStickLeft, kRight = kMenuStickRight;

using FileMenuPagesTest = FileMenuTest;

// Slot 1 is left unsaved and slot 2 is broken below, so the visit meets a valid, an empty, a
// damaged and another valid slot in turn. A summary is overwritten when its slot reads back valid;
// otherwise the present flag is 0 and the play time and name stay as they were.
TEST_F(FileMenuPagesTest, AVisitReadsValidSlotsAndKeepsTheOldSummaryOfEmptyAndDamagedOnes) {
  save_game(0, "ALPHA", 1234, 9, 0x10);
  save_game(2, "GAMMA", 4321, 21, 0x20);
  save_game(3, "DELTA", 99, 2, 0x30);
  // Slot 2's only copy is damaged: one byte of its player data flipped on the flash.
  const FlashReader before;
  // 99 lies outside the six sectors searched, so it still stands if no sector matches, and the
  // assertion below stops the test before a wrong byte is flipped. The search is needed because
  // the test does not choose the sector a save lands in; the word at 0x38 is matched against the
  // slot number.
  uint32_t damaged_sector = 99;
  for (uint32_t sector = 0; sector < 6; ++sector)
    if (before.valid(sector * FlashReader::kSector, 0x1380) && before.word(sector * FlashReader::kSector + 0x38) == 2)
      damaged_sector = sector;
  ASSERT_NE(damaged_sector, 99u);
  const uint32_t at = damaged_sector * FlashReader::kSector + 0x41;
  // XOR with 1 changes the byte whatever it held, so the sector is sure to differ from what was
  // saved.
  const uint8_t flipped = static_cast<uint8_t>(before.bytes[at] ^ 0x01);
  recomp::save_write_ptr(&flipped, at, 1);
  ASSERT_FALSE(FlashReader{}.slot(2).has_value());

  // What the panels showed last: stale bytes the menu must not trust or lose.
  for (int32_t slot = 0; slot < 4; ++slot) {
    // The valid slots get stale values too, so 1234 and ALPHA in slot 0 can only have come from
    // the visit. The letter depends on the slot, 's' + 1 = 't' for slot 1 and 's' + 2 = 'u' for
    // slot 2, which would show up a summary written to the wrong slot.
    const SaveSummary s = save_summaries(rdram, slot);
    s.play_time() = 777;
    for (int32_t i = 0; i < 8; ++i)
      s.name(i) = static_cast<uint8_t>('s' + slot);
  }
  open(kFileMenuFileSelect);
  struct Expected {
    uint8_t present;
    uint32_t play_time;
    std::array<uint8_t, 8> name;
  };
  const std::array<uint8_t, 8> stale1 = {'t', 't', 't', 't', 't', 't', 't', 't'};
  const std::array<uint8_t, 8> stale2 = {'u', 'u', 'u', 'u', 'u', 'u', 'u', 'u'};
  const Expected expected[4] = {
      {1, 1234, name_codes("ALPHA")}, {0, 777, stale1}, {0, 777, stale2}, {1, 99, name_codes("DELTA")}};
  for (int32_t slot = 0; slot < 4; ++slot) {
    SCOPED_TRACE(slot);
    EXPECT_EQ(data::save_file_present(rdram, slot), expected[slot].present);
    EXPECT_EQ(save_summaries(rdram, slot).play_time(), expected[slot].play_time);
    EXPECT_EQ(summary_name(slot), expected[slot].name);
  }
  EXPECT_EQ(save_summaries(rdram, 0).level(), 9);
  EXPECT_EQ(save_summaries(rdram, 3).level(), 2);
}

// Slots 0 to 3 lie in a two by two grid whose files start at columns 0 and 2, so slot 3 gives
// column 2, row 1. The value 4 comes after slot 1 in the list, so a cursor or save slot left over
// from that visit, (2, 0) and 1, would fail against the expected zeros.
TEST_F(FileMenuPagesTest, ALastSlotPastThreeOpensOnTheFirstFile) {
  for (const auto& [slot, col, row] :
       {std::tuple{3, 2, 1}, std::tuple{2, 0, 1}, std::tuple{1, 2, 0}, std::tuple{4, 0, 0}, std::tuple{255, 0, 0}}) {
    SCOPED_TRACE(slot);
    global_settings(rdram).last_file_slot() = slot;
    ASSERT_EQ(save_global_settings(rdram), 1);
    open(kFileMenuFileSelect);
    EXPECT_EQ(main().col(), col);
    EXPECT_EQ(main().row(), row);
    EXPECT_EQ(status.save_slot(), slot > 3 ? 0 : slot);
  }
}

// Main-page cursor moves: (state, start col, row, direction) -> (col, row).
struct MainMove {
  int8_t state;
  int8_t col, row;
  uint32_t direction;
  int8_t to_col, to_row;
};
// In state 0 the button row has stops at columns 0 to 3: right from (0, 2) goes to 1, and down
// from (3, 1) keeps column 3. In states 1 and 3 it is entered at column 1, so (0, 1) and (3, 1)
// both lead down to (1, 2). Moves at an edge, such as up from (0, 0), stay put and do not wrap.
TEST_F(FileMenuPagesTest, TheMainCursorSkipsTheRestOfAFileAndTheButtonRowFollowsTheState) {
  open(kFileMenuFileSelect);
  const MainMove moves[] = {
      {0, 2, 0, kLeft, 0, 0},  {0, 3, 0, kLeft, 0, 0},  {0, 0, 0, kLeft, 0, 0},  {0, 0, 0, kRight, 2, 0},
      {0, 2, 1, kRight, 3, 1}, {0, 0, 0, kUp, 0, 0},    {0, 2, 2, kDown, 2, 2},  {0, 3, 0, kDown, 3, 1},
      {0, 3, 1, kDown, 3, 2},  {0, 0, 2, kRight, 1, 2}, {0, 1, 2, kRight, 2, 2}, {0, 2, 2, kRight, 3, 2},
      {0, 1, 2, kUp, 0, 1},    {1, 0, 1, kDown, 1, 2},  {3, 3, 1, kDown, 1, 2},  {2, 1, 2, kLeft, 1, 2},
      {4, 1, 2, kUp, 0, 1},    {4, 2, 0, kLeft, 0, 0},
  };
  for (const MainMove& m : moves) {
    SCOPED_TRACE(::testing::Message() << int{m.state} << " (" << int{m.col} << ", " << int{m.row} << ") "
                                      << m.direction);
    main().page_state() = m.state;
    // The cursor is placed straight on its start cell, so a case does not depend on where the last
    // one ended.
    filemenu_set_selected(rdram, main(), m.col, m.row);
    const uint8_t before = main().selected();
    take_sounds();
    move(m.direction);
    EXPECT_EQ(main().col(), m.to_col);
    EXPECT_EQ(main().row(), m.to_row);
    // The sound is tied to the selected entry and not to the column and row, so a move between two
    // cells with the same entry is expected to be silent.
    const bool changed = main().selected() != before;
    EXPECT_EQ(take_sounds(), changed ? std::vector<int32_t>{kFileMenuSoundMove} : std::vector<int32_t>{});
  }
}

// Z asks for stereo and R for mono. Asking for the mode already set makes no audio call and no
// sound, and in states 1 and 3 the mode stays as it is.
TEST_F(FileMenuPagesTest, ZAndRSwitchTheAudioModeOnlyWhileChoosingAndOnlyWhenItChanges) {
  open(kFileMenuFileSelect);
  struct Case {
    int8_t state;
    uint32_t button;
    uint8_t stereo_before, stereo_after;
    std::vector<std::string> audio;
  };
  const Case cases[] = {{0, kMenuButtonZ, 0, 1, {"stereo"}}, {0, kMenuButtonZ, 1, 1, {}},
                        {0, kMenuButtonR, 1, 0, {"mono"}},   {0, kMenuButtonR, 0, 0, {}},
                        {1, kMenuButtonZ, 0, 0, {}},         {3, kMenuButtonR, 1, 1, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int{c.state} << " " << c.button << " " << int{c.stereo_before});
    main().page_state() = c.state;
    status.stereo_output() = c.stereo_before;
    // Both records are emptied before the press, so what is compared afterwards belongs to this
    // case alone.
    recorder().audio.clear();
    take_sounds();
    press(c.button);
    EXPECT_EQ(status.stereo_output(), c.stereo_after);
    EXPECT_EQ(recorder().audio, c.audio);
    EXPECT_EQ(take_sounds(), c.audio.empty() ? std::vector<int32_t>{} : std::vector<int32_t>{kFileMenuSoundAudioMode});
  }
}

TEST_F(FileMenuPagesTest, TheExitWordSaysWhetherAFileIsChosenOrToBeStarted) {
  open(kFileMenuFileSelect);
  struct Case {
    int8_t state;
    uint8_t page;
    uint8_t main_selected, yes_no_selected;
    int32_t result;
  };
  // In state 0, page 1 gives 2 with yes/no entry 0 and 1 with entry 1, and page 0 gives 1 for main
  // entry 3 but 0 for entry 4. The cases with page 3 or another state give 0. The fields are
  // written directly, so no series of presses is needed to reach a combination.
  const Case cases[] = {{0, 1, 2, 0, 2}, {0, 1, 2, 1, 1}, {0, 0, 3, 0, 1}, {0, 0, 4, 0, 0}, {0, 1, 6, 0, 2},
                        {0, 3, 6, 0, 0}, {1, 1, 2, 0, 0}, {2, 0, 1, 0, 0}, {4, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << int{c.state} << " " << int{c.page} << " " << int{c.main_selected});
    main().page_state() = c.state;
    data::filemenu_current_page(rdram) = c.page;
    main().selected() = c.main_selected;
    menu_page(kFileMenuYesNoPage).selected() = c.yes_no_selected;
    EXPECT_EQ(static_cast<int32_t>(run(call::filemenu_get_exit_result.address)), c.result);
  }
}

TEST_F(FileMenuPagesTest, InputIsIgnoredWhileAMenuWindowMovesAndCancelLeavesTheScreen) {
  open(kFileMenuFileSelect);
  call::window_queue_update_fn(rdram, 56, static_cast<int32_t>(call::filemenu_update_show_x_plus.address));
  // One frame starts the slide, which runs for 16, so the window is still moving when the input
  // below arrives.
  frame();
  ASSERT_TRUE(filemenu_windows_in_transition(rdram));
  // Either input would show if it got through: right would select another file, and A on the empty
  // first file would open the name page.
  frame(kA, kRight);
  EXPECT_EQ(main().selected(), 0) << "no move";
  EXPECT_EQ(data::filemenu_current_page(rdram), kFileMenuMainPage) << "no new file";
  settle();
  take_sounds();
  press(kB);
  EXPECT_EQ(recorder().mode_switches, (std::vector<int16_t>{kGameModeLeaveFileSelect}));
  EXPECT_EQ(take_sounds(), (std::vector<int32_t>{kFileMenuSoundLeave}));
  EXPECT_EQ(filemenu_get_exit_result(rdram), 0) << "on cancel";
  // Cleared so that the 24 counted below come from the cleanup alone.
  recorder().huds_destroyed.clear();
  EXPECT_EQ(static_cast<int32_t>(run(call::filemenu_cleanup.address)), 0);
  EXPECT_EQ(recorder().huds_destroyed.size(), 24u) << "the cursor's, the main page's and the name page's";
}

// The name page, opened on an empty name.
class NameEntryTest : public FileMenuTest {
 protected:
  void SetUp() override {
    FileMenuTest::SetUp();
    open(kFileMenuFileSelect);
    // Nothing has been saved, so A on the first file leads to the name page. The sounds made on
    // the way are dropped below, which leaves a test with just its own.
    press(kA);
    ASSERT_EQ(data::filemenu_current_page(rdram), kFileMenuNamePage);
    take_sounds();
  }
  MenuPageDesc name() const { return menu_page(kFileMenuNamePage); }
  // Puts the cursor on a cell without stick input, so no move sound is made and a test can start
  // from any cell.
  void at(int32_t col, int32_t row) { filemenu_set_selected(rdram, name(), col, row); }
  std::array<uint8_t, 8> buffer() const {
    std::array<uint8_t, 8> b;
    for (int32_t i = 0; i < 8; ++i)
      b[static_cast<size_t>(i)] = data::filemenu_name_buffer(rdram, i);
    return b;
  }
};

// The grid has 13 columns and 4 rows. On the bottom row columns 0 to 3 are single cells, and wide
// cells start at 4, 7 and 10. A move that lands inside a wide cell goes to its first column: down
// from (9, 2) gives 7, and left from (0, 3) wraps to 12 and snaps to 10. The old column is not
// remembered, so down from (12, 2) and up again ends at (10, 2).
TEST_F(NameEntryTest, TheCursorWrapsAndSnapsToTheBottomRowsWideCells) {
  struct Case {
    int8_t col, row;
    uint32_t direction;
    int8_t to_col, to_row;
  };
  const Case cases[] = {
      {0, 0, kLeft, 12, 0}, {12, 1, kRight, 0, 1}, {0, 0, kUp, 0, 3},     {5, 3, kDown, 5, 0},  {3, 3, kRight, 4, 3},
      {4, 3, kRight, 7, 3}, {7, 3, kRight, 10, 3}, {10, 3, kRight, 0, 3}, {0, 3, kLeft, 10, 3}, {4, 3, kLeft, 3, 3},
      {6, 2, kDown, 4, 3},  {9, 2, kDown, 7, 3},   {12, 2, kDown, 10, 3}, {2, 2, kDown, 2, 3},  {10, 3, kUp, 10, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "(" << int{c.col} << ", " << int{c.row} << ") " << c.direction);
    at(c.col, c.row);
    move(c.direction);
    EXPECT_EQ(name().col(), c.to_col);
    EXPECT_EQ(name().row(), c.to_row);
  }
}

TEST_F(NameEntryTest, ANinthCharacterReplacesTheEighthAndAFullNameJumpsToTheEndCell) {
  // Columns 0 to 7 of row 0 type A to H; the eighth letter fills the name and sends the cursor to
  // the end cell at (10, 3).
  for (int32_t i = 0; i < 8; ++i) {
    at(i, 0);
    press(kA);
  }
  EXPECT_EQ(buffer(), (std::array<uint8_t, 8>{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H'}));
  EXPECT_EQ(name().col(), kNameCols - 3);
  EXPECT_EQ(name().row(), kNameRows - 1);
  EXPECT_EQ(name().selected(), kNameCellEnd);
  at(0, 1);
  press(kA);
  EXPECT_EQ(buffer(), (std::array<uint8_t, 8>{'A', 'B', 'C', 'D', 'E', 'F', 'G', 'A' + 13}));
  // The insert position stops at 8, one past the last character, so typing on a full name
  // overwrites index 7 and leaves the position alone.
  EXPECT_EQ(data::filemenu_name_cursor(rdram), 8);
  at(3, 3);
  press(kA);  // a space on a full name replaces the last character too
  EXPECT_EQ(buffer()[7], kNameBlank);
  EXPECT_EQ(data::filemenu_name_cursor(rdram), 8);
  press(kB);
  EXPECT_EQ(data::filemenu_name_cursor(rdram), 7);
  EXPECT_EQ(buffer()[7], kNameBlank);
}

TEST_F(NameEntryTest, OnlyANameWithACharacterEndsAndBackOnAnEmptyNameLeaves) {
  at(3, 3);
  press(kA);
  press(kA);  // two spaces
  // Cell (10, 3) ends the name. With nothing but blanks typed it is refused, and the page stays
  // open.
  at(10, 3);
  press(kA);
  EXPECT_EQ(take_sounds(), (std::vector<int32_t>{kNameSoundType, kNameSoundType, kFileMenuSoundRefused}));
  EXPECT_EQ(data::filemenu_current_page(rdram), kFileMenuNamePage);
  at(0, 1);
  press(kA);  // "__N": leading blanks and one character
  at(10, 3);
  press(kA);
  EXPECT_EQ(data::filemenu_current_page(rdram), kFileMenuYesNoPage);
  EXPECT_EQ(ui_windows(rdram, kFileMenuQuestionWindow).width(), 164);
  press(kB);  // no: back to the name
  EXPECT_EQ(data::filemenu_current_page(rdram), kFileMenuNamePage);
  // Blanks count as characters when erasing: two spaces and an N take three presses to remove, and
  // the page is still open afterwards. The fourth press finds an empty name and leaves.
  for (int32_t i = 0; i < 3; ++i)
    press(kB);
  EXPECT_EQ(data::filemenu_current_page(rdram), kFileMenuNamePage);
  take_sounds();
  press(kB);
  EXPECT_EQ(data::filemenu_current_page(rdram), kFileMenuMainPage);
  EXPECT_EQ(data::filemenu_name_cursor(rdram), 0);
  EXPECT_EQ(take_sounds(), (std::vector<int32_t>{kNameSoundBack}));
  EXPECT_FALSE(FlashReader{}.slot(0).has_value());
}

TEST_F(NameEntryTest, TheSetCellOfTheSetShownDoesNothing) {
  at(4, 3);
  // A single frame, so that the grid's waiting update can still be seen before settle() runs it
  // out. The cell in the same place now switches back to set 0.
  frame(kA);
  ASSERT_EQ(name().page_state(), 1);
  EXPECT_EQ(name().selected(), kNameCellSet0);
  // The grid waits, then shows itself again.
  EXPECT_EQ(ui_windows(rdram, kFileMenuNameGridWindow).update(), call::filemenu_update_wait_then_show.address);
  settle();
  EXPECT_EQ(take_sounds(), (std::vector<int32_t>{kNameSoundSwitchSet}));
  // Set 1's switch cell as the first set's cell: pressing a cell for the set shown.
  guest::store<uint8_t>(rdram, name().cell_address(1, 4, 3), kNameCellSet1);
  // The cursor is placed again because the selected entry is a stored value, taken before the cell
  // was changed.
  at(4, 3);
  press(kA);
  EXPECT_EQ(name().page_state(), 1);
  EXPECT_TRUE(take_sounds().empty());
}

}  // namespace
}  // namespace file_menu_pages_test
}  // namespace game::testing
