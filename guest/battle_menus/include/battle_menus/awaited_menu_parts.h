#pragma once

// The parts of the battle menus that the player's menu uses and that are built beside
// it: whether the player or the partner may act, and the strategies submenu with its
// entry tables and its input switch.

#include "battle_core/battle_menu_states.h"
#include "guest/function.h"
#include "guest/global.h"

namespace game {

int32_t btl_menu_player_may_act(guest::Rdram rdram);
GUEST_PENDING(kBattleMenuSection, 0x802A5818, btl_menu_player_may_act)
int32_t btl_menu_partner_may_act(guest::Rdram rdram);
GUEST_PENDING(kBattleMenuSection, 0x802A58D0, btl_menu_partner_may_act)

void btl_submenu_strats_open(guest::Rdram rdram);
GUEST_PENDING(kBattleMenuSection, 0x802A45D8, btl_submenu_strats_open)
int32_t btl_submenu_strats_update(guest::Rdram rdram);
GUEST_PENDING(kBattleMenuSection, 0x802A4A54, btl_submenu_strats_update)
void btl_submenu_strats_conceal(guest::Rdram rdram);
GUEST_PENDING(kBattleMenuSection, 0x802A4718, btl_submenu_strats_conceal)
void btl_submenu_strats_free(guest::Rdram rdram);
GUEST_PENDING(kBattleMenuSection, 0x802A472C, btl_submenu_strats_free)
void btl_submenu_strats_reactivate(guest::Rdram rdram);
GUEST_PENDING(kBattleMenuSection, 0x802A47E0, btl_submenu_strats_reactivate)
void btl_submenu_strats_reshow(guest::Rdram rdram);
GUEST_PENDING(kBattleMenuSection, 0x802A48FC, btl_submenu_strats_reshow)
void btl_submenu_strats_dim(guest::Rdram rdram);
GUEST_PENDING(kBattleMenuSection, 0x802A4A10, btl_submenu_strats_dim)

inline constexpr guest::GlobalArray<uint32_t, 6> strats_entry_icon_script{0x802AD640};
inline constexpr guest::GlobalArray<int32_t, 5> strats_entry_name_msg{0x802AD658};
inline constexpr guest::GlobalArray<int32_t, 6> strats_entry_kind{0x802AD678};
inline constexpr guest::GlobalArray<int32_t, 6> strats_entry_enabled{0x802AD690};
inline constexpr guest::GlobalArray<int32_t, 6> strats_entry_error_kind{0x802AD6A8};
inline constexpr guest::GlobalArray<int32_t, 5> strats_entry_desc_msg{0x802AD6C0};
inline constexpr guest::Global<int32_t> strats_menu_count{0x802AD66C};
inline constexpr guest::Global<int32_t> strats_menu_initial_row{0x802AD670};
inline constexpr guest::Global<uint8_t> strats_menu_input_disabled{0x802AD607};

}  // namespace game
