#pragma once

// The field menus opened from the buttons: C-left the item menu, C-right the partner
// menu, START the pause menu (a game-mode switch). While a menu is up the player is
// input-locked, the partner's actions are locked and time is frozen.

#include "guest/global.h"
#include "player_data/item_table.h"
#include "player_data/popup_menu.h"

namespace game {

inline constexpr guest::Global<int16_t> menu_input_state{0x8010CD00};  // 0..10
inline constexpr guest::Global<int16_t> menu_input_kind{0x8010CCF8};   // 0 partners, 1 items, 2 pause
inline constexpr guest::Global<int16_t> menu_input_timer{0x8010CCFA};
inline constexpr guest::Global<int16_t> menu_input_result{0x8010CCFC};
inline constexpr guest::Global<int16_t> menu_input_lock_depth{0x8010CCFE};
inline constexpr guest::Global<int16_t> menu_input_switched{0x8010C9C0};
inline constexpr guest::GlobalRecord<PopupMenuRecord> field_menu{0x8010C9C8};

inline constexpr int16_t kMenuPartners = 0, kMenuItems = 1, kMenuPause = 2;

// The game's tables the menus are filled from.
inline constexpr guest::GlobalArray<int32_t, 11> partner_menu_order{0x8008EEC4};     // partner numbers
inline constexpr guest::GlobalArray<int32_t, 12> partner_menu_position{0x8008EEF0};  // 1-based, by partner
inline constexpr guest::addr_t kPartnerTexts = 0x8008EF20;                           // 16 bytes by partner
inline constexpr guest::GlobalArray<uint32_t, 12> partner_icon_scripts{0x800F7F00};
inline constexpr guest::GlobalArray<uint32_t, 12> partner_current_icon_scripts{0x800F7F40};

void check_input_open_menus(guest::Rdram rdram);
int32_t menu_input_may_open(guest::Rdram rdram, uint32_t held, uint32_t pressed);
int32_t menu_input_may_continue(guest::Rdram rdram);
int32_t menu_fill_partners(guest::Rdram rdram, PopupMenuRecord menu);
int32_t menu_fill_items(guest::Rdram rdram, PopupMenuRecord menu);
void player_refresh_ability_imgfx(guest::Rdram rdram);
void menu_input_reset(guest::Rdram rdram);

}  // namespace game
