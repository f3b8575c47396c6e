#pragma once

// The pause menu's badge page (page 2): the list of owned or equipped badges in sections
// of eight rows that the view scrolls through, the kind selector beside it, equipping and
// unequipping against the badge points, and the list routines the item page shares (the
// section record, the sort, the layout). Its words live in the overlay's
// zero-initialised area.

#include "data/pause_file_menus.h"
#include "game_data/ui_windows.h"
#include "guest/data.h"
#include "guest/global.h"

#include "game_data/battle_section.h"
#include "pause_file_menus/pause_menu.h"
#include "recomp/guest_record.h"

namespace game {

// One section of a list: rows of entries that the view shows together.
struct ListSection : guest::Record<ListSection, 0x0C> {
  using Record::Record;
  GUEST_FIELD(uint8_t, valid, 0x00);      // 0 past the last section
  GUEST_FIELD(uint8_t, first_row, 0x01);  // counted over the whole list
  GUEST_FIELD(uint8_t, columns, 0x02);    // at least 1 in every valid section
  GUEST_FIELD(uint8_t, rows, 0x03);
  GUEST_FIELD(int32_t, first_index, 0x04);
  GUEST_FIELD(int32_t, entry_count, 0x08);
};
inline constexpr int32_t kListSections = 20;
inline constexpr int32_t kListSectionRows = 8;   // the view shows eight rows
inline constexpr int16_t kListNoEntry = 0x7FFE;  // the single entry of an empty list
inline constexpr int16_t kListFiller = 0x7FFF;   // after the last entry

inline constexpr int32_t kBadgeListSize = 128;
inline constexpr int32_t kBadgeHuds = 22;
inline constexpr int32_t kLastListedBadge = 340;  // an owned id above it ends the owned list

GUEST_DATA(guest::kNoSection, 0x80270180, pause_badge_list, guest::GlobalArray<int16_t, 128>)
GUEST_DATA(guest::kNoSection, 0x80270280, pause_badge_section, guest::Global<int32_t>)  // the cursor's section
inline constexpr guest::GlobalRecordArray<ListSection, kListSections> pause_badge_sections{0x80270288};
GUEST_DATA(guest::kNoSection, 0x80270378, pause_badge_cursor, guest::Global<int32_t>)      // row x columns + column
GUEST_DATA(guest::kNoSection, 0x80270380, pause_badge_selected, guest::Global<int32_t>)    // the id under the cursor
GUEST_DATA(guest::kNoSection, 0x80270384, pause_badge_count, guest::Global<int16_t>)       // 1 or more once built
GUEST_DATA(guest::kNoSection, 0x8027038C, pause_badge_scroll_pos, guest::Global<int32_t>)  // list y at the top of the view
GUEST_DATA(guest::kNoSection, 0x80270390, pause_badge_scroll_target, guest::Global<int32_t>)
GUEST_DATA(kBattleSection, 0x80270394, pause_badge_first_row, guest::Global<int32_t>)  // of the section, in view
GUEST_DATA(guest::kNoSection, 0x80270398, pause_badge_focus, guest::Global<int32_t>)      // 0 the kind selector, 1 the list
GUEST_DATA(guest::kNoSection, 0x8027039C, pause_badge_kind, guest::Global<int32_t>)       // 0 owned, 1 equipped
GUEST_DATA(guest::kNoSection, 0x802703A0, pause_badge_popup, guest::Global<int32_t>)      // 0 none, 1 too few points, 2 no free slot
// 0 to 15 the list icons, 16 the points icon, 17 and 18 the arrows, 20 the header, 21 the
// no-badge picture.
GUEST_DATA(guest::kNoSection, 0x802703A8, pause_badge_hud_ids, guest::GlobalArray<int32_t, 22>)
inline constexpr int32_t kBadgeHudPoints = 16, kBadgeHudUp = 17, kBadgeHudDown = 18, kBadgeHudHeader = 20,
                         kBadgeHudNone = 21;

// Overlay data.
GUEST_DATA(guest::kNoSection, 0x8024F4D0, pause_badge_hud_scripts, guest::GlobalArray<uint32_t, 22>)
inline constexpr guest::GlobalRecord<WindowSetupDesc> pause_badge_window_desc{0x8024F528};
GUEST_DATA(kPauseMenuSection, 0x8026FC48, kBadgeListBox, guest::addr_t)
GUEST_DATA(kPauseMenuSection, 0x8026FC10, kBadgeEquippedBox, guest::addr_t)
GUEST_DATA(kPauseMenuSection, 0x8026FBD8, kBadgeKindBox, guest::addr_t)  // also the popup's
GUEST_DATA(kPauseMenuSection, 0x8026F348, kBadgePipList, guest::addr_t)  // loads the three pip images
GUEST_DATA(guest::kNoSection, 0x8026FFB0, pause_badge_pip_pulse, guest::Global<double>)
inline constexpr int32_t kPauseBadgeWindow = 32;

// Results of pause_badges_try_equip.
inline constexpr int32_t kEquipAlready = 0, kEquipRefused = 1, kEquipNoSlot = 2, kEquipDone = 3;

// The list routines.
int32_t pause_get_equipped_bp_cost(guest::Rdram rdram);
void pause_sort_item_list(guest::Rdram rdram, guest::addr_t ids, uint32_t count, guest::addr_t compare);
int32_t pause_badges_compare(guest::Rdram rdram, guest::addr_t a, guest::addr_t b);
int32_t pause_badges_sort_owned(guest::Rdram rdram);
int32_t pause_badges_sort_equipped(guest::Rdram rdram);
int32_t pause_badges_get_pos_x(guest::Rdram rdram, int32_t section, int32_t index);
int32_t pause_badges_entry_y(guest::Rdram rdram, int32_t section, int32_t index);
int32_t pause_badges_entry_col(guest::Rdram rdram, int32_t section, int32_t index);
int32_t pause_badges_entry_row(guest::Rdram rdram, int32_t section, int32_t index);
int32_t pause_badges_is_row_visible(guest::Rdram rdram, int32_t y);
int32_t pause_badges_view_y(guest::Rdram rdram, int32_t y);
int32_t pause_badges_pos_identity(guest::Rdram rdram, int32_t value);
int32_t pause_badges_try_unequip(guest::Rdram rdram, int16_t id);
int32_t pause_badges_try_equip(guest::Rdram rdram, int16_t id);
void pause_badges_draw_bp_pip(guest::Rdram rdram, int32_t variant, int32_t x, int32_t y);
void pause_badges_build_list(guest::Rdram rdram, int32_t kind);

// The page.
void pause_badges_init(guest::Rdram rdram, MenuPageDesc page);
void pause_badges_handle_input(guest::Rdram rdram, MenuPageDesc page);
void pause_badges_update(guest::Rdram rdram, MenuPageDesc page);
void pause_badges_cleanup(guest::Rdram rdram, MenuPageDesc page);  // no known guest address
void pause_badges_draw_contents(guest::Rdram rdram, MenuPageDesc page, int32_t x, int32_t y, int32_t width,
                                int32_t height, int32_t opacity, int32_t darkening);

}  // namespace game
