// The strategies submenu's window contents: the list with its easing scroll, clipped to
// the rows the window shows, the icons, the cursor and the scroll arrows; the title; the
// selected entry's description; and the disabled entry's message.

#include <cstdint>

#include "battle_menus/strategies_submenu.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "game_data/display_list.h"
#include "gbi/commands.h"

namespace game {

namespace strats_drawing {

// Draws what the submenu's windows contain, through callbacks that the windows were given at build
// time, each receiving its window's position. They read the state, row, scroll and HUD ids that
// the update code keeps in guest memory, and the list callback also writes back the eased scroll
// offset and the cursor offset. The list and the description check the state first, because the
// HUD ids are valid only between build and free; the title and the message depend on their windows
// alone.
constexpr int32_t kRowHeight = 13;
constexpr int32_t kKindNeedsAbility = 5, kHighlightAbility = 26;
constexpr int32_t kPaletteHighlight = 55, kPaletteGrey = 11, kPaletteTitle = 51, kPaletteMessage = 15;
constexpr uint32_t kMessageDisabled = 0x1D00CB, kMessageOther = 0x1D00CC;
constexpr int32_t kListStyle = 1, kPlainStyle = 0;

// The states in which the list, and the description, are drawn.
bool list_drawn(int8_t state) {
  // These numbers are the update code's states and must change with them. Left out are 0, where
  // the HUD ids are not stored yet, -2, where they are already destroyed, and 11 and 42, where the
  // list windows have been hidden.
  switch (state) {
    case -1:
    case 1:
    case 10:
    case 20:
    case 30:
    case 40:
    case 41:
      return true;
    default:
      return false;
  }
}
bool description_drawn(int8_t state) { return list_drawn(state) && state != 40 && state != 41; }

// Limits the count to the table capacity, so the loops and the row check below cannot index past
// the tables; a negative count gives 0.
int32_t entries(guest::Rdram rdram) {
  const int32_t count = data::strats_menu_count(rdram);
  return count < 0 ? 0 : count > kStratsEntries ? kStratsEntries : count;
}

// Scissor coordinates carry two fraction bits in a 12-bit field, so 24 becomes 96. The mask makes
// a negative value wrap round to a large one instead of stopping at 0.
uint16_t fixed_10_2(int32_t v) { return static_cast<uint16_t>((v * 4) & 0xFFF); }

// Position and opacity are set anew on each draw, which lets the elements follow the window, the
// scroll and the menu's opacity.
void place_and_draw(guest::Rdram rdram, int32_t hud, int32_t x, int32_t y, bool keep_scissor) {
  call::hud_element_set_screen_pos(rdram, hud, x, y);
  call::hud_element_set_opacity(rdram, hud, data::strats_menu_opacity(rdram));
  if (keep_scissor)
    call::hud_element_draw_keep_scissor(rdram, hud);
  else
    call::hud_element_draw(rdram, hud);
}

}  // namespace strats_drawing

void btl_menu_strats_draw_content(guest::Rdram rdram, uint32_t, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                                  int32_t) {
  using namespace strats_drawing;
  if (!list_drawn(data::strats_menu_state(rdram)))
    return;
  const int32_t target = -kRowHeight * data::strats_menu_first_row(rdram);
  const int32_t offset = data::strats_menu_list_offset(rdram);
  // Covers half the remaining distance per draw, truncated toward zero. The step reaches 0 when
  // one pixel is left, and the offset then snaps to the target, which it would otherwise never
  // reach. From 0 to -39 it passes -19, -29, -34, -36, -37 and -38.
  const int32_t step = static_cast<int32_t>(static_cast<double>(target - offset) * 0.5);
  data::strats_menu_list_offset(rdram) = static_cast<int16_t>(step == 0 ? target : offset + step);
  const int32_t list = data::strats_menu_list_offset(rdram);

  const int32_t bottom = y + 19 + kRowHeight * data::strats_menu_visible_rows(rdram);
  // Text and icons are drawn for the entries outside the page too, so this clip is what hides
  // them. With y = 68 and six rows it runs from 86 to 165.
  gfx_append(rdram,
             gbi::set_scissor({0, fixed_10_2(x + 4), fixed_10_2(y + 18), fixed_10_2(x + 142), fixed_10_2(bottom)}));
  const int32_t opacity = data::strats_menu_opacity(rdram);
  for (int32_t i = 0; i < entries(rdram); ++i) {
    int32_t palette = data::strats_menu_text_palette(rdram);
    if (data::strats_entry_kind(rdram, i) == kKindNeedsAbility &&
        call::is_ability_active(rdram, kHighlightAbility) != 0)
      palette = kPaletteHighlight;
    // Comes after the highlight so that grey wins for a disabled entry. Both override the menu's
    // palette, so these entries keep their colours while the rest of the text is dimmed.
    if (data::strats_entry_enabled(rdram, i) == 0)
      palette = kPaletteGrey;
    call::msg_draw_immediate(rdram, static_cast<int32_t>(data::strats_entry_name_msg(rdram, i)), x + 33,
                             y + list + 19 + kRowHeight * i, opacity, palette, kListStyle);
  }
  // The icons keep the scissor set above, so they are cut off at the same edges as the names.
  for (int32_t i = 0; i < entries(rdram); ++i)
    place_and_draw(rdram, data::strats_menu_icon_huds(rdram, i), x + 24, y + list + 24 + kRowHeight * i, true);
  // The cursor jumps to its row without easing: row 8 with first row 3 gives 65 at once, while the
  // list may still be sliding.
  data::strats_menu_cursor_offset(rdram) =
      static_cast<int16_t>(kRowHeight * (data::strats_menu_row(rdram) - data::strats_menu_first_row(rdram)));
  place_and_draw(rdram, data::strats_menu_cursor_hud(rdram), x + 10, y + 26 + data::strats_menu_cursor_offset(rdram),
                 false);
  // Each arrow appears only if entries remain in its direction. They sit at y + 16 and y + 100,
  // outside the clip, which spans y + 18 to y + 97 for six rows, so they do not use the draw that
  // keeps the scissor.
  if (data::strats_menu_first_row(rdram) > 0)
    place_and_draw(rdram, data::strats_menu_up_arrow_hud(rdram), x + 67, y + 16, false);
  if (data::strats_menu_end_row(rdram) < data::strats_menu_count(rdram))
    place_and_draw(rdram, data::strats_menu_down_arrow_hud(rdram), x + 67, y + 100, false);
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A5290, btl_menu_strats_draw_content)

void btl_menu_strats_draw_title(guest::Rdram rdram, uint32_t, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                                int32_t) {
  using namespace strats_drawing;
  call::msg_draw_immediate(rdram, kStratsTitleMessage, x + 15, y + 2, data::strats_menu_opacity(rdram), kPaletteTitle,
                           kListStyle);
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A56F8, btl_menu_strats_draw_title)

void btl_menu_strats_show_desc(guest::Rdram rdram, uint32_t, int32_t x, int32_t y, int32_t, int32_t, int32_t, int32_t) {
  using namespace strats_drawing;
  if (!description_drawn(data::strats_menu_state(rdram)) || data::strats_menu_desc_shown(rdram) == 0)
    return;
  const int32_t row = data::strats_menu_row(rdram);
  // Guards the table lookup: an empty list, or a starting row outside the tables, shows no
  // description.
  if (row < 0 || row >= entries(rdram))
    return;
  call::msg_draw_immediate(rdram, static_cast<int32_t>(data::strats_entry_desc_msg(rdram, row)), x + 8, y,
                           data::strats_menu_opacity(rdram), data::strats_menu_text_palette(rdram), kPlainStyle);
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A5738, btl_menu_strats_show_desc)

void btl_menu_strats_draw_error(guest::Rdram rdram, uint32_t, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                                int32_t) {
  using namespace strats_drawing;
  // Must pick the same message as the code that measured it. The window is 23 wider than the text,
  // so starting at x + 11 leaves 12 on the right.
  const uint32_t message = data::strats_menu_error_kind(rdram) == 0 ? kMessageDisabled : kMessageOther;
  call::msg_draw_immediate(rdram, static_cast<int32_t>(message), x + 11, y + 6, 255, kPaletteMessage, kPlainStyle);
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A57C8, btl_menu_strats_draw_error)

}  // namespace game
