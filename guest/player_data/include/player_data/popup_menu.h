#pragma once

// The record an owner of a popup menu fills before it opens the menu and polls afterwards.

#include "guest/call.h"
#include "guest/function.h"
#include "guest/record.h"
#include "guest/resident_sections.h"

namespace game {

struct PopupMenuRecord : guest::Record<PopupMenuRecord, 0x330> {
  using Record::Record;
  static constexpr int32_t kEntries = 33;
  // `result`: no decision yet, a refusal notice is up, closed with the menu's own shortcut
  // button, cancelled; otherwise the chosen entry's index + 1.
  static constexpr int16_t kUndecided = 0, kRefusalShown = -1, kSwitched = -2, kCancelled = 255;
  GUEST_ARRAY(uint32_t, icon_scripts, 0x000, kEntries);
  GUEST_ARRAY(int32_t, name_msgs, 0x084, kEntries);
  GUEST_ARRAY(int32_t, entry_numbers, 0x108, kEntries);
  GUEST_ARRAY(int32_t, enabled, 0x18C, kEntries);
  GUEST_ARRAY(int32_t, entry_values, 0x210, kEntries);
  GUEST_ARRAY(int32_t, desc_msgs, 0x294, kEntries);
  GUEST_FIELD(int32_t, menu_type, 0x318);  // 1 partners, 0 items
  GUEST_FIELD(int32_t, entry_count, 0x324);
  GUEST_FIELD(int32_t, initial_index, 0x328);
  GUEST_FIELD(int16_t, result, 0x32C);
};

// Opens a field menu on the record, holding the status bar on screen.
void popup_menu_open(guest::Rdram rdram, PopupMenuRecord menu);
GUEST_PENDING(guest::kSection1, 0x800F4E40, popup_menu_open)
// Opens a menu as popup_menu_open does, without holding the status bar.
void popup_menu_open_unpinned(guest::Rdram rdram, PopupMenuRecord menu);
GUEST_PENDING(guest::kSection1, 0x800F4FC4, popup_menu_open_unpinned)
// Starts hiding the open menu's windows.
void hide_popup_menu(guest::Rdram rdram);
GUEST_PENDING(guest::kSection1, 0x800F13B0, hide_popup_menu)
// Destroys the open menu's HUD elements and windows and, outside battle, releases the
// status bar (the record stays its owner's).
void popup_menu_free(guest::Rdram rdram);
GUEST_PENDING(guest::kSection1, 0x800F1538, popup_menu_free)

}  // namespace game
