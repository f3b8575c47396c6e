// The popup menu's list window: the eased scroll, three clips, each visible entry's name
// with its type's extras and its icon, the cursor, the page marker and the arrows.

#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "data/player_data.h"
#include "game_data/display_list.h"
#include "guest/data.h"
#include "guest/resident_sections.h"
#include "player_data/popup_menu.h"
#include "popup_menu_parts.h"

namespace game {

namespace {

// Halfwords indexed by menu type, so a type must pass popup_has_windows before it is used to read
// here.
GUEST_DATA(guest::kSection1, 0x801098BC, kPopupTextClipWidths, guest::addr_t)
constexpr int32_t kNumberedRowMessage = 0x1D00CD;
constexpr int8_t kPaletteType1 = 10, kPaletteDisabled = 11, kPaletteHighlighted = 0x22, kPaletteMarked = 11,
                 kPaletteUnmarked = 10;

// State 0 is left out because set_up has not yet created the HUD elements that the draw needs. 32
// is left out because the notice then stands in place of the list. The scroll does not ease in an
// omitted state either, since the draw returns before ease_scroll.
constexpr int32_t kDrawnStates[] = {-8, -7, -6, -2, -1, 1, 10, 20, 30, 31, 100, 101, 102, 103, 104, 105};

bool list_drawn(int32_t state) {
  for (const int32_t s : kDrawnStates) {
    if (s == state)
      return true;
  }
  return false;
}

void scissor(guest::Rdram rdram, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  // The scissor command takes 12-bit coordinates in quarter pixels, so 112 becomes 448. A
  // coordinate must lie in 0 to 1023, as the mask wraps anything outside that range.
  const auto q = [](int32_t v) { return static_cast<uint16_t>(static_cast<uint32_t>(v * 4) & 0xFFF); };
  gfx_append(rdram, gbi::set_scissor({0, q(left), q(top), q(right), q(bottom)}));
}

// The easing of the list toward its page; the first row under the top edge.
int32_t ease_scroll(guest::Rdram rdram) {
  // The scroll is a negative offset added to each row's y: top row 3 gives a target of -39.
  const int32_t target = -kPopupRowPitch * data::popup_top_row(rdram);
  const int32_t d = target - data::popup_scroll_y(rdram);
  // Each call covers half the distance, or two thirds when 130 or more remains downward. From 0
  // toward -39 the scroll goes -19, -29, -34, -36, -37, -38, then -39.
  const int32_t step = d < 130 ? static_cast<int32_t>(static_cast<double>(d) * 0.5) : (d * 100) / 150;
  // A distance of 1 halves and truncates to 0, so without this snap the list would stop one pixel
  // short.
  if (step == 0)
    data::popup_scroll_y(rdram) = static_cast<int16_t>(target);
  else
    data::popup_scroll_y(rdram) = static_cast<int16_t>(data::popup_scroll_y(rdram) + step);
  // This is the row now under the edge while the list is still moving, not popup_top_row: a scroll
  // of -19 gives row 1 even if the page is to start at row 3.
  return -data::popup_scroll_y(rdram) / kPopupRowPitch;
}

// The caller adds a further 35 for both arrows, so type 3 puts them at X + 65.
int32_t arrow_column(int32_t type) {
  switch (type) {
    case 1:
    case 2:
    case 4:
      return 35;
    case 3:
    case 13:
      return 30;
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
      return 31;
    case 10:
      return 29;
    case 11:
      return 21;
    default:
      return 37;
  }
}

void draw_element(guest::Rdram rdram, int32_t id, int32_t x, int32_t y) {
  call::hud_element_set_screen_pos(rdram, id, x, y);
  call::hud_element_set_opacity(rdram, id, data::popup_opacity(rdram));
  call::hud_element_draw_keep_scissor(rdram, id);
}

// The palette is settled in steps, and a later one wins: the type's base, then the disabled
// colour, then the type's own rule. For types 10 and 11 the entry's value therefore decides the
// colour even when the entry is disabled.
void draw_name(guest::Rdram rdram, PopupMenuRecord menu, int32_t i, int32_t type, int32_t x, int32_t y) {
  const int32_t opacity = data::popup_opacity(rdram);
  int32_t palette = type == 1 ? kPaletteType1 : data::popup_text_palette(rdram).get();
  if (menu.enabled(i) == 0)
    palette = kPaletteDisabled;
  switch (type) {
    case 8:
      // The enabled field is more than a yes or no here: 0 is disabled, and 2 selects the
      // highlighted palette.
      if (menu.enabled(i) == 2)
        palette = kPaletteHighlighted;
      break;
    case 10:
      palette = menu.entry_values(i) != 0 ? kPaletteMarked : kPaletteUnmarked;
      // Entry numbers are stored from 0 and shown from 1. The number must be in message variable 0
      // before the message is drawn.
      call::msg_var_store_number(rdram, menu.entry_numbers(i) + 1, 0);
      call::msg_draw_immediate(rdram, kNumberedRowMessage, x + 40, y, opacity, palette, 1);
      return;
    case 11:
      palette = menu.entry_values(i) != 0 ? kPaletteMarked : kPaletteUnmarked;
      break;
    default:
      break;
  }
  call::msg_draw_immediate(rdram, menu.name_msgs(i), x + 32, y, opacity, palette, 1);
  if (type == 3 || type == 5)
    call::msg_draw_number_text(rdram, menu.entry_values(i), x + 32 + (type == 3 ? 115 : 121), y, 1, palette, opacity,
                               3);
  if (popup_has_pips(type)) {
    const guest::addr_t scripts = menu.enabled(i) == 0 ? data::kPopupPipScriptsDisabled : data::kPopupPipScripts;
    const int32_t pip = data::popup_hud_pip(rdram);
    // One element serves both pips, so its script and position are set again before each draw. A
    // value of 1 draws the first pip only, and values above 2 still draw two. For type 1 they
    // stand at x + 117 and x + 130.
    for (int32_t k = 0; k < 2; ++k) {
      call::hud_element_change_script(rdram, pip, guest::load<uint32_t>(rdram, scripts + 4 * static_cast<uint32_t>(k)));
      call::hud_element_set_screen_pos(rdram, pip, x + 32 + (type == 1 ? 85 : 91) + 13 * k, y + 10);
      if (k < menu.entry_values(i))
        call::hud_element_draw_batched(rdram, pip);
    }
  }
}

}  // namespace

void popup_draw_menu_content(guest::Rdram rdram, uint32_t, int32_t x, int32_t y, int32_t, int32_t, int32_t, int32_t) {
  if (!list_drawn(data::popup_state(rdram)))
    return;
  const PopupMenuRecord menu = current_popup_menu(rdram);
  const int32_t type = menu.menu_type();
  // The per-entry arrays hold kEntries items, so a larger count must not drive the loops below.
  const int32_t count = menu.entry_count() > PopupMenuRecord::kEntries ? PopupMenuRecord::kEntries : menu.entry_count();
  const int32_t X = x + 2, Y = y + 15;
  // Easing changes popup_scroll_y, so it must come before the scroll is read; otherwise the rows
  // picked and their positions would belong to different frames.
  const int32_t first = ease_scroll(rdram);
  const int32_t rows = data::popup_visible_rows(rdram), scroll = data::popup_scroll_y(rdram);
  const bool type2 = type == 2;
  if (popup_has_windows(type))
    scissor(rdram, X, Y, X + (type2 ? 160 : popup_has_pips(type) ? 90 : 112), Y + 4 + kPopupRowPitch * rows);

  // The mark's y includes the scroll, so it moves with the rows. It is drawn only when the list is
  // longer than one page.
  const int32_t mark = data::popup_hud_list_mark(rdram);
  call::hud_element_set_screen_pos(rdram, mark, X + 73, Y + scroll + (type2 ? 18 : 5));
  call::hud_element_set_opacity(rdram, mark, data::popup_opacity(rdram));
  if (menu.entry_count() > data::popup_max_rows(rdram))
    call::hud_element_draw_keep_scissor(rdram, mark);

  if (popup_has_windows(type)) {
    const int32_t clip = guest::load<int16_t>(rdram, data::kPopupTextClipWidths + 2 * static_cast<guest::addr_t>(type));
    // Type 2 places its first name at Y rather than Y + 2, so near the top of the list its clip
    // starts at Y to avoid cutting that row.
    if (type2 && data::popup_top_row(rdram) < 2)
      scissor(rdram, X, Y, X + clip, Y + 3 + kPopupRowPitch * rows);
    else
      scissor(rdram, X, Y + 2, X + clip, Y + 2 + kPopupRowPitch * rows);
  }
  // Type 2 leaves a gap of 2 pixels after its first row: rows 0, 1 and 2 stand at base, base + 15
  // and base + 28.
  const auto row_y = [&](int32_t base, int32_t i) { return base + kPopupRowPitch * i + (type2 && i > 0 ? 2 : 0); };
  // One extra row is let through at each end, so a row that is partly scrolled in is drawn and the
  // clip trims it. With top 3 and 6 visible, rows 2 to 9 pass.
  const auto in_page = [](int32_t i, int32_t top, int32_t visible) { return i >= top - 1 && i <= top + visible; };
  for (int32_t i = 0; i < count; ++i) {
    if (in_page(i, first, rows))
      draw_name(rdram, menu, i, type, X, row_y(Y + scroll + (type2 ? 0 : 2), i));
  }
  // A single icon element is moved from row to row, so script, position, opacity and zoom are set
  // before each draw.
  const int32_t icon = data::popup_hud_entry_icon(rdram);
  for (int32_t i = 0; i < count; ++i) {
    if (!in_page(i, first, rows))
      continue;
    call::hud_element_change_script(rdram, icon, menu.icon_scripts(i));
    call::hud_element_set_screen_pos(rdram, icon, X + 24, row_y(Y + scroll + (type2 ? 6 : 8), i));
    call::hud_element_set_opacity(rdram, icon, data::popup_opacity(rdram));
    call::hud_element_set_zoom(rdram, icon, 0.45f);
    call::hud_element_draw_keep_scissor(rdram, icon);
  }
  // The cursor is placed from the page's top row, not from the eased scroll, so it stands at its
  // final place while the names are still sliding.
  const int32_t cursor = data::popup_cursor(rdram);
  draw_element(rdram, data::popup_hud_cursor(rdram), X + 8,
               Y + 9 + kPopupRowPitch * (cursor - data::popup_top_row(rdram)) - (type2 && cursor == 0 ? 2 : 0));

  // The arrows lie above and below the rows, so the text clip would cut them; this one reaches 6
  // pixels above Y and 10 below the last row.
  scissor(rdram, X, Y - 6, X + (popup_has_pips(type) ? 100 : 112), Y + 10 + kPopupRowPitch * rows);
  const int32_t column = arrow_column(type);
  if (data::popup_top_row(rdram) > 0)
    draw_element(rdram, data::popup_hud_arrow_up(rdram), X + column + 35, Y - 1);
  if (data::popup_end_row(rdram) < menu.entry_count())
    draw_element(rdram, data::popup_hud_arrow_down(rdram), X + column + 35,
                 Y + kPopupRowPitch * data::popup_max_rows(rdram) + 5);
}
GUEST_FUNCTION(guest::kSection1, 0x800F3680, popup_draw_menu_content)

}  // namespace game
