#pragma once

// The battle states whose update functions live in the battle menus' code section: the
// command menus, the special mode's two menus in their place, the target choice and the
// idle state. The state machine calls them like its own.

#include "guest/call.h"
#include "guest/function.h"
#include "guest/section.h"

namespace game {

GUEST_SECTION(kBattleMenuSection, 154);

// The player's menu and the idle state are in the battle menus' folder
// (battle_menus/player_menu.h).
void btl_state_update_partner_menu(guest::Rdram rdram);
GUEST_PENDING(kBattleMenuSection, 0x802A81C8, btl_state_update_partner_menu)
void btl_state_update_quenby_menu(guest::Rdram rdram);
GUEST_PENDING(kBattleMenuSection, 0x802A9B44, btl_state_update_quenby_menu)
void btl_state_update_sparkit_menu(guest::Rdram rdram);
GUEST_PENDING(kBattleMenuSection, 0x802AA0B8, btl_state_update_sparkit_menu)
void btl_state_update_select_target(guest::Rdram rdram);
GUEST_PENDING(kBattleMenuSection, 0x802AA688, btl_state_update_select_target)

}  // namespace game
