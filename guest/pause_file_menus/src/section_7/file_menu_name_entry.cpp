// The file-name page: a cursor over a grid of characters in two sets with a bottom row of
// control cells (space, the two sets, back, end) types a name of up to eight characters;
// ending it asks whether the name is right.

#include <algorithm>

#include "calls/hud_sprites.h"
#include "calls/pause_file_menus.h"
#include "data/pause_file_menus.h"
#include "file_menu_layout.h"

namespace game {

namespace {

using file_menu::play;
using file_menu::queue;

inline constexpr uint32_t kNameHudFlags = 0x80;
// Init allocates this many HUD elements and filemenu_destroy_page_hud frees the same number, so
// both loops must keep using it.
inline constexpr int32_t kNameHuds = 3;

// The bottom row's cells: single ones at columns 0-3, wide ones starting at 4, 7 and 10.
int32_t bottom_row_cell_start(int32_t col) {
  if (col > 10)
    return 10;
  if (col == 8 || col == 9)
    return 7;
  if (col == 5 || col == 6)
    return 4;
  // Columns 0 to 4, 7 and 10 are already the start of a cell.
  return col;
}
// After a move right on the bottom row: the start of the next cell.
int32_t bottom_row_next_cell(int32_t col) {
  // Expects the column after it has been raised by one. Leaving the cell at 4 gives 5, which
  // becomes 7; leaving 7 gives 8, which becomes 10; leaving 10 gives 11, which wraps to 0.
  if (col > 10)
    return 0;
  if (col == 8 || col == 9)
    return 10;
  if (col == 5 || col == 6)
    return 7;
  return col;
}

void move_cursor(guest::Rdram rdram, MenuPageDesc page, uint32_t repeat) {
  const int32_t last_col = page.num_cols() - 1, last_row = page.num_rows() - 1;
  int32_t col = page.col(), row = page.row();
  if ((repeat & kMenuStickLeft) != 0) {
    if (--col < 0)
      col = last_col;
  } else if ((repeat & kMenuStickRight) != 0) {
    if (++col > last_col)
      col = 0;
    // Without this, a move right from a wide cell would be undone by the snap below: 4 would
    // become 5 and then 4 again. A move left needs no such step, since 7 becomes 6 and snaps to 4.
    if (row == last_row)
      col = bottom_row_next_cell(col);
  }
  if ((repeat & kMenuStickUp) != 0) {
    if (--row < 0)
      row = last_row;
  } else if ((repeat & kMenuStickDown) != 0) {
    if (++row > last_row)
      row = 0;
  }
  // Also covers arriving from another row: coming down at column 9 lands on the cell starting at
  // 7.
  if (row == last_row)
    col = bottom_row_cell_start(col);
  const uint8_t previous = page.selected();
  call::filemenu_set_selected(rdram, page, col, row);
  if (page.selected() != previous)
    play(rdram, kNameSoundMove);
}

void type(guest::Rdram rdram, uint8_t character) {
  play(rdram, kNameSoundType);
  const uint8_t length = data::filemenu_name_cursor(rdram);
  // The name cursor is both the count of characters and the next free index. At 8 the name is
  // full, so a new character replaces the one at index 7 and the count stays 8.
  if (length >= kFileNameLength) {
    data::filemenu_name_buffer(rdram, kFileNameLength - 1) = character;
    return;
  }
  data::filemenu_name_buffer(rdram, length) = character;
  data::filemenu_name_cursor(rdram) = static_cast<uint8_t>(length + 1);
}

void type_space(guest::Rdram rdram) {
  play(rdram, kNameSoundType);
  uint8_t length = data::filemenu_name_cursor(rdram);
  // On a full name the index drops from 8 to 7, so the blank overwrites the last character and the
  // count returns to 8.
  if (length >= kFileNameLength)
    length = kFileNameLength - 1;
  data::filemenu_name_buffer(rdram, length) = kNameBlank;
  data::filemenu_name_cursor(rdram) = static_cast<uint8_t>(std::min<int32_t>(length + 1, kFileNameLength));
}

void switch_set(guest::Rdram rdram, MenuPageDesc page, int8_t set) {
  if (page.page_state() == set)
    return;
  play(rdram, kNameSoundSwitchSet);
  page.page_state() = set;
  // Selects the same position again so that the selected value comes from the new set's layer; the
  // state must already be switched.
  call::filemenu_set_selected(rdram, page, page.col(), page.row());
  queue(rdram, {kFileMenuNameGridWindow}, call::filemenu_update_wait_then_show.address);
}

void back(guest::Rdram rdram) {
  play(rdram, kNameSoundBack);
  // Held as a signed int so that an empty name gives -1 and can be told apart.
  const int32_t length = data::filemenu_name_cursor(rdram) - 1;
  if (length < 0) {
    // Backing out of an empty name leaves the page.
    data::filemenu_name_cursor(rdram) = 0;
    queue(rdram, {kFileMenuNameHeaderWindow, kFileMenuNameGridWindow}, call::filemenu_update_hide_x_minus.address);
    file_menu::main_windows_turn_in(rdram);
    data::filemenu_current_page(rdram) = kFileMenuMainPage;
    return;
  }
  data::filemenu_name_cursor(rdram) = static_cast<uint8_t>(length);
  // Blanks the removed character and all after it: a count of 3 becomes 2, and indexes 2 to 7 are
  // cleared.
  for (int32_t i = length; i < kFileNameLength; ++i)
    data::filemenu_name_buffer(rdram, i) = kNameBlank;
}

// A name of blanks alone is refused.
void end(guest::Rdram rdram) {
  // Counts leading blanks only, so the count reaches 8 just when the whole name is blank; a name
  // that merely starts with spaces is accepted.
  int32_t blanks = 0;
  while (blanks < kFileNameLength && data::filemenu_name_buffer(rdram, blanks) == kNameBlank)
    ++blanks;
  if (blanks == kFileNameLength) {
    play(rdram, kFileMenuSoundRefused);
    return;
  }
  play(rdram, kFileMenuSoundConfirm);
  queue(rdram, {kFileMenuYesNoWindow}, call::filemenu_update_show_with_shade.address);
  file_menu::lay_out_question(rdram, kAskName);
  file_menu::open_page(rdram, kFileMenuYesNoPage, kAskName, 0, 0);
}

}  // namespace

void filemenu_choose_name_init(guest::Rdram rdram, MenuPageDesc page) {
  for (int32_t i = 0; i < kNameHuds; ++i) {
    const int32_t id = call::hud_element_alloc(rdram, data::filemenu_name_hud_scripts(rdram, i));
    call::hud_element_add_flags(rdram, id, kNameHudFlags);
    data::filemenu_hud_ids(rdram, kFileMenuNameHud + i) = id;
  }
  // Each descriptor must hold the page's address before the table is used to set up the windows.
  // Centring follows the setup because it reads the windows' parents and widths.
  for (int32_t i = 0; i < 2; ++i)
    WindowSetupDesc(rdram, data::kFileMenuNameWindows + static_cast<guest::addr_t>(i) * WindowSetupDesc::kSize)
        .draw_arg() = page.address();
  call::windows_setup_from_table(rdram, data::kFileMenuNameWindows, 2);
  file_menu::centre_x(rdram, kFileMenuNameHeaderWindow);
  file_menu::centre_x(rdram, kFileMenuNameGridWindow);
  page.enabled() = 1;
}

void filemenu_choose_name_handle_input(guest::Rdram rdram, MenuPageDesc page) {
  move_cursor(rdram, page, data::filemenu_repeat_buttons(rdram));
  const uint32_t pressed = data::filemenu_pressed_buttons(rdram);
  // Taken after the move and kept for the whole call. When the eighth character sends the cursor
  // to the end cell, this still holds that character, so the same press does not also end the
  // name.
  const uint8_t value = page.selected();
  const bool a = (pressed & kMenuButtonA) != 0;
  if (a) {
    switch (value) {
      case kNameCellSpace:
        type_space(rdram);
        break;
      case kNameCellSet1:
        switch_set(rdram, page, 1);
        break;
      case kNameCellSet0:
        switch_set(rdram, page, 0);
        break;
      // Left to the tests below, where B and Start share these actions.
      case kNameCellBack:
      case kNameCellEnd:
        break;
      default:
        type(rdram, value);
        break;
    }
    // A full name puts the cursor on the end cell.
    if ((value < kNameCellSet1 || value > kNameCellBack) && data::filemenu_name_cursor(rdram) == kFileNameLength)
      call::filemenu_set_selected(rdram, page, page.num_cols() - 3, page.num_rows() - 1);
  }
  if ((pressed & kMenuButtonB) != 0 || (a && value == kNameCellBack))
    back(rdram);
  // back may just have returned to the main page; the page check then stops a Start in the same
  // call from going on to end the name.
  if (data::filemenu_current_page(rdram) == kFileMenuNamePage &&
      ((a && value == kNameCellEnd) || (pressed & kMenuButtonStart) != 0))
    end(rdram);
}
GUEST_FUNCTION(kFileMenuSection, 0x80248BF4, filemenu_choose_name_handle_input)

void filemenu_destroy_page_hud(guest::Rdram rdram, MenuPageDesc) {
  for (int32_t i = 0; i < kNameHuds; ++i)
    call::hud_element_destroy(rdram, data::filemenu_hud_ids(rdram, kFileMenuNameHud + i));
}
GUEST_FUNCTION(kFileMenuSection, 0x8024932C, filemenu_destroy_page_hud)

}  // namespace game
