// The badge page's window: the list box and header, the badges in three passes (names and
// costs with the equipped highlight, icons, cost pips) inside the list's clip, the
// section arrows, the badge-point summary whose pips blink for what the cursor's badge
// would take, the kind boxes, the cursor and the refusal popup.

#include <algorithm>
#include <vector>

#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/pause_file_menus.h"
#include "data/pause_file_menus.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/item_table.h"
#include "game_data/move_table.h"
#include "gbi/commands.h"
#include "hud_sprites/box_render.h"
#include "pause_list.h"

namespace game {

namespace pause_badges_drawing {

// Draws the badge page in two clipped stages. pause_badges_draw_contents has list_entries flatten
// the sections into Entry records, and three passes then walk the same records for names, icons
// and pips, so position, visibility and affordability are settled once per draw. After the clip
// widens to the whole window, the arrows, points summary, kind boxes, cursor and popup follow. The
// Listing also carries the cost of the cursor's badge over to the summary, which blinks that many
// pips. Page state comes from data::, and draw_icons writes the help icon back there.
constexpr int32_t kPaletteNormal = 10, kPaletteTooExpensive = 11;
constexpr int32_t kTextNoBadge = 69, kTextPoints = 70, kTextOwned = 71, kTextEquipped1 = 72, kTextEquipped2 = 73,
                  kTextTooFewPoints = 74, kTextNoSlot = 75;
constexpr int32_t kPointsLabel = 7;
constexpr int32_t kPipSteady = 0, kPipAvailable = 1, kPipEquipped = 2;
constexpr uint32_t kPipGrey = 0xE3E3E3FF, kPipGreen = 0x00FF64FF, kPipAvailableColour = 0x00FF6480;
constexpr uint32_t kPipBlendMode = 0x00504340;

void hud_at(guest::Rdram rdram, int32_t id, int32_t x, int32_t y) {
  call::hud_element_set_screen_pos(rdram, id, x, y);
  call::hud_element_draw_keep_scissor(rdram, id);
}
// draw_cost_pips runs this again for each badge, since the badge before it may have left the blend
// render mode set.
void pip_setup(guest::Rdram rdram) {
  gfx_append(rdram, gbi::call_list(data::kBadgePipList));
  gfx_append(rdram, gbi::set_texture_filter(gbi::TextureFilter::Bilinear));
}
void prim(guest::Rdram rdram, uint32_t rgba) { gfx_append(rdram, gbi::set_prim_color(rgba)); }
// Scans the equipped slots for the id. list_entries tests for the placeholder first, so
// kListNoEntry is not looked up here.
bool equipped(guest::Rdram rdram, int16_t id) {
  const PlayerStatsRecord stats = player_stats(rdram);
  for (int32_t i = 0; i < kEquippedBadgeSlots; ++i)
    if (stats.equipped_badges(i) == id)
      return true;
  return false;
}
// The cost is stored with the move, so the lookup goes from the item to its move id and then to
// the move table. The id has to be a real item, not a list placeholder.
int32_t cost_of(guest::Rdram rdram, int16_t id) {
  return move_table(rdram, item_record(rdram, id).move_id()).bp_cost();
}

// One entry of the list as the three passes see it.
struct Entry {
  int16_t id;
  int32_t column_x, screen_y;  // relative to the list origin
  // too_expensive is set for equipped badges as well, so the passes check is_equipped before using
  // it. cursor stays false for all entries while the list lacks the focus.
  bool none, is_equipped, cursor, too_expensive, visible;
  // Stays 0 for the "no badge" placeholder.
  int32_t cost;
};

// The list's entries with what the cursor's badge would take.
struct Listing {
  std::vector<Entry> entries;
  // Left at 0 when the list has no focus or the cursor is on the placeholder.
  int32_t cursor_cost = 0;
  // True when the cursor's badge is not yet equipped and its cost fits the points left.
  bool can_afford = false;
};

// Builds the records for all sections, including rows scrolled out of view, which are marked
// instead of dropped. available is the maximum less the cost of what is equipped.
Listing list_entries(guest::Rdram rdram, int32_t available, bool in_list) {
  const ListSection group = pause_badge_sections(rdram, data::pause_badge_section(rdram));
  // The cursor index is split with the columns of its own section, giving a row counted over the
  // whole list that can be compared with first_row plus a local row below.
  const int32_t cursor_row = pause_list::row_of(data::pause_badge_cursor(rdram), group.columns());
  const int32_t cursor_col = pause_list::col_of(data::pause_badge_cursor(rdram), group.columns());
  Listing listing;
  // The first section that is not valid ends the list, even if kListSections is not reached.
  for (int32_t g = 0; g < kListSections && pause_badge_sections(rdram, g).valid() != 0; ++g) {
    const ListSection s = pause_badge_sections(rdram, g);
    for (int32_t e = 0; e < s.entry_count(); ++e) {
      const int16_t id = data::pause_badge_list(rdram, s.first_index() + e);
      // A filler is left out of the records but still uses up its index e, so the entries after it
      // keep their places in the grid.
      if (id == kListFiller)
        continue;
      Entry n{};
      n.id = id;
      n.column_x = call::pause_badges_get_pos_x(rdram, g, e);
      const int32_t row_y = call::pause_badges_entry_y(rdram, g, e);
      // Scrolling moves the rows up: a row at 48 with the scroll at 32 lands at 16, and a row at
      // 16 lands at -16.
      n.screen_y = row_y - data::pause_badge_scroll_pos(rdram);
      n.visible = call::pause_badges_is_row_visible(rdram, row_y) != 0;
      n.none = id == kListNoEntry;
      n.is_equipped = !n.none && equipped(rdram, id);
      n.cursor = in_list && pause_list::col_of(e, s.columns()) == cursor_col &&
                 s.first_row() + pause_list::row_of(e, s.columns()) == cursor_row;
      if (!n.none) {
        n.cost = cost_of(rdram, id);
        // A cost equal to the points left is affordable: with 3 left, a badge of 3 passes and one
        // of 4 does not.
        n.too_expensive = available < n.cost;
        if (n.cursor) {
          listing.cursor_cost = n.cost;
          listing.can_afford = !n.is_equipped && available >= n.cost;
        }
      }
      listing.entries.push_back(n);
    }
  }
  return listing;
}

// Names, costs and the equipped highlight.
void draw_names(guest::Rdram rdram, const std::vector<Entry>& entries, int32_t x, int32_t y) {
  for (const Entry& n : entries) {
    const int32_t d = n.cursor ? -1 : 0;
    // An equipped badge keeps the normal palette because its cost is already taken out of
    // available, so comparing the two says nothing about it.
    const int32_t palette = !n.none && !n.is_equipped && n.too_expensive ? kPaletteTooExpensive : kPaletteNormal;
    const int32_t style = n.cursor ? 9 : 1;
    // This comes before the visibility test, so the highlight of a row outside the view is issued
    // too and the list's clip has to cut it off.
    if (n.is_equipped)
      pause_list::box(rdram, data::kBadgeEquippedBox, x + 119 + n.column_x - 20, y + 17 + n.screen_y, 200, 13, 0);
    if (!n.visible)
      continue;
    if (n.none) {
      pause_list::menu_text(rdram, kTextNoBadge, x + 119 + n.column_x + d, y + 17 + n.screen_y + d, 255, palette,
                            style);
      continue;
    }
    const int32_t name = item_record(rdram, n.id).name_msg();
    // An item without a name message still gets its cost drawn.
    if (name > 0)
      call::msg_draw_immediate(rdram, name, x + 119 + n.column_x + d, y + 17 + n.screen_y + d, 255, palette, style);
    call::msg_draw_number_text(rdram, n.cost, x + n.column_x + 235, y + 17 + n.screen_y, 1, palette, 255, 3);
  }
}

// Icons, from the pool in drawing order.
void draw_icons(guest::Rdram rdram, const std::vector<Entry>& entries, int32_t x, int32_t y) {
  int32_t drawn = 0;
  for (const Entry& n : entries) {
    if (!n.visible)
      continue;
    int32_t element = data::pause_badge_hud_ids(rdram, drawn);
    // Takes off the flag that the cursor's entry adds below, as this element may have been under
    // the cursor in the last draw.
    call::hud_element_remove_flags(rdram, element, 0x20000000);
    call::hud_element_add_flags(rdram, element, 0x8000);
    // The placeholder has its own element, but it still advances drawn, so it uses up a place in
    // the pool.
    if (n.none) {
      element = data::pause_badge_hud_ids(rdram, kBadgeHudNone);
    } else {
      const ItemIconRecord icon = item_icon(rdram, item_record(rdram, n.id).icon());
      if (n.cursor) {
        call::hud_element_add_flags(rdram, element, 0x20000000);
        // The input code sets the help message but leaves a badge's icon to this line. The normal
        // script is stored even when the list shows the greyed one.
        data::pause_help_icon(rdram) = icon.script();
      }
      call::hud_element_change_script(rdram, element,
                                      !n.is_equipped && n.too_expensive ? icon.greyed_script() : icon.script());
      call::hud_element_set_zoom(rdram, element, pause_list::kIconZoom);
    }
    const int32_t d = n.cursor ? -1 : 0;
    call::hud_element_set_screen_pos(rdram, element, x + n.column_x + 107 + d, y + 23 + n.screen_y + d);
    if (drawn == 0)
      call::hud_element_draw_keep_scissor(rdram, element);
    else
      call::hud_element_draw_batched(rdram, element);
    ++drawn;
  }
}

// Cost pips: rows of five, three rows from 11.
void draw_cost_pips(guest::Rdram rdram, const std::vector<Entry>& entries, int32_t available, int32_t x, int32_t y) {
  for (const Entry& n : entries) {
    if (!n.visible || n.none)
      continue;
    // With the row offset below, a cost of 3 gives one row at 4, a cost of 7 gives rows at 1 and
    // 7, and a cost of 12 gives rows at -2, 4 and 10.
    const int32_t base_y = n.cost >= 11 ? 1 : 4;
    const auto pip = [&](int32_t variant, int32_t i) {
      call::pause_badges_draw_bp_pip(rdram, variant, x + n.column_x + 235 + 6 * (i % 5) + 1,
                                     y + 17 + n.screen_y + base_y + (n.cost >= 5 ? 6 * (i / 5) - 3 : 0));
    };
    pip_setup(rdram);
    if (n.is_equipped) {
      prim(rdram, kPipGreen);
      for (int32_t i = 0; i < n.cost; ++i)
        pip(kPipEquipped, i);
      gfx_append(rdram, gbi::pipe_sync());
    } else {
      for (int32_t i = 0; i < n.cost; ++i) {
        prim(rdram, kPipGrey);
        pip(kPipSteady, i);
      }
      // The RDP must finish the grey pips before the render mode changes under them.
      gfx_append(rdram, gbi::pipe_sync());
      gfx_append(rdram, gbi::set_render_mode(kPipBlendMode));
      prim(rdram, kPipAvailableColour);
      // Tints as many of the grey pips as the points left can pay for: a cost of 5 with 3 points
      // left shows five grey pips, the first three tinted green.
      for (int32_t i = 0; i < std::min(n.cost, available); ++i)
        pip(kPipAvailable, i);
    }
  }
}

// The arrows to the sections above and below the cursor's, while the list has the focus.
void draw_section_arrows(guest::Rdram rdram, int32_t x, int32_t y) {
  const int32_t group_index = data::pause_badge_section(rdram);
  if (group_index > 0)
    hud_at(rdram, data::pause_badge_hud_ids(rdram, kBadgeHudUp), x + 278, y + 14);
  // The bound is tested first so that no section past the table is read.
  if (group_index + 1 < kListSections && pause_badge_sections(rdram, group_index + 1).valid() != 0)
    hud_at(rdram, data::pause_badge_hud_ids(rdram, kBadgeHudDown), x + 278, y + 146);
}

// The points summary: the maximum, what is left, and a pip for each point, those the
// cursor's badge would take blinking.
void draw_points_summary(guest::Rdram rdram, const Listing& listing, int32_t x, int32_t y) {
  const int32_t max_bp = player_stats(rdram).max_bp();
  hud_at(rdram, data::pause_badge_hud_ids(rdram, kBadgeHudPoints), x + 43, y + 81);
  pause_list::menu_text(rdram, kTextPoints, x + 16, y + 74, 255, kPaletteNormal, 1);
  call::msg_draw_number_text(rdram, max_bp, x + 69, y + 74, 1, kPaletteNormal, 255, 3);
  const int32_t available = max_bp - call::pause_get_equipped_bp_cost(rdram);
  // The label sits below the pip rows, which hold ten pips at 8 pixels a row. A maximum of 10
  // gives 9 / 10 = 0 and y + 100, while 11 gives one more row and y + 108.
  const int32_t sum_y = y + 100 + 8 * ((max_bp - 1) / 10);
  call::pause_draw_menu_label(rdram, kPointsLabel, x + 12, sum_y);
  call::msg_draw_number_text(rdram, available, available < 10 ? x + 69 : x + 73, sum_y, 1, kPaletteNormal, 255, 3);
  const auto summary_pip = [&](int32_t variant, int32_t i) {
    call::pause_badges_draw_bp_pip(rdram, variant, x + 11 + 6 * (i % 10), y + 92 + 8 * (i / 10));
  };
  pip_setup(rdram);
  // Grey pips are laid down for the whole maximum, then green ones cover the points left, so those
  // still grey are the points in use.
  for (int32_t i = 0; i < max_bp; ++i) {
    prim(rdram, kPipGrey);
    summary_pip(kPipSteady, i);
  }
  gfx_append(rdram, gbi::pipe_sync());
  prim(rdram, kPipGreen);
  if (!listing.can_afford) {
    for (int32_t i = 0; i < available; ++i)
      summary_pip(kPipEquipped, i);
  } else {
    // The blinking pips are the last of those left: with 8 left and a cost of 3, pips 0 to 4 stay
    // steady and 5 to 7 blink. can_afford guarantees that this difference is not negative.
    for (int32_t i = 0; i < available - listing.cursor_cost; ++i)
      summary_pip(kPipEquipped, i);
    gfx_append(rdram, gbi::pipe_sync());
    gfx_append(rdram, gbi::set_render_mode(kPipBlendMode));
    // At 15 degrees a step, the blink repeats every 24 steps.
    const float wave = call::sine_degrees(rdram, static_cast<float>(15 * game_status(rdram).step_counter()));
    // The alpha swings between 127 and 255 * (0.5 + 2 * pulse). The pulse must not exceed 0.25, or
    // the peak passes 255 and wraps in the mask below.
    const auto alpha = static_cast<int32_t>(255.0 * (0.5 + data::pause_badge_pip_pulse(rdram) * (1.0 + wave)));
    prim(rdram, 0x00FF6400 | (static_cast<uint32_t>(alpha) & 0xFF));
    for (int32_t i = available - listing.cursor_cost; i < available; ++i)
      summary_pip(kPipEquipped, i);
  }
  gfx_append(rdram, gbi::pipe_sync());
}

// The two kind boxes, the chosen one in front.
void draw_kind_boxes(guest::Rdram rdram, int32_t x, int32_t y) {
  const bool equipped_kind = data::pause_badge_kind(rdram) == 1;
  pause_list::box(rdram, data::kBadgeKindBox, equipped_kind ? x : x + 9, y + 7, 91, 34, equipped_kind ? 128 : 0);
  pause_list::box(rdram, data::kBadgeKindBox, equipped_kind ? x + 9 : x, y + 37, 91, 34, equipped_kind ? 0 : 128);
  pause_list::menu_text(rdram, kTextOwned, equipped_kind ? x + 10 : x + 19, y + 17, equipped_kind ? 191 : 255, 0, 1);
  pause_list::menu_text(rdram, kTextEquipped1, equipped_kind ? x + 21 : x + 12, y + 42, equipped_kind ? 255 : 191, 0,
                        1);
  pause_list::menu_text(rdram, kTextEquipped2, equipped_kind ? x + 35 : x + 26, y + 52, equipped_kind ? 255 : 191, 0,
                        1);
}

// The cursor on the chosen kind or on the list's entry; while the list scrolls it jumps.
void place_cursor(guest::Rdram rdram, int32_t x, int32_t y) {
  if (data::pause_badge_focus(rdram) == 0) {
    call::pause_set_cursor_pos(rdram, kPauseBadgeWindow, x + 10, y + 26 + 32 * data::pause_badge_kind(rdram));
    return;
  }
  const int32_t group_index = data::pause_badge_section(rdram);
  const ListSection group = pause_badge_sections(rdram, group_index);
  // Turns the list-wide cursor index into one within the section, as the position calls expect:
  // with 2 columns and a first row of 3, cursor 7 becomes 1.
  const int32_t relative = data::pause_badge_cursor(rdram) - group.first_row() * group.columns();
  const int32_t column_x = call::pause_badges_get_pos_x(rdram, group_index, relative);
  // Holds the cursor within the list's height while its row is still scrolling into view.
  const int32_t cy =
      std::clamp(call::pause_badges_view_y(rdram, call::pause_badges_entry_y(rdram, group_index, relative)), 0, 112);
  // A gliding cursor covers half the remaining distance per update and would trail behind the
  // moving rows.
  if (data::pause_badge_scroll_pos(rdram) != data::pause_badge_scroll_target(rdram))
    call::pause_set_cursor_pos_immediate(rdram, kPauseBadgeWindow, x + column_x + 93, y + cy + 23);
  else
    call::pause_set_cursor_pos(rdram, kPauseBadgeWindow, x + column_x + 93, y + cy + 23);
}

// The refusal popup: too few points or no free slot.
void draw_popup(guest::Rdram rdram, int32_t x, int32_t y) {
  const int32_t popup = data::pause_badge_popup(rdram);
  if (popup == 0)
    return;
  // pause_cursor_update turns the cursor back on after each update, so this has to be repeated on
  // every draw while the popup is open.
  call::pause_set_cursor_visible(rdram, 0);
  // press_a stores 1 for too few points and 2 for no free slot. Any value other than 1 gets the
  // wider box and the slot text.
  pause_list::box(rdram, data::kBadgeKindBox, x + 67, y + 60, popup == 1 ? 137 : 173, 26, 0);
  pause_list::menu_text(rdram, popup == 1 ? kTextTooFewPoints : kTextNoSlot, popup == 1 ? x + 86 : x + 90, y + 66, 255,
                        0, 1);
}

}  // namespace pause_badges_drawing

// The order is also the layering: the popup comes last so that it covers the rest. If either clip
// is refused, drawing stops there, and the cursor is not placed in that draw.
void pause_badges_draw_contents(guest::Rdram rdram, MenuPageDesc, int32_t x, int32_t y, int32_t width, int32_t height,
                                int32_t, int32_t) {
  using namespace pause_badges_drawing;
  const bool has_input = data::pause_page_index(rdram) == kPauseBadgePage;
  // Without the focus no entry counts as the cursor's, which also turns off the section arrows and
  // the blinking in the summary.
  const bool in_list = has_input && data::pause_badge_focus(rdram) == 1;
  pause_list::box(rdram, data::kBadgeListBox, x + 84, y, width - 84, height, 0);
  hud_at(rdram, data::pause_badge_hud_ids(rdram, kBadgeHudHeader), x + 241, y + 11);
  if (!pause_list::set_clip(rdram, x + 1, y + 14, x + width - 1, y + height - 9))
    return;
  const int32_t available = player_stats(rdram).max_bp() - call::pause_get_equipped_bp_cost(rdram);
  const Listing listing = list_entries(rdram, available, in_list);
  draw_names(rdram, listing.entries, x, y);
  draw_icons(rdram, listing.entries, x, y);
  draw_cost_pips(rdram, listing.entries, available, x, y);
  gfx_append(rdram, gbi::pipe_sync());
  // The summary, kind boxes and popup reach outside the list's rows, so the clip widens to one
  // pixel inside the window before they are drawn.
  if (!pause_list::set_clip(rdram, x + 1, y + 1, x + width - 1, y + height - 1))
    return;
  if (in_list)
    draw_section_arrows(rdram, x, y);
  draw_points_summary(rdram, listing, x, y);
  draw_kind_boxes(rdram, x, y);
  if (has_input)
    place_cursor(rdram, x, y);
  draw_popup(rdram, x, y);
}
GUEST_FUNCTION(kPauseMenuSection, 0x80247508, pause_badges_draw_contents)

}  // namespace game
