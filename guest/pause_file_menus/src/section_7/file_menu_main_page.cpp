// The main page's input: the cursor over the four file panels and the button row, the
// audio mode, and A and B by the page's state: start, create, delete, copy and save files
// (asking first where something would be lost), or leave the screen.

#include "calls/boot_core.h"
#include "calls/pause_file_menus.h"
#include "calls/system_library.h"
#include "file_menu_layout.h"
#include "game_data/game_save.h"
#include "game_data/game_status.h"

namespace game {

namespace {

using file_menu::buttons_back_in;
using file_menu::buttons_out;
using file_menu::cell;
using file_menu::copy_summary;
using file_menu::lay_out_question;
using file_menu::open_page;
using file_menu::play;
using file_menu::queue;

// A slot counts as occupied while its present flag is nonzero; save_now and copy_now set that flag
// once they have written a file.
bool slot_valid(guest::Rdram rdram, int32_t slot) { return data::save_file_present(rdram, slot) != 0; }

// Moves the cursor by the auto-repeat directions; a move sideways leaves the whole file
// it was on.
void move_cursor(guest::Rdram rdram, MenuPageDesc page, uint32_t repeat, uint8_t previous) {
  // Works on local copies, so the page sees one finished position at the end. Unlike the name
  // page's cursor, this one stops at the edges instead of wrapping.
  int32_t col = page.col(), row = page.row();
  const int32_t cols = page.num_cols(), rows = page.num_rows();
  // The edge test comes before the cell read, so column -1 is never looked up. Stepping goes on
  // while the cell still holds the value the cursor started on, because one file can span several
  // columns.
  if ((repeat & kMenuStickLeft) != 0) {
    do {
      if (--col < 0) {
        col = 0;
        break;
      }
    } while (cell(rdram, page, col, row) == previous);
  }
  // The same walk to the right: col < cols is tested first so that no cell past the row is read,
  // and running off the end settles on the last column.
  if ((repeat & kMenuStickRight) != 0) {
    ++col;
    while (col < cols && cell(rdram, page, col, row) == previous)
      ++col;
    if (col >= cols)
      col = cols - 1;
  }
  if ((repeat & kMenuStickUp) != 0 && --row < 0)
    row = 0;
  if ((repeat & kMenuStickDown) != 0 && ++row > rows - 1)
    row = rows - 1;
  // In the two file rows, column 1 belongs to the file at column 0, so the cursor rests only on 0
  // or 2 there. Moving up from (1, 2), for instance, ends at (0, 1).
  if (row < 2 && col == 1)
    col = 0;
  if (page.page_state() != kFileMenuChoose && row == 2)
    col = 1;  // the button row holds only cancel
  call::filemenu_set_selected(rdram, page, col, row);
}

// Shared by A on the cancel cell and B while choosing. The windows' exit animations are queued
// before the mode switch is requested.
void leave_file_select(guest::Rdram rdram) {
  queue(rdram, {51, 56, 58}, call::filemenu_update_hide_x_plus_b.address);
  queue(rdram, {52, 57, 59}, call::filemenu_update_leave_sub_x.address);
  queue(rdram, {53, 54, 55}, call::filemenu_update_leave_sub_y.address);
  queue(rdram, {45}, call::filemenu_update_hide_y_plus.address);
  play(rdram, kFileMenuSoundLeave);
  call::switch_game_mode(rdram, kGameModeLeaveFileSelect);
}

// The question becomes the yes/no page's state, which is how that page is told what is being
// asked. The main page's own state is left alone, so it still says which action was under way. The
// row argument picks the answer the cursor starts on.
void ask(guest::Rdram rdram, FileMenuQuestion question, int32_t yes_no_update, int32_t row) {
  call::window_queue_update_fn(rdram, kFileMenuYesNoWindow, yes_no_update);
  lay_out_question(rdram, question);
  open_page(rdram, kFileMenuYesNoPage, question, 0, row);
}
// Questions that could cost a file open on No, so a repeated A press does not confirm them; the
// start question opens on Yes.
inline constexpr int32_t kRowYes = 0, kRowNo = 1;
int32_t show_with_shade() { return static_cast<int32_t>(call::filemenu_update_show_with_shade.address); }

// Nothing is saved here: the slot stays empty while the name page is opened. The buffer is filled
// with kNameBlank because that page recognises an empty name by comparing all its characters with
// that value.
void start_new_file(guest::Rdram rdram) {
  for (int32_t i = 0; i < kFileNameLength; ++i)
    data::filemenu_name_buffer(rdram, i) = kNameBlank;
  data::filemenu_name_cursor(rdram) = 0;
  queue(rdram, {kFileMenuNameHeaderWindow, kFileMenuNameGridWindow}, call::filemenu_update_enter_add_x.address);
  file_menu::main_windows_turn_away(rdram);
  play(rdram, kFileMenuSoundConfirm);
  open_page(rdram, kFileMenuNamePage, 0, 0, 0);
}

void ask_start(guest::Rdram rdram, int32_t slot) {
  play(rdram, kFileMenuSoundConfirm);
  file_menu::main_windows_turn_away(rdram);
  queue(rdram, {kFileMenuPanelWindow + slot}, call::filemenu_update_move_to_centre.address);
  play(rdram, kFileMenuSoundConfirm);
  ask(rdram, kAskStart, kWindowUpdateShow, kRowYes);
}

// Saving into an empty slot needs no question. The running game's summary goes with it,
// name included, as on an overwrite.
void save_now(guest::Rdram rdram, int32_t slot) {
  play(rdram, kFileMenuSoundConfirm);
  open_page(rdram, kFileMenuInfoPage, kGameSaved);
  call::window_queue_update_fn(rdram, kFileMenuFirstWindow, static_cast<int32_t>(call::window_update_darken.address));
  file_menu::show_result(rdram, kGameSaved);
  call::window_queue_update_fn(rdram, kFileMenuYesNoWindow, kWindowUpdateHide);
  // The source is the slot recorded in the game status, not the slot under the cursor, which is
  // the destination.
  copy_summary(rdram, game_status(rdram).save_slot(), slot);
  call::write_game_save(rdram, slot);
  // From here slot_valid reports the slot as occupied, so the next save to it asks first.
  data::save_file_present(rdram, slot) = 1;
}

// Takes its slots from the shared copy source and target, so press_a must have stored both before
// calling. It is reached directly only for an empty target; an occupied one goes through the
// copy-over question.
void copy_now(guest::Rdram rdram) {
  const int32_t source = data::filemenu_copy_source(rdram), target = data::filemenu_copy_target(rdram);
  open_page(rdram, kFileMenuInfoPage, kFileCopied);
  file_menu::show_result(rdram, kFileCopied);
  call::window_queue_update_fn(rdram, kFileMenuYesNoWindow, kWindowUpdateHide);
  // The source has to be loaded before the write below, since write_game_save is given only the
  // destination slot.
  call::load_game_save(rdram, source);
  copy_summary(rdram, source, target);
  call::write_game_save(rdram, target);
  data::save_file_present(rdram, target) = 1;
}

// The state changes before the selection because each state has its own layer of cells, and the
// position is meant for the choose layer.
void back_to_choose(guest::Rdram rdram, MenuPageDesc page, int32_t col, int32_t row) {
  page.page_state() = kFileMenuChoose;
  buttons_back_in(rdram);
  call::filemenu_set_selected(rdram, page, col, row);
}

// Cell values 0 to 3 are file slots and the rest are buttons. The && keeps a button's value from
// being used as a slot number in slot_valid.
void press_a(guest::Rdram rdram, MenuPageDesc page) {
  const uint8_t selected = page.selected();
  const bool file = selected < 4;
  const bool valid = file && slot_valid(rdram, selected);
  switch (page.page_state()) {
    case kFileMenuChoose:
      if (file && !valid) {
        start_new_file(rdram);
      } else if (file) {
        ask_start(rdram, selected);
      } else if (selected == kFileMenuDeleteCell || selected == kFileMenuCopyCell) {
        play(rdram, kFileMenuSoundConfirm);
        // The new state is set first, then the cursor goes to (1, 2), the one place move_cursor
        // allows on the button row outside the choose state.
        page.page_state() = selected == kFileMenuDeleteCell ? kFileMenuDelete : kFileMenuCopySource;
        call::filemenu_set_selected(rdram, page, 1, 2);
        buttons_out(rdram);
      } else if (selected == kFileMenuCancelCell) {
        leave_file_select(rdram);
      }
      break;
    case kFileMenuDelete:
      if (valid) {
        play(rdram, kFileMenuSoundConfirm);
        ask(rdram, kAskDelete, show_with_shade(), kRowNo);
      } else if (file) {
        play(rdram, kFileMenuSoundRefused);
      } else if (selected == kFileMenuCancelCell) {
        play(rdram, kFileMenuSoundConfirm);
        back_to_choose(rdram, page, 0, 2);
      }
      break;
    case kFileMenuSave:
      if (valid) {
        play(rdram, kFileMenuSoundConfirm);
        ask(rdram, kAskSaveOver, show_with_shade(), kRowNo);
      } else if (file) {
        save_now(rdram, selected);
      } else if (selected == kFileMenuCancelCell) {
        play(rdram, kFileMenuSoundConfirm);
        call::switch_game_mode(rdram, kGameModeLeaveSave);
      }
      break;
    case kFileMenuCopySource:
      if (valid) {
        play(rdram, kFileMenuSoundConfirm);
        // The source is remembered and the cursor stays on it, so pressing A again without moving
        // is refused by the target state.
        data::filemenu_copy_source(rdram) = selected;
        page.page_state() = kFileMenuCopyTarget;
      } else if (file) {
        play(rdram, kFileMenuSoundRefused);
      } else if (selected == kFileMenuCancelCell) {
        play(rdram, kFileMenuSoundConfirm);
        back_to_choose(rdram, page, 0, 1);
      }
      break;
    case kFileMenuCopyTarget:
      // Tested ahead of the occupied check: the source is itself an occupied slot and would
      // otherwise lead to a question about copying it over itself.
      if (file && selected == data::filemenu_copy_source(rdram)) {
        play(rdram, kFileMenuSoundRefused);
      } else if (file) {
        data::filemenu_copy_target(rdram) = selected;
        play(rdram, kFileMenuSoundConfirm);
        if (valid)
          ask(rdram, kAskCopyOver, show_with_shade(), kRowNo);
        else
          copy_now(rdram);
      } else if (selected == kFileMenuCancelCell) {
        play(rdram, kFileMenuSoundConfirm);
        page.page_state() = kFileMenuCopySource;
        call::filemenu_set_selected(rdram, page, 0, 2);
      }
      break;
    default:
      break;
  }
}

void press_b(guest::Rdram rdram, MenuPageDesc page) {
  // Puts the cursor on the button row first; the cases that return to an earlier state then choose
  // their own position.
  call::filemenu_set_selected(rdram, page, page.page_state() == kFileMenuChoose ? 2 : 1, 2);
  switch (page.page_state()) {
    case kFileMenuChoose:
      leave_file_select(rdram);
      break;
    case kFileMenuDelete:
    case kFileMenuCopySource:
      // The column is worked out before back_to_choose changes the state, so it still depends on
      // the state being left: 0 after deleting, 1 after copying.
      back_to_choose(rdram, page, page.page_state() == kFileMenuDelete ? 0 : 1, 2);
      play(rdram, kFileMenuSoundBack);
      break;
    case kFileMenuSave:
      play(rdram, kFileMenuSoundBack);
      call::switch_game_mode(rdram, kGameModeLeaveSave);
      break;
    case kFileMenuCopyTarget: {
      const int32_t source = data::filemenu_copy_source(rdram);
      page.page_state() = kFileMenuCopySource;
      // Puts the cursor back on the source file. Slots run two to a row, with the second at column
      // 2: slot 3 gives (2, 1) and slot 2 gives (0, 1).
      call::filemenu_set_selected(rdram, page, 2 * (source % 2), source / 2);
      play(rdram, kFileMenuSoundBack);
      break;
    }
    default:
      break;
  }
}

}  // namespace

void filemenu_main_handle_input(guest::Rdram rdram, MenuPageDesc page) {
  // Read before the move, for two uses: move_cursor steps past cells with this value, and the move
  // sound plays only if the value changed.
  const uint8_t previous = page.selected();
  move_cursor(rdram, page, data::filemenu_repeat_buttons(rdram), previous);
  if (page.selected() != previous)
    play(rdram, kFileMenuSoundMove);

  if (page.page_state() == kFileMenuChoose) {
    const uint32_t pressed = data::filemenu_pressed_buttons(rdram);
    const GameStatusRecord status = game_status(rdram);
    const uint8_t before = status.stereo_output();
    uint8_t stereo = before;
    // R is tested last, so pressing Z and R together selects mono. Pressing the button for the
    // current mode changes nothing and makes no sound.
    if ((pressed & kMenuButtonZ) != 0)
      stereo = 1;
    if ((pressed & kMenuButtonR) != 0)
      stereo = 0;
    if (stereo != before) {
      status.stereo_output() = stereo;
      play(rdram, kFileMenuSoundAudioMode);
      if (stereo != 0)
        call::snd_output_stereo(rdram);
      else
        call::snd_output_mono(rdram);
    }
    // Start on a file acts as A.
    if ((pressed & kMenuButtonStart) != 0 && page.selected() < 4)
      data::filemenu_pressed_buttons(rdram) = kMenuButtonA;
  }
  // Read again because Start may just have replaced the whole word with A, which also drops a B
  // pressed at the same moment. A is tested before B, so one call performs at most one of them.
  const uint32_t pressed = data::filemenu_pressed_buttons(rdram);
  if ((pressed & kMenuButtonA) != 0)
    press_a(rdram, page);
  else if ((pressed & kMenuButtonB) != 0)
    press_b(rdram, page);
}
GUEST_FUNCTION(kFileMenuSection, 0x80245A40, filemenu_main_handle_input)

}  // namespace game
