// The item page's window: the list box, the items' names and icons inside the list's
// clip, the section arrows, the two kind boxes and the cursor on the kind or the entry.

#include <algorithm>

#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/pause_file_menus.h"
#include "data/pause_file_menus.h"
#include "game_data/display_list.h"
#include "game_data/item_table.h"
#include "gbi/commands.h"
#include "hud_sprites/box_render.h"
#include "pause_file_menus/pause_items.h"
#include "pause_list.h"

namespace game {

namespace pause_items_drawing {

constexpr int32_t kTextNoItem = 78, kTextKeyItems = 79, kTextItems = 80;

// An entry's icon, from the pool in drawing order (the cursor's lit, and its script the
// help's), at the entry's place.
void draw_item_icon(guest::Rdram rdram, int16_t id, bool cursor, int32_t drawn, int32_t x, int32_t y) {
  // The element is chosen by how many icons were drawn before, not by entry. One element can
  // therefore serve different items from frame to frame, and its flags and script are set anew
  // each time.
  int32_t element = data::pause_item_hud_ids(rdram, drawn);
  // Cleared first because the element may have been the cursor's in an earlier frame.
  call::hud_element_remove_flags(rdram, element, 0x20000000);
  call::hud_element_add_flags(rdram, element, 0x8000);
  // The no-entry marker is no item id, so it takes an element of its own and skips the item table.
  if (id == kListNoEntry) {
    element = data::pause_item_hud_ids(rdram, kItemHudNone);
  } else {
    const uint32_t script = item_icon(rdram, item_record(rdram, id).icon()).script();
    call::hud_element_change_script(rdram, element, script);
    call::hud_element_set_zoom(rdram, element, pause_list::kIconZoom);
    if (cursor) {
      call::hud_element_add_flags(rdram, element, 0x20000000);
      // The help box shows the same icon as the cursor's entry, so this word follows whatever was
      // drawn under the cursor.
      data::pause_help_icon(rdram) = script;
    }
  }
  call::hud_element_set_screen_pos(rdram, element, x + 105, y + 23);
  // The first icon goes through the scissor-keeping draw and the later ones through the batched
  // one, so the count must start at 0 for every window drawn.
  if (drawn == 0)
    call::hud_element_draw_keep_scissor(rdram, element);
  else
    call::hud_element_draw_batched(rdram, element);
}

// The cursor on the chosen kind or on the list's entry; while the list scrolls it jumps.
void place_item_cursor(guest::Rdram rdram, int32_t x, int32_t y) {
  const int32_t section = data::pause_item_section(rdram), kind = data::pause_item_kind(rdram);
  const ListSection current = pause_item_sections(rdram, section);
  if (data::pause_item_focus(rdram) == 0) {
    // The kind boxes are 32 pixels apart, so the second kind puts the cursor at y + 58.
    call::pause_set_cursor_pos(rdram, kPauseItemWindow, x + 12, y + 26 + 32 * kind);
    return;
  }
  // The cursor counts through the whole list, while the position functions want an index within
  // the section. Cursor 10 in section 1, with first row 8 and one column, becomes 2.
  const int32_t relative = data::pause_item_cursor(rdram) - current.first_row() * current.columns();
  const int32_t offset = pause_identity(call::pause_items_get_pos_x(rdram, section, relative));
  // The limit 112 is the eighth row, 7 * 16, so the cursor stays within the list's height while
  // the scroll catches up. Entry 2 of section 1 is at 182; with the scroll at rest on 150 it lands
  // at 32.
  const int32_t v = std::clamp(
      call::pause_items_scroll_offset_y(rdram, call::pause_items_get_pos_y(rdram, section, relative)), 0, 112);
  if (data::pause_item_scroll_pos(rdram) != data::pause_item_scroll_target(rdram))
    call::pause_set_cursor_pos_immediate(rdram, kPauseItemWindow, x + 85 + offset, y + 23 + v);
  else
    call::pause_set_cursor_pos(rdram, kPauseItemWindow, x + 85 + offset, y + 23 + v);
}

}  // namespace pause_items_drawing

// Draws back to front: list box, names, icons, arrows, kind boxes, and finally the cursor's
// position if the page has the input.
void pause_items_draw(guest::Rdram rdram, MenuPageDesc, int32_t x, int32_t y, int32_t width, int32_t height, int32_t,
                      int32_t) {
  using namespace pause_items_drawing;
  const bool has_input = data::pause_page_index(rdram) == kPauseItemPage;
  const bool in_list = has_input && data::pause_item_focus(rdram) == 1;
  const ListSection current = pause_item_sections(rdram, data::pause_item_section(rdram));
  // Row and column are those of the whole list, as pause_items_get_row and pause_items_get_column
  // give them for each entry.
  const int32_t cursor_row = pause_list::row_of(data::pause_item_cursor(rdram), current.columns());
  const int32_t cursor_col = pause_list::col_of(data::pause_item_cursor(rdram), current.columns());

  // The 68 pixels on the left are kept free for the kind boxes.
  pause_list::box(rdram, data::kItemListBox, x + 68, y, width - 68, height, 0);
  // Seven pixels are taken off top and bottom, so rows scrolling out are cut off inside the box's
  // edge.
  pause_list::set_clip(rdram, x + 1, y + 7, x + width - 1, y + height - 7);
  int32_t drawn = 0;
  // The first pass draws the names and the second the icons, so the icon draws follow one another
  // with no text between them.
  for (int32_t pass = 0; pass < 2; ++pass) {
    // fill() puts the valid sections first, so the first invalid one ends the list.
    for (int32_t g = 0; g < kListSections && pause_item_sections(rdram, g).valid() != 0; ++g) {
      const ListSection s = pause_item_sections(rdram, g);
      for (int32_t e = 0; e < s.entry_count(); ++e) {
        const int16_t id = data::pause_item_list(rdram, s.first_index() + e);
        if (id == kListFiller)
          continue;
        const int32_t entry_y = call::pause_items_get_pos_y(rdram, g, e);
        // Skipping hidden entries before anything is counted also limits the pool: only visible
        // icons use up an element.
        if (!pause_items_visible(rdram, entry_y))
          continue;
        const int32_t offset = pause_identity(call::pause_items_get_pos_x(rdram, g, e));
        const bool cursor = in_list && call::pause_items_get_column(rdram, g, e) == cursor_col &&
                            call::pause_items_get_row(rdram, g, e) == cursor_row;
        // The cursor's entry is shifted one pixel up and left, its name and icon alike.
        const int32_t d = cursor ? -1 : 0;
        const int32_t v = call::pause_items_scroll_offset_y(rdram, entry_y);
        if (pass == 0) {
          const int32_t style = cursor ? 9 : 1;
          if (id == kListNoEntry) {
            pause_list::menu_text(rdram, kTextNoItem, x + 119 + offset + d, y + 17 + v + d, 255, 10, style);
          } else if (const int32_t name = item_record(rdram, id).name_msg(); name > 0) {
            // An item whose name message is 0 or less gets no text here, but its icon is still
            // drawn in the second pass.
            call::msg_draw_immediate(rdram, name, x + 119 + offset + d, y + 17 + v + d, 255, 10, style);
          }
          continue;
        }
        draw_item_icon(rdram, id, cursor, drawn, x + offset + d, y + v + d);
        ++drawn;
      }
    }
  }
  // The sync comes before the scissor changes, after the icons' drawing.
  gfx_append(rdram, gbi::pipe_sync());
  // Arrows and kind boxes keep the current scissor, so the list's tighter clip has to be widened
  // before they are drawn.
  pause_list::set_clip(rdram, x + 1, y + 1, x + width - 1, y + height - 1);

  const int32_t section = data::pause_item_section(rdram);
  if (in_list) {
    const auto arrow = [&](int32_t hud, int32_t ay) {
      const int32_t id = data::pause_item_hud_ids(rdram, hud);
      call::hud_element_set_screen_pos(rdram, id, x + 278, ay);
      call::hud_element_draw_keep_scissor(rdram, id);
    };
    if (section > 0)
      arrow(kItemHudUp, y + 14);
    // The bound is tested first so that the record after the last section is never read.
    if (section + 1 < kListSections && pause_item_sections(rdram, section + 1).valid() != 0)
      arrow(kItemHudDown, y + 146);
  }

  const int32_t kind = data::pause_item_kind(rdram);
  // The chosen kind is moved 9 pixels right and left undarkened, the other is darkened by 128. The
  // second label sits 13 pixels further right than the first: chosen, it starts at x + 34.
  for (int32_t k = 0; k < 2; ++k) {
    const bool chosen = k == kind;
    pause_list::box(rdram, data::kItemKindBox, chosen ? x + 9 : x, y + 7 + 32 * k, 91, 34, chosen ? 0 : 128);
    pause_list::menu_text(rdram, k == 0 ? kTextKeyItems : kTextItems, (chosen ? x + 21 : x + 12) + 13 * k,
                          y + 17 + 32 * k, chosen ? 255 : 191, 0, 1);
  }

  // Without the input the cursor is left to whichever page has it.
  if (!has_input)
    return;
  place_item_cursor(rdram, x, y);
}

GUEST_FUNCTION(kPauseMenuSection, 0x80249970, pause_items_draw)

}  // namespace game
