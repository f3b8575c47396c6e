#pragma once

// What the file menu's pages share: queueing window animations on groups of windows, the
// layouts of the question and result windows, and the page switches.

#include <initializer_list>

#include "calls/audio_engine.h"
#include "calls/hud_sprites.h"
#include "calls/pause_file_menus.h"
#include "calls/system_library.h"
#include "game_data/game_save.h"
#include "game_data/ui_windows.h"
#include "pause_file_menus/file_menu.h"

namespace game::file_menu {

inline void queue(guest::Rdram rdram, std::initializer_list<int32_t> windows, uint32_t update) {
  for (const int32_t window : windows)
    call::window_queue_update_fn(rdram, window, static_cast<int32_t>(update));
}

inline void play(guest::Rdram rdram, int32_t sound) { call::sound_start(rdram, sound); }

// Half the parent's width (160 for a root window), the rule every centred window follows.
inline int32_t parent_half_width(guest::Rdram rdram, UiWindow window) {
  const int8_t parent = window.parent();
  return parent == -1 ? 160 : ui_windows(rdram, parent).width() / 2;
}
inline int32_t parent_half_height(guest::Rdram rdram, UiWindow window) {
  const int8_t parent = window.parent();
  return parent == -1 ? 120 : ui_windows(rdram, parent).height() / 2;
}
inline void centre_x(guest::Rdram rdram, int32_t index) {
  const UiWindow w = ui_windows(rdram, index);
  w.x() = static_cast<int16_t>(parent_half_width(rdram, w) - w.width() / 2);
}

// The question window (46) and the yes/no window (50, 69 x 44) for each question.
struct QuestionLayout {
  int16_t yes_no_y, question_y, question_width, question_height;
};
inline constexpr QuestionLayout kQuestionLayouts[] = {
    {121, -29, 118, 25},  // delete
    {127, -50, 148, 38},  // save over
    {121, -70, 164, 62},  // the typed name
    {121, -43, 182, 39},  // copy over
    {143, -29, 192, 25},  // start
};
inline void lay_out_question(guest::Rdram rdram, FileMenuQuestion question) {
  const QuestionLayout& l = kQuestionLayouts[question];
  const UiWindow yes_no = ui_windows(rdram, kFileMenuYesNoWindow);
  yes_no.y() = l.yes_no_y;
  yes_no.width() = 69;
  yes_no.height() = 44;
  yes_no.x() = static_cast<int16_t>(parent_half_width(rdram, yes_no) - 34);
  const UiWindow text = ui_windows(rdram, kFileMenuQuestionWindow);
  text.y() = l.question_y;
  text.width() = l.question_width;
  text.height() = l.question_height;
  centre_x(rdram, kFileMenuQuestionWindow);
}

// The result window (47), centred in its parent, and shown.
struct ResultLayout {
  int16_t width, height;
};
inline constexpr ResultLayout kResultLayouts[] = {{182, 25}, {153, 25}, {154, 39}, {184, 25}};
inline void show_result(guest::Rdram rdram, FileMenuResult result) {
  const ResultLayout& l = kResultLayouts[result];
  const UiWindow w = ui_windows(rdram, kFileMenuInfoWindow);
  w.width() = l.width;
  w.height() = l.height;
  w.x() = static_cast<int16_t>(parent_half_width(rdram, w) - l.width / 2);
  w.y() = static_cast<int16_t>(parent_half_height(rdram, w) - l.height / 2);
  call::window_queue_update_fn(rdram, kFileMenuInfoWindow, kWindowUpdateShow);
}

// Makes a page current in a state.
inline MenuPageDesc open_page(guest::Rdram rdram, FileMenuPage index, int8_t state) {
  const MenuPageDesc page = filemenu_page(rdram, index);
  data::filemenu_current_page(rdram) = index;
  page.page_state() = state;
  return page;
}
inline void open_page(guest::Rdram rdram, FileMenuPage index, int8_t state, int32_t col, int32_t row) {
  call::filemenu_set_selected(rdram, open_page(rdram, index, state), col, row);
}

// The main page's windows coming back in (the buttons), the button row going out, and
// every main window turning back in or away.
inline void buttons_back_in(guest::Rdram rdram) {
  queue(rdram, {51}, call::filemenu_update_show_x_minus_b.address);
  queue(rdram, {52}, call::filemenu_update_show_x_plus.address);
  queue(rdram, {53, 55}, call::filemenu_update_enter_add_y.address);
}
inline void buttons_out(guest::Rdram rdram) {
  queue(rdram, {51}, call::filemenu_update_hide_x_plus_b.address);
  queue(rdram, {52}, call::filemenu_update_leave_sub_x.address);
  queue(rdram, {53, 55}, call::filemenu_update_leave_sub_y.address);
}
inline constexpr std::initializer_list<int32_t> kMainWindows = {45, 51, 52, 53, 54, 55, 56, 57, 58, 59};
inline void main_windows_turn_in(guest::Rdram rdram) {
  queue(rdram, kMainWindows, call::filemenu_update_enter_flip.address);
}
inline void main_windows_turn_away(guest::Rdram rdram) {
  queue(rdram, kMainWindows, call::filemenu_update_hide_turn.address);
}

// One slot's summary over another's.
inline void copy_summary(guest::Rdram rdram, int32_t from, int32_t to) {
  call::copy_bytes(rdram, save_summaries(rdram, to).address(), save_summaries(rdram, from).address(),
                   SaveSummary::kSize);
}

// The cell of a page's own layer at (col, row).
inline uint8_t cell(guest::Rdram rdram, MenuPageDesc page, int32_t col, int32_t row) {
  return guest::load<uint8_t>(rdram, page.cell_address(page.page_state(), col, row));
}

}  // namespace game::file_menu
