#pragma once

// The battle states whose update functions live in the battle menus' code section: the
// command menus, the special mode's two menus in their place, the target choice and the
// idle state. The state machine calls them like its own. The partner's menu, the
// special battle's menus and the target choice are declared by the battle menus themselves.

#include "guest/call.h"
#include "guest/function.h"
#include "guest/section.h"

namespace game {

GUEST_SECTION(kBattleMenuSection, 154);

void btl_state_update_player_menu(guest::Rdram rdram);
GUEST_PENDING(kBattleMenuSection, 0x802A5988, btl_state_update_player_menu)
void btl_state_update_nop(guest::Rdram rdram);
GUEST_PENDING(kBattleMenuSection, 0x802AB330, btl_state_update_nop)

}  // namespace game
