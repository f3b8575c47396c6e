#pragma once

// The field menus opened from the buttons: C-left the item menu, C-right the partner
// menu, START the pause menu (a game-mode switch). While a menu is up the player is
// input-locked, the partner's actions are locked and time is frozen.

#include "data/player_movement.h"
#include "game_data/item_table.h"
#include "game_data/popup_menu.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"
#include "recomp/main_section.h"

namespace game {

GUEST_DATA(guest::kNoSection, 0x8010CD00, menu_input_state, guest::Global<int16_t>)  // 0..10
GUEST_DATA(guest::kNoSection, 0x8010CCF8, menu_input_kind, guest::Global<int16_t>)   // 0 partners, 1 items, 2 pause
GUEST_DATA(guest::kNoSection, 0x8010CCFA, menu_input_timer, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x8010CCFC, menu_input_result, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x8010CCFE, menu_input_lock_depth, guest::Global<int16_t>)
GUEST_DATA(guest::kNoSection, 0x8010C9C0, menu_input_switched, guest::Global<int16_t>)
inline constexpr guest::GlobalRecord<PopupMenuRecord> field_menu{0x8010C9C8};

inline constexpr int16_t kMenuPartners = 0, kMenuItems = 1, kMenuPause = 2;

// The game's tables the menus are filled from.
GUEST_DATA(guest::kMainSection, 0x8008EEC4, kPartnerMenuOrder, guest::addr_t)
GUEST_DATA(guest::kMainSection, 0x8008EEF0, kPartnerMenuPositions, guest::addr_t)
inline constexpr guest::GlobalArray<int32_t, 11> partner_menu_order{data::kPartnerMenuOrder};  // partner numbers
inline constexpr guest::GlobalArray<int32_t, 12> partner_menu_position{
    data::kPartnerMenuPositions};                                          // 1-based, by partner
GUEST_DATA(guest::kMainSection, 0x8008EF20, kPartnerTexts, guest::addr_t)  // 16 bytes by partner
GUEST_DATA(guest::kSection1, 0x800F7F00, partner_icon_scripts, guest::GlobalArray<uint32_t, 12>)
GUEST_DATA(guest::kSection1, 0x800F7F40, partner_current_icon_scripts, guest::GlobalArray<uint32_t, 12>)

void check_input_open_menus(guest::Rdram rdram);
int32_t menu_input_may_open(guest::Rdram rdram, uint32_t held, uint32_t pressed);
int32_t menu_input_may_continue(guest::Rdram rdram);
int32_t menu_fill_partners(guest::Rdram rdram, PopupMenuRecord menu);
int32_t menu_fill_items(guest::Rdram rdram, PopupMenuRecord menu);
void player_refresh_ability_imgfx(guest::Rdram rdram);
void menu_input_reset(guest::Rdram rdram);

}  // namespace game
