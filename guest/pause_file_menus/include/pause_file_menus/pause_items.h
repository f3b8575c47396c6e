#pragma once

// The pause menu's item page (page 3): the key items or the items of the player data in
// a list of the badge list's form (sections of eight rows), a selector of the two kinds
// beside it, and the list's layout, order and scrolling. Its words live in the overlay's
// zero-initialised area.

#include "data/pause_file_menus.h"
#include "guest/data.h"
#include "pause_file_menus/pause_badges.h"
#include "pause_file_menus/pause_menu.h"

namespace game {

inline constexpr int32_t kItemListSize = 100;
inline constexpr int32_t kItemHuds = 20;

GUEST_DATA(guest::kNoSection, 0x80270400, pause_item_list, guest::GlobalArray<int16_t, 100>)
GUEST_DATA(guest::kNoSection, 0x802704C8, pause_item_section, guest::Global<int32_t>)  // the cursor's section
inline constexpr guest::GlobalRecordArray<ListSection, kListSections> pause_item_sections{0x802704D0};
GUEST_DATA(guest::kNoSection, 0x802705C0, pause_item_cursor, guest::Global<int32_t>)  // row x columns + column
GUEST_DATA(guest::kNoSection, 0x802705C8, pause_item_selected, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802705CC, pause_item_count, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x802705D4, pause_item_scroll_pos, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802705D8, pause_item_scroll_target, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x802705DC, pause_item_first_row, guest::Global<int32_t>)  // of the section, in view
GUEST_DATA(guest::kNoSection, 0x802705E0, pause_item_focus, guest::Global<int32_t>)      // 0 the kind selector, 1 the list
GUEST_DATA(guest::kNoSection, 0x802705E4, pause_item_kind, guest::Global<int32_t>)       // 0 key items, 1 items
// The list icons from 0 in drawing order, 16 and 17 the arrows, 19 the no-item picture.
GUEST_DATA(guest::kNoSection, 0x802705E8, pause_item_hud_ids, guest::GlobalArray<int32_t, 20>)
inline constexpr int32_t kItemHudUp = 16, kItemHudDown = 17, kItemHudNone = 19;

// Overlay data.
GUEST_DATA(guest::kNoSection, 0x8024F570, pause_item_hud_scripts, guest::GlobalArray<uint32_t, 20>)
inline constexpr guest::GlobalRecord<WindowSetupDesc> pause_item_window_desc{0x8024F5C0};
GUEST_DATA(kPauseMenuSection, 0x8026FCF0, kItemListBox, guest::addr_t)
GUEST_DATA(kPauseMenuSection, 0x8026FCB8, kItemKindBox, guest::addr_t)
inline constexpr int32_t kPauseItemWindow = 33;

int32_t pause_items_compare(guest::Rdram rdram, guest::addr_t a, guest::addr_t b);
int32_t pause_items_get_pos_x(guest::Rdram rdram, int32_t section, int32_t index);
int32_t pause_items_get_pos_y(guest::Rdram rdram, int32_t section, int32_t index);
int32_t pause_items_get_column(guest::Rdram rdram, int32_t section, int32_t index);
int32_t pause_items_get_row(guest::Rdram rdram, int32_t section, int32_t index);
int32_t pause_items_scroll_offset_y(guest::Rdram rdram, int32_t y);
void pause_items_build_list(guest::Rdram rdram, int32_t kind);

// The page; the functions without a known guest address are plain typed functions.
void pause_items_init(guest::Rdram rdram, MenuPageDesc page);
void pause_items_handle_input(guest::Rdram rdram, MenuPageDesc page);
void pause_items_update(guest::Rdram rdram, MenuPageDesc page);
void pause_items_cleanup(guest::Rdram rdram, MenuPageDesc page);
void pause_items_draw(guest::Rdram rdram, MenuPageDesc page, int32_t x, int32_t y, int32_t width, int32_t height,
                      int32_t opacity, int32_t darkening);
bool pause_items_visible(guest::Rdram rdram, int32_t y);
int32_t pause_identity(int32_t value);

}  // namespace game
