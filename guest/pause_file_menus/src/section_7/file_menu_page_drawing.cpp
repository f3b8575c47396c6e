// The draw callbacks of the question, result and file-name windows: the yes/no answers,
// the questions and results with their file numbers, the typed name with its underlines
// and text cursor, and the character grid with its set-switch wipe.

#include <algorithm>

#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/pause_file_menus.h"
#include "file_menu_layout.h"
#include "game_data/display_list.h"
#include "gbi/commands.h"

namespace game {

namespace {

// Each draw callback here receives its window's origin in x and y and, in arg, the address of the
// page whose state picks what to show. The question and result callbacks use that state as an
// index into a constant table, and draw_pieces walks the chosen row, sending messages to text_at
// and file numbers to number_at. The name and grid callbacks work on data in guest memory instead:
// the shared name buffer, the name cursor and the page's cells. The yes/no and grid callbacks set
// a cursor goal only while their own page is current, so a window that is merely visible does not
// pull the pointer.
void text_at(guest::Rdram rdram, int32_t id, int32_t x, int32_t y, int32_t flags = 0) {
  call::filemenu_draw_message(rdram, call::filemenu_get_menu_message(rdram, id), x, y, 255, 0, flags);
}
void number_at(guest::Rdram rdram, int32_t value, int32_t x, int32_t y) {
  call::msg_draw_number_text(rdram, value, x, y, 0, 0, 255, 3);
}
// Selections count from 0 but files are shown from 1, so slot 0 appears as file 1.
int32_t chosen_file_number(guest::Rdram rdram) { return filemenu_page(rdram, kFileMenuMainPage).selected() + 1; }

// One piece of a question or result: a message, or a file number, at an offset.
enum class Piece : uint8_t { End, Message, File, Source, Target };
// The id matters only for Message; the number kinds look up their value at draw time, so the
// tables can stay constant.
struct TextPiece {
  Piece kind;
  int32_t id, x, y;
};
using TextLines = TextPiece[8];
// Table rows shorter than eight pieces are filled with zeros, and zero is Piece::End, so End has
// to remain the first enumerator. A row using all eight entries would end with the array instead.
void draw_pieces(guest::Rdram rdram, const TextLines& pieces, int32_t x, int32_t y) {
  for (const TextPiece& p : pieces) {
    switch (p.kind) {
      case Piece::End:
        return;
      case Piece::Message:
        text_at(rdram, p.id, x + p.x, y + p.y);
        break;
      case Piece::File:
        number_at(rdram, chosen_file_number(rdram), x + p.x, y + p.y);
        break;
      case Piece::Source:
        number_at(rdram, data::filemenu_copy_source(rdram) + 1, x + p.x, y + p.y);
        break;
      case Piece::Target:
        number_at(rdram, data::filemenu_copy_target(rdram) + 1, x + p.x, y + p.y);
        break;
    }
  }
}

constexpr TextPiece M(int32_t id, int32_t x, int32_t y) { return {Piece::Message, id, x, y}; }
constexpr TextPiece N(Piece kind, int32_t x, int32_t y) { return {kind, 0, x, y}; }

// The questions, by the yes/no page's state (the typed name's line aside).
inline constexpr TextLines kQuestions[] = {
    {M(16, 10, 4), M(22, 60, 4), N(Piece::File, 98, 6), M(33, 99, 4)},
    {M(17, 10, 4), M(18, 10, 18)},
    {M(19, 10, 6), M(21, 70, 38)},
    {M(22, 10, 4), N(Piece::File, 48, 6), M(23, 49, 4), M(24, 10, 18)},
    {M(25, 10, 4), M(22, 127, 4), N(Piece::File, 165, 6), M(33, 162, 4)},
};
// The results, by the information page's state.
inline constexpr TextLines kResults[] = {
    {M(26, 10, 4), N(Piece::File, 48, 6), M(27, 49, 4)},
    {M(28, 10, 4)},
    {M(29, 10, 4), M(26, 84, 4), N(Piece::Source, 122, 6), M(30, 10, 18), M(26, 30, 18), N(Piece::Target, 68, 20),
     M(34, 65, 18)},
    {M(26, 10, 4), N(Piece::File, 48, 6), M(31, 49, 4)},
};

// Characters, underlines and the text cursor all step by this width, which keeps them lined up.
inline constexpr int32_t kNameAdvance = 11;
inline constexpr int32_t kCellPitchX = 19, kCellPitchY = 17;

// The layer is passed in rather than taken from the page, because the wipe draws the same row from
// two layers.
void draw_grid_cells(guest::Rdram rdram, MenuPageDesc page, int32_t layer, int32_t x, int32_t y, int32_t row) {
  for (int32_t col = 0; col < page.num_cols(); ++col) {
    const uint8_t value = guest::load<uint8_t>(rdram, page.cell_address(layer, col, row));
    if (value == kNameBlank)
      continue;
    const int32_t cx = x + kCellPitchX * col, cy = y + kCellPitchY * row;
    // The layer test keeps the outgoing set from showing a highlight at the same column and row
    // during the wipe.
    const bool under_cursor = col == page.col() && row == page.row() && layer == page.page_state();
    int32_t tx = cx + 12, ty = cy + 5;
    // Codes from kNameCellSpace up stand for captioned cells. One shared frame element is moved to
    // each such cell and drawn before the caption, so the text lies on top.
    if (value >= kNameCellSpace) {
      const int32_t frame = data::filemenu_hud_ids(rdram, kFileMenuNameHud + 2);
      call::hud_element_set_screen_pos(rdram, frame, cx + 34, cy + 13);
      call::hud_element_draw_keep_scissor(rdram, frame);
      if (value == kNameCellSpace)
        tx -= 1;
      else if (value == kNameCellBack)
        tx += 5;
      else if (value == kNameCellEnd)
        tx += 8;
      // The offsets place each caption within its frame: with cx and cy at 100, kNameCellBack goes
      // to x 117 and y 104.
      if (value == kNameCellSpace || value == kNameCellBack || value == kNameCellEnd)
        ty -= 1;
    }
    // The value is below 256, so filemenu_draw_message takes it as a character or caption code,
    // not a string address. Flag 8 turns on the drop shadow for the cell under the cursor.
    call::filemenu_draw_message(rdram, value, tx, ty, 255, under_cursor ? 0 : 10, under_cursor ? 8 : 0);
  }
}

void scissor(guest::Rdram rdram, int32_t ulx, int32_t uly, int32_t lrx, int32_t lry) {
  // Scissor edges are in quarter pixels in a 12-bit field, so 320 becomes 1280.
  const auto q = [](int32_t v) { return static_cast<uint16_t>((v * 4) & 0xFFF); };
  gfx_append(rdram, gbi::set_scissor({0, q(ulx), q(uly), q(lrx), q(lry)}));
}

}  // namespace

void filemenu_yesno_draw_options_contents(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t, int32_t,
                                          int32_t, int32_t) {
  text_at(rdram, 14, x + 28, y + 4);
  text_at(rdram, 15, x + 28, y + 21);
  const MenuPageDesc page(rdram, arg);
  // Both goals lie 8 pixels below the top of their answer's text: 4 + 8 = 12 and 21 + 8 = 29.
  if (data::filemenu_current_page(rdram) == kFileMenuYesNoPage)
    call::filemenu_set_cursor_goal_pos(rdram, kFileMenuYesNoWindow, x + 18, y + (page.selected() == 0 ? 12 : 29));
}

void filemenu_yesno_draw_prompt_contents(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t, int32_t,
                                         int32_t, int32_t) {
  const int32_t state = MenuPageDesc(rdram, arg).page_state();
  // The state indexes kQuestions directly, so a state outside the table has to leave here.
  if (state < 0 || state > kAskStart)
    return;
  draw_pieces(rdram, kQuestions[state], x, y);
  if (state != kAskName)
    return;
  // The typed name, centred on its last character that is not blank.
  int32_t last = kFileNameLength - 1;
  // The scan stops at index 0, so an entirely blank name still counts as one character and the
  // length passed on is at least 1.
  while (last > 0 && data::filemenu_name_buffer(rdram, last) == kNameBlank)
    --last;
  // With the last character at index 3, left is (147 - 33) / 2 = 57, and message 20 follows the
  // name at 57 + 44 = 101.
  const int32_t left = (147 - kNameAdvance * last) / 2;
  filemenu_draw_file_name(rdram, data::filemenu_name_buffer.address, last + 1, x + left, y + 22, 0, 8, kNameAdvance);
  text_at(rdram, 20, x + left + kNameAdvance * (last + 1), y + 22);
}

void filemenu_info_draw_message_contents(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t, int32_t,
                                         int32_t, int32_t) {
  const int32_t state = MenuPageDesc(rdram, arg).page_state();
  if (state >= 0 && state <= kFileCreated)
    draw_pieces(rdram, kResults[state], x, y);
  // This runs for an out-of-range state too, so every draw of this window sets the cursor
  // visibility to 0.
  filemenu_set_cursor_visibility(rdram, 0);
}

void filemenu_draw_contents_file_name(guest::Rdram rdram, uint32_t, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                                      int32_t) {
  text_at(rdram, 32, x + 10, y + 6);
  // The full length is passed because blanks still take up a step, which keeps each character
  // above its own underline.
  filemenu_draw_file_name(rdram, data::filemenu_name_buffer.address, kFileNameLength, x + 36, y + 22, 0, 0,
                          kNameAdvance);
  const int32_t underline = data::filemenu_hud_ids(rdram, kFileMenuNameHud + 1);
  for (int32_t i = 0; i < kFileNameLength; ++i) {
    // A single underline element is moved and drawn once per character position.
    call::hud_element_set_screen_pos(rdram, underline, x + 42 + kNameAdvance * i, y + 41);
    if (i == 0)
      call::hud_element_draw_keep_scissor(rdram, underline);
    else
      call::hud_element_draw_batched(rdram, underline);
  }
  if (data::filemenu_current_page(rdram) != kFileMenuNamePage)
    return;
  const int32_t length = data::filemenu_name_cursor(rdram);
  const int32_t cursor = data::filemenu_hud_ids(rdram, kFileMenuNameHud);
  // A length of 3 puts the cursor at x + 78. Once the name is full it stays at x + 122, the place
  // the formula gives for length 7, instead of moving on past the underlines.
  call::hud_element_set_screen_pos(rdram, cursor, length >= kFileNameLength ? x + 122 : x + 45 + kNameAdvance * length,
                                   y + 45);
  call::hud_element_draw_batched(rdram, cursor);
}

void filemenu_draw_contents_choose_name(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width,
                                        int32_t height, int32_t, int32_t) {
  const MenuPageDesc page(rdram, arg);
  const UiWindow grid = ui_windows(rdram, kFileMenuNameGridWindow);
  // The window's current update callback tells whether the wipe is running; no separate flag is
  // kept.
  if (grid.update() == call::filemenu_update_wait_then_show.address) {
    // The wipe: per row a band of the new set over the old one, growing two pixels a frame.
    const int32_t h = std::min(2 * grid.update_frames(), 16);
    // Layer 0 is paired with layer 1, and any other layer with layer 0.
    const int32_t layer = page.page_state(), other = layer == 0 ? 1 : 0;
    for (int32_t row = 0; row < page.num_rows(); ++row) {
      const int32_t band = y + 4 + 15 * row;
      // After 3 frames h is 6, so the new set shows in the band's first 6 pixels and the old set
      // in the other 10. From frame 8 on h is 16 and the old set's strip is empty.
      scissor(rdram, x, band, x + width, band + h);
      draw_grid_cells(rdram, page, layer, x, y, row);
      scissor(rdram, x, band + h, x + width, band + 16);
      draw_grid_cells(rdram, page, other, x, y, row);
    }
    // Puts the clip back to the whole window; otherwise whatever is drawn next would stay cut to
    // the last row's strip.
    scissor(rdram, x, y, x + width, y + height);
  } else {
    for (int32_t row = 0; row < page.num_rows(); ++row)
      draw_grid_cells(rdram, page, page.page_state(), x, y, row);
  }
  if (data::filemenu_current_page(rdram) == kFileMenuNamePage)
    call::filemenu_set_cursor_goal_pos(rdram, kFileMenuNameGridWindow, x + kCellPitchX * page.col() + 2,
                                       y + kCellPitchY * page.row() + 13);
}

}  // namespace game
