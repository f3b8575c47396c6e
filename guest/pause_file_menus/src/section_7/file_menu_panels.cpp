// The main page's window draw callbacks: the pointer cursor, the title bar, the four file
// panels (title line and contents), the button captions and the audio-mode icons.

#include <algorithm>

#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/pause_file_menus.h"
#include "calls/system_library.h"
#include "data/pause_file_menus.h"
#include "file_menu_layout.h"
#include "game_data/display_list.h"
#include "game_data/game_save.h"
#include "game_data/game_status.h"
#include "game_data/matrix.h"
#include "gbi/commands.h"
#include "guest/data.h"
#include "guest/frame.h"
#include "pause_file_menus/file_menu.h"

namespace game {

namespace {

// These callbacks rebuild their window's contents on each draw from the main page's selection and
// state, the save summaries and the game status. Text and numbers go through draw_text and
// draw_number, icons through place_hud, and the item under the selection also reports where the
// pointer should head. The fixed per-panel wrappers add a slot number and pass control to
// filemenu_draw_file_title or filemenu_draw_file_info. The copy arrow differs from the rest: it
// appends its own viewport, matrices and display lists, and draws the same body twice, shadow
// first.
inline constexpr int32_t kPanelPalette = 10;
inline constexpr int32_t kNumberStyle = 1, kNumberFlags = 2;
// One tick below 100 hours (100 * 216000), so the tens digit of the hours cannot go past 9.
inline constexpr uint32_t kShownPlayTimeLimit = 21599999;  // 99:59:59.98

void draw_text(guest::Rdram rdram, int32_t id, int32_t x, int32_t y, int32_t palette, int32_t flags) {
  call::filemenu_draw_message(rdram, call::filemenu_get_menu_message(rdram, id), x, y, 255, palette, flags);
}
void draw_number(guest::Rdram rdram, int32_t value, int32_t x, int32_t y, int32_t palette) {
  call::msg_draw_number_text(rdram, value, x, y, kNumberStyle, palette, 255, kNumberFlags);
}
// Pass first as true for the first icon of a run and false for those that follow; it chooses
// between the keep-scissor and the batched draw call.
void place_hud(guest::Rdram rdram, int32_t id, int32_t x, int32_t y, bool first) {
  call::hud_element_set_screen_pos(rdram, id, x, y);
  if (first)
    call::hud_element_draw_keep_scissor(rdram, id);
  else
    call::hud_element_draw_batched(rdram, id);
}
MenuPageDesc main_page(guest::Rdram rdram) { return filemenu_page(rdram, kFileMenuMainPage); }

}  // namespace

void filemenu_draw_cursor(guest::Rdram rdram, uint32_t, int32_t x, int32_t y, int32_t, int32_t, int32_t, int32_t) {
  // The update comes before the alpha test, so it still runs on frames where the cursor is not
  // drawn.
  call::filemenu_update_cursor(rdram);
  const int32_t alpha = data::filemenu_cursor_alpha(rdram);
  if (alpha <= 0)
    return;
  const int32_t id = data::filemenu_cursor_hud(rdram);
  // The stored alpha may be above 255, so it is capped here: 300 is drawn as 255.
  call::hud_element_set_opacity(rdram, id, std::min(alpha, 255));
  // The cursor position is kept relative to the window, so the window's origin is added.
  call::hud_element_set_screen_pos(rdram, id, x + data::filemenu_cursor_x(rdram), y + data::filemenu_cursor_y(rdram));
  call::hud_element_draw_keep_scissor(rdram, id);
}
GUEST_FUNCTION(kFileMenuSection, 0x80244030, filemenu_draw_cursor)

void filemenu_draw_audio_icon(guest::Rdram rdram, uint32_t, int32_t x, int32_t y, int32_t, int32_t, int32_t, int32_t) {
  // Exactly 1 picks entry 18 and other values pick 19, whereas filemenu_draw_contents_stereo tests
  // for nonzero.
  const int32_t id = data::filemenu_hud_ids(rdram, game_status(rdram).stereo_output() == 1 ? 18 : 19);
  place_hud(rdram, id, x + 34, y + 10, true);
}
GUEST_FUNCTION(kFileMenuSection, 0x80244CEC, filemenu_draw_audio_icon)

void filemenu_draw_contents_stereo(guest::Rdram rdram, uint32_t, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                                   int32_t) {
  const int32_t id = data::filemenu_hud_ids(rdram, game_status(rdram).stereo_output() != 0 ? 17 : 16);
  place_hud(rdram, id, x + 34, y + 10, true);
}

void filemenu_draw_delete_label(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                                int32_t) {
  const MenuPageDesc page(rdram, arg);
  // In the save state the button has neither caption nor cursor goal, and
  // filemenu_draw_contents_cancel follows the same rule.
  if (page.page_state() == kFileMenuSave)
    return;
  // Row 2 of the page holds the buttons, and columns 0, 1 and 2 send the pointer to windows 53, 54
  // and 55.
  if (page.col() == 0 && page.row() == 2)
    call::filemenu_set_cursor_goal_pos(rdram, 53, x, y + 8);
  // Flag 1 selects font 1 and makes filemenu_draw_message raise the text by 2 pixels, so y + 2
  // ends up at y.
  draw_text(rdram, 9, x + 8, y + 2, 0, 1);
}
GUEST_FUNCTION(kFileMenuSection, 0x80244DD0, filemenu_draw_delete_label)

void filemenu_draw_copy_cancel_label(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                                     int32_t) {
  const MenuPageDesc page(rdram, arg);
  // The choose state swaps both the message and its position. The pointer goal moves along with
  // the text and stays 10 pixels to its left: 14 - 4 and 18 - 8.
  const bool choose = page.page_state() == kFileMenuChoose;
  if (page.col() == 1 && page.row() == 2)
    call::filemenu_set_cursor_goal_pos(rdram, 54, x + (choose ? 4 : 8), y + 8);
  draw_text(rdram, choose ? 11 : 10, x + (choose ? 14 : 18), y + 2, 0, 1);
}
GUEST_FUNCTION(kFileMenuSection, 0x80244E54, filemenu_draw_copy_cancel_label)

void filemenu_draw_contents_cancel(guest::Rdram rdram, uint32_t, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                                   int32_t) {
  // The main page is looked up directly and the callback's page argument is ignored.
  const MenuPageDesc page = main_page(rdram);
  if (page.page_state() == kFileMenuSave)
    return;
  if (page.col() == 2 && page.row() == 2)
    call::filemenu_set_cursor_goal_pos(rdram, 55, x + 8, y + 8);
  draw_text(rdram, 10, x + 20, y + 2, 0, 1);
}

// The title bar's text by the main page's state (message, x offset).
struct TitleText {
  int32_t message, x;
};
// The index is the main page's state, so the order of entries must follow the state values.
inline constexpr TitleText kTitleTexts[] = {{1, 9}, {2, 8}, {3, 10}, {4, 25}, {5, 16}};
void filemenu_draw_contents_title(guest::Rdram rdram, uint32_t, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                                  int32_t) {
  const int32_t state = main_page(rdram).page_state();
  // A state outside the table falls back to the save title, so the bar is never left empty.
  const TitleText& text = state >= 0 && state < 5 ? kTitleTexts[state] : kTitleTexts[kFileMenuSave];
  draw_text(rdram, text.message, x + text.x, y + 4, 0, 0);
}

void filemenu_draw_file_title(guest::Rdram rdram, int32_t slot, uint32_t, int32_t x, int32_t y, int32_t, int32_t,
                              int32_t, int32_t) {
  const MenuPageDesc page = main_page(rdram);
  // The four title windows have consecutive ids, so the slot is added to the first one.
  if (data::filemenu_current_page(rdram) == kFileMenuMainPage && page.selected() == slot)
    call::filemenu_set_cursor_goal_pos(rdram, kFileMenuPanelTitleWindow + slot, x - 3, y + 8);
  draw_text(rdram, 26, x + 5, y + 1, 0, 1);
  draw_number(rdram, slot + 1, x + 33, y + 1, 0);
  // The name is read from the summary only when the slot holds a file; an empty slot shows just
  // its number.
  if (data::save_file_present(rdram, slot) != 0)
    filemenu_draw_file_name(rdram, save_summaries(rdram, slot).name(0).address(), kFileNameLength, x + 46, y + 1, 0, 1,
                            9);
}
GUEST_FUNCTION(kFileMenuSection, 0x8024544C, filemenu_draw_file_title)

void filemenu_draw_file_info(guest::Rdram rdram, int32_t slot, uint32_t, int32_t x, int32_t y, int32_t, int32_t,
                             int32_t, int32_t) {
  const SaveSummary summary = save_summaries(rdram, slot);
  // Presence is tested first, so the summary's fields are used only for a slot that holds a file.
  // A file with a play time of zero gets its own message and no statistics.
  if (data::save_file_present(rdram, slot) == 0) {
    draw_text(rdram, 6, x + 50, y + 20, kPanelPalette, 0);
    return;
  }
  if (summary.play_time() == 0) {
    draw_text(rdram, 12, x + 30, y + 20, kPanelPalette, 0);
    return;
  }
  const int32_t level = summary.level();
  draw_text(rdram, 7, x + 34, y + 10, kPanelPalette, 1);
  // The level is drawn as two separate digits with the leading zero kept, so 7 appears as 07.
  draw_number(rdram, level / 10, x + 79, y + 10, kPanelPalette);
  draw_number(rdram, level % 10, x + 88, y + 10, kPanelPalette);
  draw_text(rdram, 8, x + 11, y + 24, kPanelPalette, 1);
  const auto t = static_cast<int32_t>(std::min(summary.play_time().get(), kShownPlayTimeLimit));
  // An hour is 216000 ticks, that is 60 per second. For t = 9000000, hours is 41 and hours_tens is
  // 4, leaving 1 as the second digit.
  const int32_t hours_tens = t / 2160000, hours = t / 216000;
  draw_number(rdram, hours_tens, x + 76, y + 24, kPanelPalette);
  draw_number(rdram, hours - 10 * hours_tens, x + 85, y + 24, kPanelPalette);
  // The same message is drawn twice at one x, 5 pixels apart in height, to form the separator
  // between hours and minutes.
  draw_text(rdram, 13, x + 95, y + 23, kPanelPalette, 1);
  draw_text(rdram, 13, x + 95, y + 18, kPanelPalette, 1);
  // t / 36000 counts ten-minute units, six to the hour: for t = 9000000 it is 250, and 250 - 6 *
  // 41 = 4.
  draw_number(rdram, t / 36000 - 6 * hours, x + 100, y + 24, kPanelPalette);
  // t / 3600 counts minutes, and taking off the whole tens leaves the last digit: 2500 - 10 * 250
  // = 0, so the example reads 41:40.
  draw_number(rdram, t / 3600 - 10 * (t / 36000), x + 109, y + 24, kPanelPalette);
  const int32_t progress = summary.story_stage();
  // Entries 0 to 6 are the icons for stages reached and 7 to 13 those for stages still to come.
  // With a progress of 3 the row uses 0, 1, 2, 10, 11, 12 and 13.
  for (int32_t i = 0; i < 7; ++i)
    place_hud(rdram, data::filemenu_hud_ids(rdram, i < progress ? i : 7 + i), x + 17 + 16 * i, y + 44, i == 0);
}
GUEST_FUNCTION(kFileMenuSection, 0x80244FD4, filemenu_draw_file_info)

// One fixed callback per panel, the file first, calling the panel's body through its
// typed call.
#define FILE_PANEL_WRAPPER(name, body, slot)                                                                        \
  void name(guest::Rdram rdram, uint32_t arg, int32_t x, int32_t y, int32_t width, int32_t height, int32_t opacity, \
            int32_t darkening) {                                                                                    \
    body(rdram, slot, arg, x, y, width, height, opacity, darkening);                                                \
  }
FILE_PANEL_WRAPPER(filemenu_draw_file0_info, call::filemenu_draw_file_info, 0)
GUEST_FUNCTION(kFileMenuSection, 0x80245588, filemenu_draw_file0_info)
FILE_PANEL_WRAPPER(filemenu_draw_file1_info, call::filemenu_draw_file_info, 1)
FILE_PANEL_WRAPPER(filemenu_draw_file2_info, call::filemenu_draw_file_info, 2)
GUEST_FUNCTION(kFileMenuSection, 0x80245628, filemenu_draw_file2_info)
FILE_PANEL_WRAPPER(filemenu_draw_file3_info, call::filemenu_draw_file_info, 3)
GUEST_FUNCTION(kFileMenuSection, 0x80245678, filemenu_draw_file3_info)
FILE_PANEL_WRAPPER(filemenu_draw_file0_title, call::filemenu_draw_file_title, 0)
GUEST_FUNCTION(kFileMenuSection, 0x802456C8, filemenu_draw_file0_title)
FILE_PANEL_WRAPPER(filemenu_draw_file1_title, call::filemenu_draw_file_title, 1)
FILE_PANEL_WRAPPER(filemenu_draw_file2_title, call::filemenu_draw_file_title, 2)
FILE_PANEL_WRAPPER(filemenu_draw_file3_title, call::filemenu_draw_file_title, 3)
#undef FILE_PANEL_WRAPPER

namespace {

// The copy arrow's overlay data: its viewport, its three display lists and the 15 offsets
// of its sliding head.
GUEST_DATA(kFileMenuSection, 0x80249D60, kArrowViewport, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x80249D70, copy_arrow_head_offsets, guest::GlobalArray<float, 15>)
GUEST_DATA(kFileMenuSection, 0x8024B600, kArrowSetupList, guest::addr_t)
GUEST_DATA(kFileMenuSection, 0x8024B6F0, kArrowBaseList, guest::addr_t)
GUEST_DATA(kFileMenuSection, 0x8024B708, kArrowHeadList, guest::addr_t)
struct PanelPoint {
  float x, y;
};
// Indexed by file slot in screen pixels: slots 0 and 1 form the upper row, 2 and 3 the lower.
inline constexpr PanelPoint kPanelPoints[4] = {{130, 90}, {190, 90}, {130, 150}, {190, 150}};

// The frame's next matrix slot holding a float matrix.
guest::addr_t fixed_matrix(guest::Rdram rdram, FloatMatrix m) {
  // The display list keeps an address, so it is given the fixed-point copy in this slot and not
  // the float matrix, which is only working storage in the guest frame.
  const guest::addr_t slot = take_matrix_slot(rdram);
  call::mtx_f_to_fixed(rdram, m, FixedMatrix(rdram, slot));
  return slot;
}

// Rotation and mirroring are combined before the translation, so the arrow turns about its own
// origin and is then moved to (px, py).
void draw_arrow_body(guest::Rdram rdram, guest::Frame& frame, float turn, float px, float py) {
  const FloatMatrix rotation = frame.alloc<FloatMatrix>(), scale = frame.alloc<FloatMatrix>(),
                    place = frame.alloc<FloatMatrix>(), m = frame.alloc<FloatMatrix>(),
                    slide = frame.alloc<FloatMatrix>();
  call::mtx_f_rotate_axis(rdram, rotation, turn, 0.0f, 0.0f, 1.0f);
  call::mtx_f_scale(rdram, scale, -1.0f, 1.0f, 1.0f);
  call::mtx_f_translate(rdram, place, px, py, 0.0f);
  call::mtx_f_multiply(rdram, rotation, scale, m);
  call::mtx_f_multiply(rdram, m, place, m);
  // This load pushes the matrix stack, as kMatrixNoPush is not set, so each one is paired with a
  // pop_matrix after its list.
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fixed_matrix(rdram, m)));
  gfx_append(rdram, gbi::call_list(data::kArrowBaseList));
  gfx_append(rdram, gbi::pop_matrix(1));
  // The head slides along the arrow in a 15-frame cycle while tile 1 scrolls.
  const int32_t c = game_status(rdram).step_counter();
  // The step counter picks the offset: a count of 32 uses entry 2.
  call::mtx_f_translate(rdram, slide, data::copy_arrow_head_offsets(rdram, c % 15), 0.0f, 0.0f);
  // With the slide placed before m, the offset is taken along the arrow's own axis and turns with
  // it. The result needs a second matrix slot, since the commands already appended still refer to
  // the first.
  call::mtx_f_multiply(rdram, slide, m, m);
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fixed_matrix(rdram, m)));
  // Tile coordinates are in quarter texels, so the texture moves 2 texels per step and repeats
  // after 64 steps. At step 70 u is 560 % 512 = 48, and lrs = 108 keeps the tile 16 texels wide.
  const auto u = static_cast<uint16_t>((8 * c) % 512);
  gfx_append(rdram, gbi::set_tile_size({.tile = 1, .uls = u, .lrs = static_cast<uint16_t>(u + 60)}));
  gfx_append(rdram, gbi::call_list(data::kArrowHeadList));
  gfx_append(rdram, gbi::pop_matrix(1));
}

}  // namespace

// While a copy target is chosen: an arrow from the source's panel to the one under the
// cursor, with its shadow.
void filemenu_draw_copy_arrow(guest::Rdram rdram, uint32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
  const MenuPageDesc page = main_page(rdram);
  const int32_t source = data::filemenu_copy_source(rdram), target = page.selected();
  // A selection of 4 or more is not a file panel, and equal slots would leave the arrow without a
  // direction. The test on source also rejects a negative slot before it is used as an index.
  if (page.page_state() != kFileMenuCopyTarget || target >= 4 || target == source || source < 0 || source >= 4 ||
      data::filemenu_current_page(rdram) == kFileMenuInfoPage)
    return;
  const PanelPoint s = kPanelPoints[source], t = kPanelPoints[target];
  const float turn = -call::angle_to_point(rdram, s.x, s.y, t.x, t.y) - 90.0f;
  // Storage for the float matrices, shared with both draw_arrow_body calls, which allocate their
  // own from it.
  guest::Frame frame(rdram);
  const FloatMatrix projection = frame.alloc<FloatMatrix>();
  // Maps a 320 by 240 area with y pointing down, so kPanelPoints can be used as plain pixel
  // positions.
  call::mtx_f_ortho(rdram, projection, 0.0f, 320.0f, 240.0f, 0.0f, -100.0f, 100.0f, 1.0f);
  gfx_append(rdram, gbi::viewport(data::kArrowViewport));
  gfx_append(rdram, gbi::matrix(gbi::kMatrixProjection | gbi::kMatrixLoad | gbi::kMatrixNoPush,
                                fixed_matrix(rdram, projection)));
  gfx_append(rdram, gbi::call_list(data::kArrowSetupList));
  // The shadow is black at about half alpha and shifted 4 pixels right and down. It has to come
  // first so that the coloured arrow covers it.
  gfx_append(rdram, gbi::set_prim_color(0x00000080));
  gfx_append(rdram, gbi::set_env_color(0x00000000));
  draw_arrow_body(rdram, frame, turn, s.x + 4.0f, s.y + 4.0f);
  gfx_append(rdram, gbi::set_prim_color(0xE6E6E6FF));
  gfx_append(rdram, gbi::set_env_color(0xE828A000));
  draw_arrow_body(rdram, frame, turn, s.x, s.y);
}

}  // namespace game
