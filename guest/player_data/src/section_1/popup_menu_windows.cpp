// The popup menu's smaller windows: the title, the highlighted entry's description, the
// prompt line, the cancel question, the refusal notice and the two side boxes of the
// shop-like types.

#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "game_data/player_stats.h"
#include "guest/resident_sections.h"
#include "player_data/popup_menu.h"
#include "popup_menu_parts.h"

namespace game {

namespace {

// The prompt palette goes with the windows drawn at a fixed opacity of 255 (prompt, cancel
// question, notice), while the two title palettes go with text that takes the menu's current
// opacity.
constexpr int32_t kPromptPalette = 15, kTitlePalette = 50, kTitlePaletteAlt = 52;

// `dx` is added to the window's x, and the title text always sits 2 pixels below the window's y. A
// `message` of 0 is no message id but the mark that sends the type to draw_title_by_mode.
struct TitleRow {
  int32_t message, dx, palette;
};
// By menu type; types 0, 2, 5, 6 and 7 take their title by `title_mode` (message 0).
constexpr TitleRow kTitles[kPopupTypeTypes] = {
    {0, 0, kTitlePalette},            // 0
    {0x1D003D, 8, kTitlePaletteAlt},  // 1
    {0, 0, kTitlePalette},            // 2
    {0x1F0032, 27, kTitlePalette},    // 3
    {0x1D003D, 8, kTitlePaletteAlt},  // 4
    {0, 0, kTitlePalette},            // 5
    {0, 0, kTitlePalette},            // 6
    {0, 0, kTitlePalette},            // 7
    {0x1F0033, 23, kTitlePalette},    // 8
    {0x1D00D7, 4, kTitlePalette},     // 9
    {0x1D00CE, 8, kTitlePalette},     // 10
    {0x1D00D0, 6, kTitlePalette},     // 11
    {0x1D003F, 27, kTitlePalette},    // 12
    {0x1D003D, 8, kTitlePaletteAlt},  // 13
};

// `centre` is where the middle of the text falls, counted from the window's left edge, and `dy` is
// counted from its top.
struct PromptRow {
  int32_t message, centre, dy;
};
// Indexed by menu type, so the row order is the key. Rows 8 and 11 share a message but centre it
// at 56 and 64.
constexpr PromptRow kPrompts[kPopupTypeTypes] = {
    {0x1D0061, 72, 7}, {0x1D0063, 72, 3}, {0x1D0064, 72, 3}, {0x1D0070, 64, 3}, {0x1D006A, 68, 3},
    {0x1D0065, 60, 7}, {0x1D0066, 72, 7}, {0x1D0067, 72, 7}, {0x1D006D, 56, 3}, {0x1D00D6, 72, 7},
    {0x1D006C, 64, 3}, {0x1D006D, 64, 3}, {0x1D0062, 72, 7}, {0x1D006F, 72, 3},
};

// Mode 0 is a bare title, modes 1 and 2 add two numbers to theirs, and any other mode draws
// nothing.
void draw_title_by_mode(guest::Rdram rdram, PopupMenuRecord menu, int32_t x, int32_t y) {
  const int32_t opacity = data::popup_opacity(rdram);
  const int32_t mode = menu.title_mode();
  if (mode == 0) {
    call::msg_draw_immediate(rdram, 0x1D003F, x + 26, y, opacity, kTitlePalette, 1);
    return;
  }
  if (mode != 1 && mode != 2)
    return;
  call::msg_draw_immediate(rdram, mode == 1 ? 0x1D0041 : 0x1D0042, x + (mode == 1 ? 4 : 6), y, opacity, kTitlePalette,
                           1);
  // The count comes first and mode + 1 follows 20 pixels to the right: mode 1 shows 2 there, mode
  // 2 shows 3.
  call::msg_draw_number_text(rdram, menu.title_count(), x + 94, y, 1, kTitlePalette, opacity, 3);
  call::msg_draw_number_text(rdram, mode + 1, x + 114, y, 1, kTitlePalette, opacity, 3);
}

}  // namespace

void popup_draw_title_content(guest::Rdram rdram, uint32_t, int32_t x, int32_t y, int32_t, int32_t, int32_t, int32_t) {
  const PopupMenuRecord menu = current_popup_menu(rdram);
  const int32_t type = menu.menu_type();
  // This test has to stay ahead of the lookup, which indexes kTitles by type without a check of
  // its own.
  if (!popup_has_windows(type))
    return;
  const TitleRow& row = kTitles[type];
  if (row.message == 0)
    draw_title_by_mode(rdram, menu, x, y + 2);
  else
    call::msg_draw_immediate(rdram, row.message, x + row.dx, y + 2, data::popup_opacity(rdram), row.palette, 1);
}
GUEST_FUNCTION(guest::kSection1, 0x800F4648, popup_draw_title_content)

void popup_draw_description_content(guest::Rdram rdram, uint32_t, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                                    int32_t) {
  const int32_t cursor = data::popup_cursor(rdram);
  // The cursor indexes the entry's description message, so a negative value or one past the last
  // entry draws nothing.
  if (cursor < 0 || cursor >= PopupMenuRecord::kEntries)
    return;
  call::msg_draw_immediate(rdram, current_popup_menu(rdram).desc_msgs(cursor), x + 8, y, data::popup_opacity(rdram),
                           data::popup_text_palette(rdram), 0);
}
GUEST_FUNCTION(guest::kSection1, 0x800F48F4, popup_draw_description_content)

void popup_draw_prompt_content(guest::Rdram rdram, uint32_t, int32_t x, int32_t y, int32_t, int32_t, int32_t, int32_t) {
  const int32_t type = current_popup_menu(rdram).menu_type();
  // Both tests come before the text is measured, so a menu that isn't animated costs no message
  // work here.
  if (data::popup_animated(rdram) == 0 || !popup_has_windows(type))
    return;
  const PromptRow& row = kPrompts[type];
  const int32_t width = call::msg_measure_width(rdram, row.message, 0);
  // Centres the text by its measured width: for type 0 a 50-pixel text starts at x + 72 - 25 = x +
  // 47. An odd width rounds down, so 51 starts at the same place.
  call::msg_draw_immediate(rdram, row.message, x + row.centre - width / 2, y + row.dy, 255, kPromptPalette, 0);
}
GUEST_FUNCTION(guest::kSection1, 0x800F4944, popup_draw_prompt_content)

void popup_draw_confirm_content(guest::Rdram rdram, uint32_t, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                                int32_t) {
  // Variant 1 picks the first question; every other value gets the second.
  const int32_t message = data::popup_variant(rdram) == 1 ? 0x1D0068 : 0x1D0069;
  call::msg_draw_immediate(rdram, message, x + 11, y + 8, 255, kPromptPalette, 0);
}
GUEST_FUNCTION(guest::kSection1, 0x800F4C1C, popup_draw_confirm_content)

void popup_draw_side_icon_content(guest::Rdram rdram, uint32_t, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                                  int32_t) {
  const int32_t type = current_popup_menu(rdram).menu_type();
  if (type != 3 && type != 5)
    return;
  const int32_t icon = data::popup_hud_side_a(rdram);
  const int32_t d = type == 3 ? 16 : 17;
  // popup_draw_counter_content draws this same element at another place, so position and opacity
  // must be set here before each draw, not just once when the menu opens.
  call::hud_element_set_screen_pos(rdram, icon, x + d, y + d);
  call::hud_element_set_opacity(rdram, icon, data::popup_opacity(rdram));
  call::hud_element_draw(rdram, icon);
}
GUEST_FUNCTION(guest::kSection1, 0x800F4C6C, popup_draw_side_icon_content)

void popup_draw_notice_content(guest::Rdram rdram, uint32_t, int32_t x, int32_t y, int32_t, int32_t, int32_t, int32_t) {
  call::msg_draw_immediate(rdram, 0x1D006B, x + 16, y + 2, 255, kPromptPalette, 0);
}
GUEST_FUNCTION(guest::kSection1, 0x800F4CF0, popup_draw_notice_content)

void popup_draw_counter_content(guest::Rdram rdram, uint32_t, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                                int32_t) {
  const int32_t type = current_popup_menu(rdram).menu_type();
  const int32_t opacity = data::popup_opacity(rdram);
  const int32_t a = data::popup_hud_side_a(rdram), b = data::popup_hud_side_b(rdram);
  // No type is turned away here: both elements are drawn for whatever menu is open, and the type
  // only shifts the first by a pixel and decides on the number below.
  call::hud_element_set_opacity(rdram, a, opacity);
  call::hud_element_set_screen_pos(rdram, a, x + 14, y + (type == 3 ? 9 : 10));
  call::hud_element_draw(rdram, a);
  call::hud_element_set_screen_pos(rdram, b, x + 26, y + 11);
  call::hud_element_set_opacity(rdram, b, opacity);
  call::hud_element_draw(rdram, b);
  // Only type 3 has a number beside the icons, read from the player's stats at each draw, so it
  // follows a change at once.
  if (type == 3)
    call::msg_draw_number_text(rdram, player_stats(rdram).pickup_counter(), x + 58, y + 4, 1, 10, opacity, 3);
}
GUEST_FUNCTION(guest::kSection1, 0x800F4D28, popup_draw_counter_content)

}  // namespace game
