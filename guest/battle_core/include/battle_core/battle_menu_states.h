#pragma once

// The battle states whose update functions live in the battle menus' code section: the
// command menus, the special mode's two menus in their place, the target choice and the
// idle state. The state machine calls them like its own. The partner's menu, the
// special battle's menus and the target choice are declared by the battle menus themselves.

#include "guest/call.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kBattleMenuSection, 154);

// The menu states' update and draw functions are in the battle menus' folder
// (battle_menus/player_menu.h and its neighbours).

}  // namespace game
