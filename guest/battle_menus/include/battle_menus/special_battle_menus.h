#pragma once

// Battle states 15 and 16, the special battle's menus of the player and of the partner in
// place of states 13 and 14: the two trade places when the battle asks for it, then a
// wheel with one option, the special move, leads to the target choice.

#include <cstdint>

#include "battle_core/battle_menu_states.h"
#include "data/battle_menus.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"

namespace game {

void btl_state_update_quenby_menu(guest::Rdram rdram);
void btl_state_update_sparkit_menu(guest::Rdram rdram);
void btl_state_draw_quenby_menu(guest::Rdram rdram);
void btl_state_draw_sparkit_menu(guest::Rdram rdram);

// The two menus' option words (game data): the player's enabled icon, disabled icon and
// title, then the partner's.
GUEST_DATA(kBattleMenuSection, 0x802AB720, special_menu_option_words, guest::GlobalArray<uint32_t, 6>)

}  // namespace game
