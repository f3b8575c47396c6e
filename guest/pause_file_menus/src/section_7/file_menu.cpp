// The file menu's frame: opening (images, cursor, windows, the file summaries read from
// the save medium), the per-frame input gate and page calls, closing with the exit
// decision, the pointer cursor that glides between the windows, and the main page's
// set-up and frame styles.

#include "pause_file_menus/file_menu.h"

#include <algorithm>

#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "calls/pause_file_menus.h"
#include "calls/system_library.h"
#include "data/pause_file_menus.h"
#include "file_menu_layout.h"
#include "game_data/game_save.h"
#include "game_data/game_status.h"
#include "game_data/ui_windows.h"

namespace game {

namespace {

using file_menu::cell;

inline constexpr uint32_t kMenuImagesStart = 0x131340;
inline constexpr uint32_t kMenuImagesEnd = 0x135EE0;
inline constexpr uint32_t kCursorHudFlags = 0x20000080;
inline constexpr uint32_t kPageHudFlags = 0x80;
// Means that no visibility was asked for since the last cursor update. It equals the fully shown
// value, so a request to show the cursor takes the same path as no request.
inline constexpr int32_t kCursorRequestNone = 255;

// A page may leave a function out by holding 0 in its place. The page itself is passed, so one
// function can serve several pages.
void call_page(guest::Rdram rdram, MenuPageDesc page, uint32_t function) {
  if (function != 0)
    guest::call_pointer<MenuPageFn>(rdram, function, page);
}

// Each slot's summary and valid flag from the save medium.
void read_summaries(guest::Rdram rdram) {
  for (int32_t slot = 0; slot < 4; ++slot) {
    // Loading puts the save into the one shared game_save record, so its summary has to be copied
    // out before the next slot is read. When a load fails only the flag is cleared, and the old
    // summary bytes remain, so the flag must be checked before a summary is used.
    if (call::load_game_save(rdram, slot) != 0) {
      call::copy_bytes(rdram, save_summaries(rdram, slot).address(), game_save(rdram).summary().address(),
                       SaveSummary::kSize);
      data::save_file_present(rdram, slot) = 1;
    } else {
      data::save_file_present(rdram, slot) = 0;
    }
  }
}

// Has to run before the table is handed to windows_setup_from_table, so that the windows' draw
// functions receive their page.
void write_page_into_descriptors(guest::Rdram rdram, guest::addr_t table, int32_t count, MenuPageDesc page) {
  for (int32_t i = 0; i < count; ++i)
    WindowSetupDesc(rdram, table + static_cast<guest::addr_t>(i) * WindowSetupDesc::kSize).draw_arg() = page.address();
}

}  // namespace

bool filemenu_windows_in_transition(guest::Rdram rdram) {
  for (int32_t i = kFileMenuFirstWindow; i <= kFileMenuLastWindow; ++i) {
    const UiWindow w = ui_windows(rdram, i);
    // Only windows without a parent and direct children of the first file menu window are looked
    // at; a window nested deeper does not hold back the input.
    if ((w.parent() == -1 || w.parent() == kFileMenuFirstWindow) && (w.flags() & WINDOW_FLAG_TRANSITION) != 0)
      return true;
  }
  return false;
}

// Column, row and the looked-up selected value belong together, so the selection should be changed
// through this function and not by writing one of them.
void filemenu_set_selected(guest::Rdram rdram, MenuPageDesc page, int32_t col, int32_t row) {
  page.col() = static_cast<int8_t>(col);
  page.row() = static_cast<int8_t>(row);
  page.selected() = cell(rdram, page, col, row);
}
GUEST_FUNCTION(kFileMenuSection, 0x80242D94, filemenu_set_selected)

void filemenu_set_cursor_goal_pos(guest::Rdram rdram, int32_t window, int32_t x, int32_t y) {
  const int16_t mode = call::get_game_mode(rdram);
  // While snapping, or while the game is leaving the menu, position and goal are written together,
  // which leaves filemenu_update_cursor no distance to glide.
  if (data::filemenu_cursor_snap(rdram) != 0 || mode == kGameModeLeaveSave || mode == kGameModeLeaveFileSelect) {
    // Snapping ends once the windows are at rest, but this call still snaps, so the cursor begins
    // to glide only from the next one.
    if (data::filemenu_cursor_snap(rdram) != 0 && !filemenu_windows_in_transition(rdram))
      data::filemenu_cursor_snap(rdram) = 0;
    data::filemenu_cursor_goal_x(rdram) = x;
    data::filemenu_cursor_goal_y(rdram) = y;
    data::filemenu_cursor_x(rdram) = x;
    data::filemenu_cursor_y(rdram) = y;
    return;
  }
  // The goal follows a window only once it and its parent have stopped moving.
  const UiWindow w = ui_windows(rdram, window);
  if ((w.flags() & WINDOW_FLAG_TRANSITION) != 0)
    return;
  // The test for -1 must come first, because the parent number is used as a window index right
  // after it.
  if (w.parent() != -1 && (ui_windows(rdram, w.parent()).flags() & WINDOW_FLAG_TRANSITION) != 0)
    return;
  data::filemenu_cursor_goal_x(rdram) = x;
  data::filemenu_cursor_goal_y(rdram) = y;
}
GUEST_FUNCTION(kFileMenuSection, 0x80242E00, filemenu_set_cursor_goal_pos)

void filemenu_update_cursor(guest::Rdram rdram) {
  const int32_t x = data::filemenu_cursor_x(rdram), y = data::filemenu_cursor_y(rdram);
  const int32_t goal_x = data::filemenu_cursor_goal_x(rdram), goal_y = data::filemenu_cursor_goal_y(rdram);
  // Half the remaining distance, truncated toward zero; the last pixel snaps.
  const int32_t half_x = (goal_x - x) / 2, half_y = (goal_y - y) / 2;
  // From 10 to 13 the cursor goes to 11, then 12, where half of 1 is 0 and this branch finishes
  // the move. Both halves must be 0, so an axis that is one pixel off waits for the other to
  // arrive.
  if ((x != goal_x || y != goal_y) && half_x == 0 && half_y == 0) {
    data::filemenu_cursor_x(rdram) = goal_x;
    data::filemenu_cursor_y(rdram) = goal_y;
  }
  data::filemenu_cursor_x(rdram) += half_x;
  data::filemenu_cursor_y(rdram) += half_y;

  // The cursor appears slowly and vanishes fast: from 0 it needs eight updates to reach 255, and
  // from 255 it goes to 127 and then to 0.
  const int32_t alpha = data::filemenu_cursor_alpha(rdram);
  data::filemenu_cursor_alpha(rdram) =
      data::filemenu_cursor_shown(rdram) != 0 ? std::min(alpha + 32, 255) : std::max(alpha - 128, 0);

  // Keeps a hidden cursor's countdown from being 0, so it has to pass through the jump to its goal
  // before it is shown again.
  if (data::filemenu_cursor_countdown(rdram) == 0 && data::filemenu_cursor_shown(rdram) == 0)
    data::filemenu_cursor_countdown(rdram) = 1;
  // While windows move, a hidden cursor has its countdown held at 1 and so stays hidden; one that
  // is shown is left alone.
  if (filemenu_windows_in_transition(rdram)) {
    if (data::filemenu_cursor_shown(rdram) == 0)
      data::filemenu_cursor_countdown(rdram) = 1;
  } else if (data::filemenu_cursor_request(rdram) == kCursorRequestNone) {
    // A hidden cursor comes back at its goal, not gliding in from where it was.
    if (data::filemenu_cursor_countdown(rdram) != 0) {
      data::filemenu_cursor_countdown(rdram) -= 1;
      if (data::filemenu_cursor_countdown(rdram) == 0) {
        data::filemenu_cursor_x(rdram) = data::filemenu_cursor_goal_x(rdram);
        data::filemenu_cursor_y(rdram) = data::filemenu_cursor_goal_y(rdram);
      }
    }
    if (data::filemenu_cursor_countdown(rdram) == 0)
      data::filemenu_cursor_shown(rdram) = 255;
  } else if (data::filemenu_cursor_countdown(rdram) == 0) {
    data::filemenu_cursor_shown(rdram) = data::filemenu_cursor_request(rdram);
  }
  // A request lasts for one update only. To keep the cursor hidden, filemenu_set_cursor_visibility
  // has to be called again before each update; without it the cursor returns once the windows are
  // at rest.
  data::filemenu_cursor_request(rdram) = kCursorRequestNone;
}
GUEST_FUNCTION(kFileMenuSection, 0x80242F68, filemenu_update_cursor)

void filemenu_set_cursor_visibility(guest::Rdram rdram, int32_t shown) {
  // Written to both fields so that the change takes effect now and the next filemenu_update_cursor
  // does not treat it as a missing request.
  data::filemenu_cursor_shown(rdram) = shown;
  data::filemenu_cursor_request(rdram) = shown;
}

void filemenu_step(guest::Rdram rdram) {
  const GameStatusRecord status = game_status(rdram);
  uint32_t pressed = 0, repeat = 0;
  // While windows are moving the pages see no buttons at all, but their input and update functions
  // still run.
  if (!filemenu_windows_in_transition(rdram)) {
    pressed = status.buttons_pressed(0);
    repeat = status.buttons_repeat(0);
  }
  // B wins over A.
  const auto b_wins = [](uint32_t word) { return (word & kMenuButtonB) != 0 ? word & ~kMenuButtonA : word; };
  data::filemenu_pressed_buttons(rdram) = b_wins(pressed);
  data::filemenu_repeat_buttons(rdram) = b_wins(repeat);

  // Only the current page receives input. An index beyond the last page is allowed and means that
  // no page does.
  if (data::filemenu_current_page(rdram) < kFileMenuPages) {
    const MenuPageDesc current = filemenu_page(rdram, data::filemenu_current_page(rdram));
    if (current.enabled() != 0)
      call_page(rdram, current, current.handle_input());
  }
  // The updates come after the input, for all enabled pages, so filemenu_main_update styles the
  // panels by the selection made in this same step.
  for (int32_t i = 0; i < kFileMenuPages; ++i) {
    const MenuPageDesc page = filemenu_page(rdram, i);
    if (page.enabled() != 0)
      call_page(rdram, page, page.update());
  }
}
GUEST_FUNCTION(kFileMenuSection, 0x802431A0, filemenu_step)

void filemenu_init(guest::Rdram rdram, int32_t mode) {
  filemenu_bind_page_functions(rdram);
  call::load_rom_range(rdram, kMenuImagesStart, kMenuImagesEnd, data::kPauseImages);
  const int32_t cursor = call::hud_element_alloc(rdram, data::filemenu_cursor_script(rdram));
  call::hud_element_add_flags(rdram, cursor, kCursorHudFlags);
  data::filemenu_cursor_hud(rdram) = cursor;
  if (mode == kFileMenuFileSelect) {
    // The style field is used here as the address of a style whose first word is cleared. 0 and
    // kKeepStyle are not such addresses and are skipped. This has to happen before the windows are
    // set up from the table.
    const uint32_t style = WindowSetupDesc(rdram, data::kFileMenuBaseWindows).style();
    if (style != 0 && style != WindowSetupDesc::kKeepStyle)
      guest::store<uint32_t>(rdram, style, 0);
  }
  call::windows_setup_from_table(rdram, data::kFileMenuBaseWindows, 3);

  const MenuPageDesc main = filemenu_page(rdram, kFileMenuMainPage);
  const GameStatusRecord status = game_status(rdram);
  data::filemenu_current_page(rdram) = kFileMenuMainPage;
  // kFileMenuLanguageSelect is the mode that opens the menu for saving; any other mode opens it
  // for choosing a file. The state must be set before the page init calls, as filemenu_main_init
  // lays out its windows by it.
  main.page_state() = mode == kFileMenuLanguageSelect ? kFileMenuSave : kFileMenuChoose;
  if (main.page_state() == kFileMenuChoose) {
    // Saving keeps the summaries of the previous visit and the running game's slot.
    read_summaries(rdram);
    call::load_global_settings(rdram);
    const GlobalSettingsRecord settings = global_settings(rdram);
    // The cast makes a negative slot fail the test as well: -1 reads as 255 and is replaced by 0.
    if (static_cast<uint8_t>(settings.last_file_slot()) > 3)
      settings.last_file_slot() = 0;
    status.save_slot() = static_cast<uint8_t>(settings.last_file_slot());
  }
  const int32_t slot = status.save_slot();
  // The four slots form two rows that use columns 0 and 2, so slot 3 becomes column 2, row 1.
  // filemenu_main_init reads the column and row again, so they are set before the loop.
  call::filemenu_set_selected(rdram, main, (slot & 1) * 2, slot >> 1);
  // All pages are initialised without looking at enabled, because the init functions are what set
  // it.
  for (int32_t i = 0; i < kFileMenuPages; ++i) {
    const MenuPageDesc page = filemenu_page(rdram, i);
    call_page(rdram, page, page.init());
  }
  call::window_set_priority(rdram, 23, 64);
}
GUEST_FUNCTION(kFileMenuSection, 0x802448E0, filemenu_init)

int32_t filemenu_cleanup(guest::Rdram rdram) {
  call::hud_element_destroy(rdram, data::filemenu_cursor_hud(rdram));
  for (int32_t i = 0; i < kFileMenuPages; ++i) {
    const MenuPageDesc page = filemenu_page(rdram, i);
    // Only enabled pages are cleaned up, so a page that allocates in its init must also set
    // enabled there.
    if (page.enabled() != 0)
      call_page(rdram, page, page.cleanup());
  }
  for (int32_t i = kFileMenuFirstWindow; i <= kFileMenuLastWindow; ++i)
    call::window_queue_update_fn(rdram, i, kWindowUpdateHide);
  call::window_queue_update_fn(rdram, 24, kWindowUpdateHide);
  call::window_queue_update_fn(rdram, 23, kWindowUpdateHide);
  // Read at the very end, so a page's cleanup must not change the page state, the current page or
  // the selection.
  return call::filemenu_get_exit_result(rdram);
}
GUEST_FUNCTION(kFileMenuSection, 0x80244B00, filemenu_cleanup)

int32_t filemenu_get_exit_result(guest::Rdram rdram) {
  const MenuPageDesc main = filemenu_page(rdram, kFileMenuMainPage);
  if (main.page_state() != kFileMenuChoose)
    return 0;
  // This must be tested before the slot check: the main page may still have a slot selected while
  // the yes/no page is open, and would then give 1 instead of 2.
  if (data::filemenu_current_page(rdram) == kFileMenuYesNoPage &&
      filemenu_page(rdram, kFileMenuYesNoPage).selected() == 0)
    return 2;
  // Values 0 to 3 are file slots; a higher one is a button, for which no file was picked.
  return main.selected() < 4 ? 1 : 0;
}
GUEST_FUNCTION(kFileMenuSection, 0x80244BC4, filemenu_get_exit_result)

guest::addr_t filemenu_get_menu_message(guest::Rdram rdram, int32_t id) { return data::filemenu_messages(rdram, id); }
GUEST_FUNCTION(kFileMenuSection, 0x80249AA4, filemenu_get_menu_message)

void filemenu_main_init(guest::Rdram rdram, MenuPageDesc page) {
  for (int32_t i = 0; i < kFileMenuMainHuds; ++i) {
    const int32_t id = call::hud_element_alloc(rdram, data::filemenu_main_hud_scripts(rdram, i));
    call::hud_element_add_flags(rdram, id, kPageHudFlags);
    data::filemenu_hud_ids(rdram, i) = id;
  }
  // The descriptors get the page address first, then the windows are made from them, and only
  // after that are the title's place and size adjusted, as the setup could otherwise overwrite
  // them.
  write_page_into_descriptors(rdram, data::kFileMenuMainWindows, kFileMenuMainWindowCount, page);
  call::windows_setup_from_table(rdram, data::kFileMenuMainWindows, kFileMenuMainWindowCount);
  call::filemenu_set_selected(rdram, page, page.col(), page.row());

  const UiWindow title = ui_windows(rdram, kFileMenuTitleWindow);
  title.y() = 1;
  // The title box is wider when saving, so the width is set before the window is centred.
  title.width() = page.page_state() == kFileMenuSave ? 211 : 162;
  title.height() = 25;
  file_menu::centre_x(rdram, kFileMenuTitleWindow);
  file_menu::centre_x(rdram, 54);
  // Saving offers no delete, copy or cancel button.
  if (page.page_state() != kFileMenuChoose)
    file_menu::queue(rdram, {53, 55, 51, 52}, kWindowUpdateHide);
  // From here on filemenu_step calls this page's input and update, and filemenu_cleanup releases
  // its HUD elements.
  page.enabled() = 1;
}

void filemenu_main_cleanup(guest::Rdram rdram, MenuPageDesc) {
  for (int32_t i = 0; i < kFileMenuMainHuds; ++i)
    call::hud_element_destroy(rdram, data::filemenu_hud_ids(rdram, i));
}

void filemenu_main_update(guest::Rdram rdram, MenuPageDesc page) {
  // All four slots go back to the plain styles on each update before any is highlighted, so the
  // previous selection need not be remembered.
  for (int32_t slot = 0; slot < 4; ++slot) {
    data::window_styles(rdram, kFileMenuPanelWindow + slot) = data::kFileMenuPanelStyle;
    data::window_styles(rdram, kFileMenuPanelTitleWindow + slot) = data::kFileMenuTitleStyle;
  }
  const auto highlight = [&](int32_t slot) {
    data::window_styles(rdram, kFileMenuPanelWindow + slot) = data::kFileMenuPanelStyleHighlighted;
    data::window_styles(rdram, kFileMenuPanelTitleWindow + slot) = data::kFileMenuTitleStyleHighlighted;
  };
  // A selected value of 4 or more is a button and has no panel; used as a slot it would index
  // styles of other windows.
  if (page.selected() < 4)
    highlight(page.selected());
  const int32_t source = data::filemenu_copy_source(rdram);
  // While a copy target is being chosen the source stays highlighted too, so two panels can be lit
  // at once. The range check keeps an unset or odd source from reaching the style table.
  if (page.page_state() == kFileMenuCopyTarget && source >= 0 && source < 4)
    highlight(source);
}
GUEST_FUNCTION(kFileMenuSection, 0x80246B2C, filemenu_main_update)

void filemenu_info_init(guest::Rdram rdram, MenuPageDesc page) {
  write_page_into_descriptors(rdram, data::kFileMenuInfoWindows, 1, page);
  call::windows_setup_from_table(rdram, data::kFileMenuInfoWindows, 1);
  page.enabled() = 1;
}
GUEST_FUNCTION(kFileMenuSection, 0x80247FD0, filemenu_info_init)

void filemenu_info_handle_input(guest::Rdram rdram, MenuPageDesc) {
  // A and B do the same here: either closes the message and returns control to the main page.
  if ((data::filemenu_pressed_buttons(rdram) & (kMenuButtonA | kMenuButtonB)) == 0)
    return;
  const MenuPageDesc main = filemenu_page(rdram, kFileMenuMainPage);
  data::filemenu_current_page(rdram) = kFileMenuMainPage;
  switch (main.page_state()) {
    case kFileMenuSave:
      call::filemenu_set_selected(rdram, main, 1, 2);
      break;
    case kFileMenuDelete:
    case kFileMenuCopyTarget: {
      // The column must be worked out before the state is overwritten on the next line. It puts
      // the selection back on row 2, in column 0 after deleting and column 1 after copying.
      const int32_t col = main.page_state() == kFileMenuDelete ? 0 : 1;
      main.page_state() = kFileMenuChoose;
      file_menu::buttons_back_in(rdram);
      call::filemenu_set_selected(rdram, main, col, 2);
      break;
    }
    // In any other state the main page keeps its state and selection, and only the message window
    // is closed.
    default:
      break;
  }
  call::window_queue_update_fn(rdram, kFileMenuInfoWindow, kWindowUpdateHide);
}
GUEST_FUNCTION(kFileMenuSection, 0x80248024, filemenu_info_handle_input)

void filemenu_page_nothing_a(guest::Rdram, MenuPageDesc) {}
GUEST_FUNCTION(kFileMenuSection, 0x80247D14, filemenu_page_nothing_a)
void filemenu_page_nothing_b(guest::Rdram, MenuPageDesc) {}
GUEST_FUNCTION(kFileMenuSection, 0x80248168, filemenu_page_nothing_b)
void filemenu_page_nothing_c(guest::Rdram, MenuPageDesc) {}
GUEST_FUNCTION(kFileMenuSection, 0x80249324, filemenu_page_nothing_c)

}  // namespace game
