// The moves submenu's window callbacks: the scrolling list with names, costs, icons,
// cursor and arrows under its own scissor, the header, the title icon, the description
// and the disabled entry's message.

#include "battle_core/battle_menu_states.h"
#include "battle_menus/moves_submenu.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/player_data.h"
#include "data/battle_menus.h"
#include "game_data/display_list.h"
#include "gbi/commands.h"
#include "guest/call.h"
#include "guest/data.h"
#include "moves_submenu_parts.h"

namespace game {

namespace moves_draw {

using namespace moves_parts;

constexpr int32_t kRowHeight = 13;
constexpr int32_t kDisabledPalette = 11;
constexpr guest::addr_t kDisabledCost[2] = {0x801076BC, 0x8010776C};            // standard, special
GUEST_DATA(kBattleMenuSection, 0x802AB344, kMessageTextOffsets, guest::addr_t)  // halfwords by line count - 1

bool list_shown(int8_t state) {
  switch (state) {
    case kMovesChosen:
    case kMovesInput:
    case kMovesConceal:
    case kMovesReshow:
    case kMovesDim:
    case kMovesRefused:
    case kMovesMessageOpen:
      return true;
    default:
      return false;
  }
}

uint16_t quarter_pixels(int32_t v) {
  return static_cast<uint16_t>(static_cast<int32_t>(static_cast<float>(v) * 4.0f) & 0xFFF);
}

int32_t cost_palette(int32_t kind) { return kind == 0 ? 10 : kind == 1 ? 55 : 56; }

void place_and_draw(guest::Rdram rdram, int32_t id, int32_t x, int32_t y, int32_t opacity, bool keep_scissor) {
  call::hud_element_set_screen_pos(rdram, id, x, y);
  call::hud_element_set_opacity(rdram, id, opacity);
  if (keep_scissor)
    call::hud_element_draw_keep_scissor(rdram, id);
  else
    call::hud_element_draw(rdram, id);
}

}  // namespace moves_draw

void btl_menu_moves_draw_content(guest::Rdram rdram, guest::addr_t, int32_t x, int32_t y) {
  using namespace moves_draw;
  const int8_t state = data::moves_menu_state(rdram);
  if (!list_shown(state))
    return;
  const int32_t first = data::moves_menu_first_row(rdram), visible = data::moves_menu_visible_rows(rdram);
  const int32_t count = data::moves_menu_count(rdram), row = data::moves_menu_row(rdram);
  const int32_t opacity = data::moves_menu_opacity(rdram);
  const bool special = !standard(rdram);

  const int32_t target = -kRowHeight * first;
  const int32_t step = static_cast<int32_t>(static_cast<double>(target - data::moves_menu_list_offset(rdram)) * 0.5);
  data::moves_menu_list_offset(rdram) =
      static_cast<int16_t>(step == 0 ? target : data::moves_menu_list_offset(rdram) + step);
  const int32_t offset = data::moves_menu_list_offset(rdram);

  gfx_append(rdram, gbi::set_scissor({0, quarter_pixels(x + 2), quarter_pixels(y + 18), quarter_pixels(x + 153),
                                      quarter_pixels(y + 18 + kRowHeight * visible + 1)}));

  const auto drawn = [&](int32_t r) { return r >= first - 1 && r <= first + visible; };
  int32_t row_y = y + offset + 19;
  for (int32_t r = 0; r < count; ++r, row_y += kRowHeight) {
    if (!drawn(r))
      continue;
    const int32_t e = data::moves_menu_order(rdram, r);
    const bool enabled = data::moves_entry_enabled(rdram, e) >= 1;
    const int32_t palette = enabled ? static_cast<int32_t>(data::moves_menu_text_palette(rdram)) : kDisabledPalette;
    if (data::moves_entry_name_msg(rdram, e) >= 0)
      call::msg_draw_immediate(rdram, data::moves_entry_name_msg(rdram, e), x + 31, row_y, opacity, palette, 1);
    const int32_t cost = data::moves_entry_cost(rdram, e), discount = data::moves_entry_cost_discount(rdram, e);
    const int32_t shown = cost != 0 ? std::max(cost - discount, 1) : -discount;
    if (r == row) {
      if (shown != 0 && enabled) {
        if (special)
          call::status_bar_blink_gauge_start_count(rdram, cost);
        else
          call::status_bar_blink_a_start(rdram);
      } else {
        stop_blink(rdram);
      }
    }
    const int32_t number_palette = enabled ? cost_palette(data::moves_row_cost_kind(rdram, r)) : kDisabledPalette;
    if (cost != 0) {
      call::msg_draw_number_text(rdram, shown, x + (special ? 124 : 139), row_y, 1, number_palette, opacity, 3);
      const int32_t icon = data::moves_menu_cost_huds(rdram, r);
      if (!enabled)
        call::hud_element_change_script(rdram, icon, kDisabledCost[special ? 1 : 0]);
      place_and_draw(rdram, icon, x + (special ? 133 : 147), row_y + 7, opacity, true);
    }
  }
  int32_t icon_y = y + offset + 24;
  for (int32_t r = 0; r < count; ++r, icon_y += kRowHeight)
    if (drawn(r))
      place_and_draw(rdram, data::moves_menu_icon_huds(rdram, r), x + 24, icon_y, opacity, true);

  data::moves_menu_cursor_offset(rdram) = static_cast<int16_t>(kRowHeight * (row - first));
  place_and_draw(rdram, data::moves_menu_cursor_hud(rdram), x + 10, y + 26 + data::moves_menu_cursor_offset(rdram),
                 opacity, true);
  if (first > 0)
    place_and_draw(rdram, data::moves_menu_up_arrow_hud(rdram), x + 72, y + 15, opacity, false);
  if (data::moves_menu_end_row(rdram) < count)
    place_and_draw(rdram, data::moves_menu_down_arrow_hud(rdram), x + 72, y + 100, opacity, false);
  if (state == kMovesChosen)
    stop_blink(rdram);
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A3C98, btl_menu_moves_draw_content)

void btl_menu_moves_draw_header(guest::Rdram rdram, guest::addr_t, int32_t x, int32_t y) {
  const bool special = !moves_parts::standard(rdram);
  call::msg_draw_immediate(rdram, special ? 0x1D003A : 0x1D0045, x + (special ? 6 : 16), y + 2,
                           data::moves_menu_opacity(rdram), special ? 49 : 48, 1);
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A43DC, btl_menu_moves_draw_header)

void btl_menu_moves_draw_title(guest::Rdram rdram, guest::addr_t, int32_t x, int32_t y) {
  moves_draw::place_and_draw(rdram, data::moves_menu_title_hud(rdram), x + 16, y + 15, data::moves_menu_opacity(rdram),
                             false);
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A4448, btl_menu_moves_draw_title)

void btl_menu_moves_show_desc(guest::Rdram rdram, guest::addr_t, int32_t x, int32_t y) {
  switch (data::moves_menu_state(rdram)) {
    case kMovesChosen:
    case kMovesInput:
    case kMovesConceal:
    case kMovesReshow:
    case kMovesDim:
      break;
    default:
      return;
  }
  if (data::moves_menu_desc_shown(rdram) == 0)
    return;
  const int32_t entry = data::moves_menu_order(rdram, data::moves_menu_row(rdram));
  call::msg_draw_immediate(rdram, data::moves_entry_desc_msg(rdram, entry), x + 8, y, data::moves_menu_opacity(rdram),
                           data::moves_menu_text_palette(rdram), 0);
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A4494, btl_menu_moves_show_desc)

void btl_menu_moves_draw_error(guest::Rdram rdram, guest::addr_t, int32_t x, int32_t y) {
  const int32_t message = moves_parts::refusal_message(rdram);
  const int32_t lines = call::msg_count_lines(rdram, message);
  const int16_t offset =
      guest::load<int16_t>(rdram, data::kMessageTextOffsets + 2 * static_cast<guest::addr_t>(lines - 1));
  call::msg_draw_immediate(rdram, message, x + 11, y + 6 + offset, 255, 15, 0);
}
GUEST_FUNCTION(kBattleMenuSection, 0x802A4534, btl_menu_moves_draw_error)

}  // namespace game
