/*
 * Fixes the numbers that the popup menu's set-up, frame step and drawing have to agree on, and
 * holds no state of its own. The step function moves between the state numbers, and the list
 * drawing tests the same numbers to decide whether to appear. The type tests decide which windows
 * and HUD elements exist, so code that creates an element and code that later uses it must ask the
 * same question.
 */
#pragma once

// What the popup menu's life cycle, update and drawing share: its windows, HUD scripts,
// sounds and the type tests several of them make.

#include <cstdint>

#include "calls/hud_sprites.h"
#include "data/player_data.h"
#include "game_data/popup_menu.h"
#include "guest/call.h"
#include "guest/data.h"
#include "guest/resident_sections.h"

namespace game {

inline constexpr int32_t kPopupNoticeWindow = 9, kPopupListWindow = 14, kPopupTitleWindow = 15, kPopupSideWindow = 16,
                         kPopupTitleWindowAlt = 17, kPopupExtraWindow = 18, kPopupDescWindow = 19,
                         kPopupCounterWindow = 20, kPopupPromptWindow = 21;

// The cursor, mark, arrow and side entries are scripts passed on directly. The two pip entries are
// tables of two script addresses, which must be loaded first.
GUEST_DATA(guest::kSection1, 0x80104A28, kPopupCursorScript, guest::addr_t)
GUEST_DATA(guest::kSection1, 0x80104A00, kPopupCursorDimScript, guest::addr_t)
GUEST_DATA(guest::kSection1, 0x8010790C, kPopupListMarkScript, guest::addr_t)
GUEST_DATA(guest::kSection1, 0x801077E4, kPopupArrowUpScript, guest::addr_t)
GUEST_DATA(guest::kSection1, 0x80107798, kPopupArrowDownScript, guest::addr_t)
GUEST_DATA(guest::kSection1, 0x80104C10, kPopupSideScript, guest::addr_t)
GUEST_DATA(guest::kSection1, 0x80109890, kPopupPipScripts, guest::addr_t)
GUEST_DATA(guest::kSection1, 0x80109898, kPopupPipScriptsDisabled, guest::addr_t)

inline constexpr int32_t kSoundPopupOpen = 1, kSoundPopupOpenPips = 2, kSoundPopupMove = 199, kSoundPopupChoose = 201,
                         kSoundPopupCancel = 202, kSoundPopupRefuse = 541;
inline constexpr int8_t kPopupPaletteNormal = 10, kPopupPaletteDimmed = 13;
// Window height, clips, scroll and cursor are all derived from this pitch, so six visible rows
// give a list window of 6 * 13 + 26 = 104.
inline constexpr int32_t kPopupRowPitch = 13;

// The states the code names.
inline constexpr int32_t kPopupSetUp = 0, kPopupInput = 1, kPopupHiding = 10, kPopupHidden = 11, kPopupReshowing = 20,
                         kPopupRefusal = 30, kPopupRefusalShow = 31, kPopupRefusalWait = 32, kPopupConfirm = 100,
                         kPopupConfirmWait = 101, kPopupConfirmed = 102, kPopupDeclined = 103, kPopupChosenBattle = -1,
                         kPopupChosenField = -2, kPopupClose = -3, kPopupClosed = -4, kPopupDone = -5,
                         kPopupSwitch = -6, kPopupCancelledField = -7;

inline void queue(guest::Rdram rdram, int32_t window, int32_t update) {
  call::window_queue_update_fn(rdram, window, update);
}

// This is also the bounds check for tables indexed by type, such as kLayouts, and must pass before
// one is read.
inline bool popup_has_windows(int32_t type) { return type >= 0 && type < kPopupTypeTypes; }
// Types 10, 11 and 13 have no description window.
inline bool popup_has_description(int32_t type) {
  return popup_has_windows(type) && type != 10 && type != 11 && type != 13;
}
// Types 1 and 4 show pips; their menus open with the second sound.
inline bool popup_has_pips(int32_t type) { return type == 1 || type == 4; }

}  // namespace game
