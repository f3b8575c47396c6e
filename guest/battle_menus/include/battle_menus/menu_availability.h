#pragma once

// Whether the player or the partner may act this turn, and whether the special battle's
// menus may offer the switch to the other one. Each answers 1 or 0 and changes nothing.

#include <cstdint>

#include "battle_core/battle_menu_states.h"
#include "recomp/guest_function.h"

namespace game {

int32_t btl_menu_player_may_act(guest::Rdram rdram);
int32_t btl_menu_partner_may_act(guest::Rdram rdram);
int32_t btl_quenby_menu_can_switch(guest::Rdram rdram);
int32_t btl_sparkit_menu_can_switch(guest::Rdram rdram);

}  // namespace game
