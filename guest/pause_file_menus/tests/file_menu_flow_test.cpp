// The file menu driven by button words through whole visits: a new file named through
// every page of the name grid, copies onto an empty and onto an existing file, a delete
// with its question, a start, and saving the running game; after each step the outcome
// words and the flash image (read apart from the save code) say what happened.

#include "file_menu_fixture.h"

namespace game::testing {
namespace file_menu_flow_test {
namespace {

// Drives the file menu through whole visits, one button word at a time, and checks the result
// after each step. Each test writes its starting files with save_game, opens the menu in a mode,
// then sends presses and moves that run frames until the windows settle, so the next input meets a
// menu at rest. Checks read the page records, the summaries in memory, the recorded sounds and
// mode switches, and the flash through a new FlashReader each time. The steps of a test build on
// one another: cursor, page state, flash and recorder carry over, so a step added or removed
// shifts what follows.
constexpr uint32_t kA = kMenuButtonA, kB = kMenuButtonB, kStart = kMenuButtonStart;
constexpr uint32_t kUp = kMenuStickUp, kDown = kMenuStickDown, kLeft = kMenuStickLeft, kRight = kMenuStickRight;

class FileMenuFlowTest : public FileMenuTest {
 protected:
  // Moves the name cursor to (col, row): across on the top row, then down.
  void name_cursor_to(int32_t col, int32_t row) {
    // The page record is a view of guest memory, so row() and col() follow the cursor as the moves
    // run. The bound of 20 ends each loop if the cursor never arrives, and the assertions below
    // then report where it stopped.
    const MenuPageDesc name = menu_page(kFileMenuNamePage);
    for (int32_t i = 0; i < 20 && name.row() != 0; ++i)
      move(kUp);
    for (int32_t i = 0; i < 20 && name.col() != col; ++i)
      move(name.col() < col ? kRight : kLeft);
    for (int32_t i = 0; i < 20 && name.row() != row; ++i)
      move(kDown);
    ASSERT_EQ(name.col(), col);
    ASSERT_EQ(name.row(), row);
  }
  // Presses A on a cell, which types a character or works a button, depending on the cell.
  void type_at(int32_t col, int32_t row) {
    name_cursor_to(col, row);
    press(kA);
  }
};

// Follows one name from the empty slot to the flash. The typed characters are chosen so that both
// sets, the space and both ways of deleting leave a trace in the final buffer.
TEST_F(FileMenuFlowTest, ANewFileIsNamedThroughBothCharacterSetsAndWrittenToItsSlot) {
  save_game(3, "ZED", 9000, 7, 0x33);
  open(kFileMenuFileSelect);
  EXPECT_EQ(recorder().rom_loads, (std::vector<std::array<uint32_t, 3>>{{0x131340, 0x135EE0, 0x8023E000}}));
  // The fixture stored 0x12345678 here, so a zero can only come from a write made since.
  EXPECT_EQ(guest::load<uint32_t>(rdram, kBaseStyle), 0u) << "the choose mode clears the base style's first word";
  EXPECT_EQ((std::array<uint8_t, 4>{data::save_file_present(rdram, 0), data::save_file_present(rdram, 1),
                                    data::save_file_present(rdram, 2), data::save_file_present(rdram, 3)}),
            (std::array<uint8_t, 4>{0, 0, 0, 1}));
  EXPECT_EQ(main().selected(), 0);
  EXPECT_EQ(filemenu_get_exit_result(rdram), 1) << "a file is under the cursor";

  press(kA);  // the empty slot 0: a new file
  ASSERT_EQ(data::filemenu_current_page(rdram), kFileMenuNamePage);
  // Nothing drained the recorder before this, so the single sound also shows that opening the menu
  // was silent.
  EXPECT_EQ(take_sounds(), (std::vector<int32_t>{kFileMenuSoundConfirm}));
  type_at(0, 0);  // 'A'
  type_at(4, 3);  // to the second set
  EXPECT_EQ(menu_page(kFileMenuNamePage).page_state(), 1);
  type_at(1, 0);  // 'b'
  type_at(3, 3);  // a space
  type_at(2, 1);  // 'p'
  type_at(7, 3);  // back: the 'p' goes
  press(kB);      // back: the space goes
  type_at(1, 3);  // '6'
  type_at(4, 3);  // to the first set
  EXPECT_EQ(menu_page(kFileMenuNamePage).page_state(), 0);
  // The letters run 13 to a row: row 2, column 2 is 2 * 13 + 2 = 28 past 'A', just as 'p' above is
  // 13 + 2 = 15 past 'a'.
  type_at(2, 2);  // 'A' + 28
  const std::array<uint8_t, 8> typed = {'A', 'b', '6', 'A' + 28, kNameBlank, kNameBlank, kNameBlank, kNameBlank};
  for (int32_t i = 0; i < 8; ++i)
    EXPECT_EQ(data::filemenu_name_buffer(rdram, i), typed[static_cast<size_t>(i)]) << i;
  // The cursor counts the characters kept: A, b, space and p make 4, the two deletions leave 2,
  // then '6' and the last character make 4 again. Switching sets adds nothing.
  EXPECT_EQ(data::filemenu_name_cursor(rdram), 4);
  // Drops the typing sounds, so the check after the answer sees just two confirms, one for Start
  // and one for yes.
  take_sounds();

  press(kStart);  // end: is the name right?
  ASSERT_EQ(data::filemenu_current_page(rdram), kFileMenuYesNoPage);
  EXPECT_EQ(menu_page(kFileMenuYesNoPage).page_state(), kAskName);
  EXPECT_EQ(menu_page(kFileMenuYesNoPage).selected(), 0) << "the name question proposes yes";
  // Ending the name must not write yet; the slot appears only after the yes.
  EXPECT_FALSE(FlashReader{}.slot(0).has_value());
  press(kA);
  EXPECT_EQ(take_sounds(), (std::vector<int32_t>{kFileMenuSoundConfirm, kFileMenuSoundConfirm}));
  const std::optional<FlashReader::Slot> created = FlashReader{}.slot(0);
  ASSERT_TRUE(created.has_value());
  EXPECT_EQ(created->name, typed);
  // save_game left 9000 in the player stats, so zero shows that the old play time did not reach
  // the new file.
  EXPECT_EQ(created->play_time, 0u) << "a new game";
  EXPECT_EQ(data::save_file_present(rdram, 0), 1);
  EXPECT_EQ(data::filemenu_current_page(rdram), kFileMenuInfoPage);
  EXPECT_EQ(menu_page(kFileMenuInfoPage).page_state(), kFileCreated);
  EXPECT_EQ(status.area(), 0);
  EXPECT_EQ(status.room(), 11);

  press(kA);  // the result is read
  EXPECT_EQ(data::filemenu_current_page(rdram), kFileMenuMainPage);
  EXPECT_EQ(main().page_state(), kFileMenuChoose);
  EXPECT_EQ(main().selected(), 0);
  EXPECT_EQ(ui_windows(rdram, kFileMenuInfoWindow).flags() & WINDOW_FLAG_HIDDEN, WINDOW_FLAG_HIDDEN);
}

TEST_F(FileMenuFlowTest, CopiesDeletesAndAStartChangeTheSaveMediumOnlyAfterTheirQuestions) {
  save_game(0, "ONE", 5000, 3, 0x11);
  // The player bytes 0x11 and 0x33 mark whose data a slot holds. This second save leaves 0x33 in
  // memory, so a copy of file 0 that reads 0x11 cannot have been taken from the stats left here.
  save_game(3, "ZED", 9000, 12, 0x33);
  open(kFileMenuFileSelect);

  // Copy 0 onto the empty slot 1: no question.
  move(kDown);
  move(kDown);
  move(kRight);
  // Files lie two across, 0 and 1 above 2 and 3, with the buttons below. From 0, down reaches 2,
  // down again the button row, and right the copy button.
  ASSERT_EQ(main().selected(), kFileMenuCopyCell);
  press(kA);
  EXPECT_EQ(main().page_state(), kFileMenuCopySource);
  EXPECT_EQ(main().selected(), kFileMenuCancelCell);
  move(kUp);
  move(kUp);
  ASSERT_EQ(main().selected(), 0);
  press(kA);
  EXPECT_EQ(main().page_state(), kFileMenuCopyTarget);
  EXPECT_EQ(data::filemenu_copy_source(rdram), 0);
  take_sounds();
  press(kA);  // the source itself is refused
  EXPECT_EQ(take_sounds(), (std::vector<int32_t>{kFileMenuSoundRefused}));
  move(kRight);
  ASSERT_EQ(main().selected(), 1) << "a move right leaves the whole file";
  press(kA);
  EXPECT_EQ(data::filemenu_current_page(rdram), kFileMenuInfoPage);
  EXPECT_EQ(menu_page(kFileMenuInfoPage).page_state(), kFileCopied);
  std::optional<FlashReader::Slot> copy = FlashReader{}.slot(1);
  ASSERT_TRUE(copy.has_value());
  EXPECT_EQ(copy->name, name_codes("ONE"));
  EXPECT_EQ(copy->first_player_byte, 0x11);
  EXPECT_EQ(copy->level, 3);
  EXPECT_EQ(summary_name(1), name_codes("ONE"));
  press(kB);
  EXPECT_EQ(main().page_state(), kFileMenuChoose);
  EXPECT_EQ(main().selected(), kFileMenuCopyCell) << "back on the copy button";

  // Copy 3 over 0: a question, answered no first (B), then yes.
  press(kA);
  move(kUp);
  move(kRight);
  ASSERT_EQ(main().selected(), 3);
  // The cursor stays on the source when the target is asked for, so the moves below start from 3:
  // up to 1, then left to 0.
  press(kA);
  move(kUp);
  move(kLeft);
  ASSERT_EQ(main().selected(), 0) << "a move left leaves the whole file";
  press(kA);
  ASSERT_EQ(data::filemenu_current_page(rdram), kFileMenuYesNoPage);
  EXPECT_EQ(menu_page(kFileMenuYesNoPage).page_state(), kAskCopyOver);
  EXPECT_EQ(menu_page(kFileMenuYesNoPage).selected(), 1) << "a destructive question proposes no";
  press(kB);
  EXPECT_EQ(data::filemenu_current_page(rdram), kFileMenuMainPage);
  EXPECT_EQ(FlashReader{}.slot(0)->name, name_codes("ONE")) << "no is no";
  // Refusing returned to the target choice with file 0 still under the cursor, so A alone asks
  // again.
  press(kA);
  move(kUp);
  take_sounds();
  // The move up has put the answer on yes, so A by itself would copy here; the unchanged name
  // shows that B won.
  press(kA | kB);
  EXPECT_EQ(take_sounds(), (std::vector<int32_t>{kFileMenuSoundBack})) << "A and B together are B";
  EXPECT_EQ(FlashReader{}.slot(0)->name, name_codes("ONE"));
  press(kA);
  move(kUp);
  press(kA);
  copy = FlashReader{}.slot(0);
  ASSERT_TRUE(copy.has_value());
  EXPECT_EQ(copy->name, name_codes("ZED"));
  EXPECT_EQ(copy->first_player_byte, 0x33);
  EXPECT_EQ(copy->level, 12);
  press(kA);

  // Delete 3 after its question.
  EXPECT_EQ(main().selected(), kFileMenuCopyCell);
  move(kLeft);
  ASSERT_EQ(main().selected(), kFileMenuDeleteCell);
  press(kA);
  EXPECT_EQ(main().page_state(), kFileMenuDelete);
  move(kUp);
  ASSERT_EQ(main().selected(), 2);
  take_sounds();
  press(kA);
  EXPECT_EQ(take_sounds(), (std::vector<int32_t>{kFileMenuSoundRefused})) << "an empty file cannot be deleted";
  move(kRight);
  ASSERT_EQ(main().selected(), 3);
  press(kA);
  EXPECT_EQ(menu_page(kFileMenuYesNoPage).page_state(), kAskDelete);
  // The question alone deletes nothing; the file must outlast it until the yes.
  EXPECT_TRUE(FlashReader{}.slot(3).has_value());
  move(kUp);
  press(kA);
  EXPECT_FALSE(FlashReader{}.slot(3).has_value());
  EXPECT_EQ(data::save_file_present(rdram, 3), 0);
  // The summary in memory has to be emptied along with the flash, or the menu would go on showing
  // the deleted file.
  EXPECT_EQ(summary_name(3), name_codes(""));
  EXPECT_EQ(save_summaries(rdram, 3).level(), 0);
  EXPECT_EQ(save_summaries(rdram, 3).play_time(), 0u);
  EXPECT_TRUE(FlashReader{}.slot(0).has_value());
  EXPECT_TRUE(FlashReader{}.slot(1).has_value());
  press(kA);
  EXPECT_EQ(main().page_state(), kFileMenuChoose);
  EXPECT_EQ(main().selected(), kFileMenuDeleteCell);

  // Start file 1: the question proposes yes; the settings keep the slot and audio mode.
  move(kUp);
  move(kUp);
  move(kRight);
  ASSERT_EQ(main().selected(), 1);
  // Copying and deleting have left the settings unwritten, so the values found below come from the
  // start.
  EXPECT_FALSE(FlashReader{}.settings().has_value());
  press(kA);
  EXPECT_EQ(menu_page(kFileMenuYesNoPage).page_state(), kAskStart);
  EXPECT_EQ(filemenu_get_exit_result(rdram), 2);
  move(kDown);
  // A single frame is enough: the mode switch, the settings write and the loading of the file all
  // happen by the end of it.
  frame(kStart);  // Start answers yes from no
  EXPECT_EQ(recorder().mode_switches.back(), kGameModeLeaveFileSelect);
  // The first value is the reverse of stereo_output: 1 here for mono, and 0 in the next test once
  // stereo_output is 1.
  EXPECT_EQ(FlashReader{}.settings(), (std::pair<uint32_t, uint32_t>{1, 1})) << "mono, slot 1";
  EXPECT_EQ(filemenu_get_exit_result(rdram), 2);
  EXPECT_EQ(status.save_slot(), 1);
  EXPECT_EQ(guest::load<uint8_t>(rdram, player_stats.address), 0x11) << "the chosen file is loaded";
  EXPECT_EQ(static_cast<int32_t>(run(call::filemenu_cleanup.address)), 2);
}

// Starts the same file three times: first with no settings stored, then with nothing changed, then
// with only the audio mode changed.
TEST_F(FileMenuFlowTest, StartingAgainWithTheSameSlotAndAudioModeLeavesTheSettingsUnwritten) {
  save_game(2, "TWO", 100, 1, 0x22);
  open(kFileMenuFileSelect);
  move(kDown);
  press(kA);
  press(kA);
  ASSERT_EQ(FlashReader{}.settings(), (std::pair<uint32_t, uint32_t>{1, 2}));
  const uint32_t before = FlashReader{}.word(6 * FlashReader::kSector + 0x30);
  // Erasing this sector serves two checks. The next visit must find the settings elsewhere, and
  // since FlashReader finds none after the erase, a value seen later means they were written
  // again.
  recomp::save_clear(6 * FlashReader::kSector, FlashReader::kSector, 0xFF);
  recorder().game_mode = 0;
  open(kFileMenuFileSelect);  // the settings are read from the second copy
  EXPECT_EQ(main().selected(), 2) << "the menu opens on the last slot";
  press(kA);
  press(kA);
  EXPECT_FALSE(FlashReader{}.settings().has_value()) << "nothing changed, nothing written";
  // Slot 2 stays the same, so the audio mode is the one difference that can cause the write.
  status.stereo_output() = 1;
  recorder().game_mode = 0;
  open(kFileMenuFileSelect);
  press(kA);
  press(kA);
  ASSERT_TRUE(FlashReader{}.settings().has_value());
  EXPECT_EQ(FlashReader{}.settings(), (std::pair<uint32_t, uint32_t>{0, 2}));
  EXPECT_NE(FlashReader{}.word(6 * FlashReader::kSector + 0x30), before);
}

TEST_F(FileMenuFlowTest, SavingTheRunningGameAsksOnlyBeforeOverwriting) {
  save_game(0, "RUN", 700, 5, 0x44);
  open(kFileMenuFileSelect);  // a first visit reads the summaries
  status.save_slot() = 0;
  // The running game now differs from its file, 0x55 and 800 against 0x44 and 700, so the saved
  // slot shows which of the two was written.
  guest::store<uint8_t>(rdram, player_stats.address, 0x55);
  player_stats(rdram).play_time() = 800;
  recorder().game_mode = 0;
  // Whatever its name suggests, this mode opens the main page for saving.
  open(kFileMenuLanguageSelect);
  EXPECT_EQ(main().page_state(), kFileMenuSave);
  EXPECT_EQ(main().selected(), 0);
  EXPECT_EQ(ui_windows(rdram, 51).flags() & WINDOW_FLAG_HIDDEN, WINDOW_FLAG_HIDDEN) << "no buttons when saving";

  move(kRight);
  ASSERT_EQ(main().selected(), 1);
  press(kA);  // empty: saved at once, with the running game's name
  EXPECT_EQ(data::filemenu_current_page(rdram), kFileMenuInfoPage);
  EXPECT_EQ(menu_page(kFileMenuInfoPage).page_state(), kGameSaved);
  std::optional<FlashReader::Slot> saved = FlashReader{}.slot(1);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(saved->name, name_codes("RUN"));
  EXPECT_EQ(saved->first_player_byte, 0x55);
  EXPECT_EQ(saved->play_time, 800u);
  EXPECT_EQ(filemenu_get_exit_result(rdram), 0) << "saving never starts a file";
  press(kA);
  EXPECT_EQ(main().page_state(), kFileMenuSave);
  EXPECT_EQ(main().selected(), kFileMenuCancelCell);

  move(kUp);
  ASSERT_EQ(main().selected(), 2) << "a button row move up lands on the left half of a file";
  move(kUp);
  ASSERT_EQ(main().selected(), 0);
  // A third marker, unlike the 0x44 in slot 0 and the 0x55 in slot 1, so the overwrite can be told
  // from both.
  guest::store<uint8_t>(rdram, player_stats.address, 0x66);
  press(kA);
  EXPECT_EQ(menu_page(kFileMenuYesNoPage).page_state(), kAskSaveOver);
  EXPECT_EQ(FlashReader{}.slot(0)->first_player_byte, 0x44);
  // The overwrite question starts on no, so the answer has to be moved up to yes.
  move(kUp);
  press(kA);
  EXPECT_EQ(FlashReader{}.slot(0)->first_player_byte, 0x66);
  // This B only closes the result page; the next one, on the main page, leaves the menu.
  press(kB);
  take_sounds();
  press(kB);
  EXPECT_EQ(recorder().mode_switches.back(), kGameModeLeaveSave);
  EXPECT_EQ(take_sounds(), (std::vector<int32_t>{kFileMenuSoundBack}));
}

}  // namespace
}  // namespace file_menu_flow_test
}  // namespace game::testing
