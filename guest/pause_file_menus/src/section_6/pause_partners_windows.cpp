// The partner page's name window (the selected partner's name and rank), its move
// window (the partner's moves with their icons and FP costs), and its heading and icon
// windows.

#include <algorithm>

#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/pause_file_menus.h"
#include "data/player_movement.h"
#include "game_data/move_table.h"
#include "game_data/player_stats.h"
#include "messages_items/number_text.h"
#include "pause_file_menus/pause_partners.h"
#include "player_movement/menu_input.h"

namespace game {

namespace pause_partner_windows {

// Text, icon, cost and cursor in the move list all step by this pitch, so they stay in line from
// row to row.
constexpr int32_t kRowPitch = 13;
constexpr int32_t kMoveIcons = 4;  // HUD elements 4 to 7, one a row
// These are indices into the partner page's table of HUD elements, not element ids; hud_at or
// pause_partner_hud turns them into ids.
constexpr int32_t kHudFp = 0, kHudHeadingIcon = 1, kHudRank = 2, kHudRank2 = 3, kHudFirstMove = 4;

// The slot finds the partner's first move, the id finds the name and the level, and the rank
// decides the rank icons and the number of moves.
struct Selected {
  int32_t slot, id, rank;
};
// The lookup goes in three steps: the selected list index gives a slot, the slot gives a partner
// id, and the id gives the level in the player's data. Passing one of these where another is
// expected would pick the wrong partner.
Selected selected(guest::Rdram rdram) {
  const int32_t slot = data::pause_partner_slots(rdram, data::pause_partner_selected(rdram));
  const int32_t id = data::pause_partner_ids(rdram, slot);
  return {slot, id, player_stats(rdram).partner_level(id)};
}

// The position is set before every draw, so one element can be used at several places in the same
// frame, as the FP icon is in the move list.
void hud_at(guest::Rdram rdram, int32_t index, int32_t x, int32_t y) {
  const int32_t id = data::pause_partner_hud(rdram, index);
  call::hud_element_set_screen_pos(rdram, id, x, y);
  call::hud_element_draw_keep_scissor(rdram, id);
}

}  // namespace pause_partner_windows

void pause_partners_draw_title(guest::Rdram rdram, uint32_t, int32_t x, int32_t y, int32_t width, int32_t, int32_t,
                               int32_t) {
  using namespace pause_partner_windows;
  const Selected p = selected(rdram);
  // Entries in the partner text table are 16 bytes apart, and the name's message id is the first
  // word of an entry.
  const int32_t name =
      static_cast<int32_t>(guest::load<uint32_t>(rdram, data::kPartnerTexts + 16u * static_cast<uint32_t>(p.id)));
  int32_t w = call::msg_measure_width(rdram, name, 0);
  int32_t allowance = 0;
  // Name and rank icons are centred as one block, so their room is taken off before halving. In a
  // window 150 wide, a name of 60 starts at (150 - 60) / 2 = 45 without a rank, and at (150 - 64 -
  // 16) / 2 = 35 with rank 1.
  if (p.rank == 1 || p.rank == 2) {
    w += 4;
    allowance = p.rank == 1 ? 16 : 20;
  }
  call::msg_draw_immediate(rdram, name, x + ((width - w - allowance) >> 1), y + 1, 255, 0, 0);
  // The icons have fixed places and do not follow the end of the name. Rank 2 moves the first icon
  // 4 pixels left to make room for the second; any other rank shows none.
  if (p.rank == 1) {
    hud_at(rdram, kHudRank, x + 95, y + 10);
  } else if (p.rank == 2) {
    hud_at(rdram, kHudRank, x + 91, y + 10);
    hud_at(rdram, kHudRank2, x + 101, y + 10);
  }
}
GUEST_FUNCTION(kPauseMenuSection, 0x8024BBAC, pause_partners_draw_title)

void pause_partners_draw_movelist(guest::Rdram rdram, uint32_t, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                                  int32_t) {
  using namespace pause_partner_windows;
  const Selected p = selected(rdram);
  const int32_t first = data::pause_partner_first_move(rdram, p.slot);
  // The upper bound matters because each row takes its own icon element from 4 to 7; a fifth row
  // would read past them.
  const int32_t rows = std::clamp(pause_partner_move_count(p.rank), 0, kMoveIcons);
  for (int32_t i = 0; i < rows; ++i) {
    const MoveRecord move = move_table(rdram, pause_partner_move(first, i));
    // The first move is treated as free whatever its table entry says, so its row shows no cost.
    const int32_t cost = i == 0 ? 0 : move.fp_cost();
    const int32_t row_y = y + 22 + kRowPitch * i;
    // Text and icon have separate baselines: in row 2 the text is at y + 48 and the icon at y +
    // 54.
    call::msg_draw_immediate(rdram, static_cast<int32_t>(move.name_msg()), x + 21, row_y, 255, 10, 1);
    const int32_t icon = data::pause_partner_hud(rdram, kHudFirstMove + i);
    // The icon is shown at half size, which hud_at does not set, so this row makes the calls
    // itself.
    call::hud_element_set_zoom(rdram, icon, 0.5f);
    call::hud_element_set_screen_pos(rdram, icon, x + 12, y + 28 + kRowPitch * i);
    call::hud_element_draw_keep_scissor(rdram, icon);
    if (cost != 0) {
      call::msg_draw_number_text(rdram, cost, x + 125, row_y, 1, 10, 255, kNumberRightAligned | kNumberFixedAdvance);
      // The number ends at x + 125 and the FP icon follows at x + 134. The test is for above zero,
      // so a negative cost would show its number without the icon.
      if (cost > 0)
        hud_at(rdram, kHudFp, x + 134, y + 29 + kRowPitch * i);
    }
  }
  // The cursor uses the same y as the icon of its row. It is placed just while this page is open
  // and the move list has the focus, since the carousel places the same cursor when the focus is
  // there.
  if (data::pause_page_index(rdram) == kPausePartnerPage && data::pause_partner_focus(rdram) == kPausePartnerMoveList)
    call::pause_set_cursor_pos(rdram, kPausePartnerMoveWindow, x - 2,
                               y + 28 + kRowPitch * data::pause_partner_move_row(rdram));
}
GUEST_FUNCTION(kPauseMenuSection, 0x8024BD38, pause_partners_draw_movelist)

// The heading and the icon beside it: only their window descriptors name them.
void pause_partners_draw_heading(guest::Rdram rdram, uint32_t, int32_t x, int32_t y, int32_t, int32_t, int32_t,
                                 int32_t) {
  using namespace pause_partner_windows;
  call::msg_draw_immediate(rdram, static_cast<int32_t>(call::pause_get_menu_msg(rdram, kPauseTextPartnerHeading)),
                           x + 12, y + 1, 255, -1, 1);
}

void pause_partners_draw_icon(guest::Rdram rdram, uint32_t, int32_t x, int32_t y, int32_t, int32_t, int32_t, int32_t) {
  using namespace pause_partner_windows;
  // Element 1 of the table is the heading icon, with its place fixed relative to the window
  // corner.
  hud_at(rdram, kHudHeadingIcon, x + 17, y + 16);
}

}  // namespace game
