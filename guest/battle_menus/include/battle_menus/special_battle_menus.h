#pragma once

// Battle states 15 and 16, the special battle's menus of the player and of the partner in
// place of states 13 and 14: the two trade places when the battle asks for it, then a
// wheel with one option, the special move, leads to the target choice.

#include <cstdint>

#include "battle_core/battle_menu_states.h"
#include "guest/function.h"
#include "guest/global.h"

namespace game {

void btl_state_update_quenby_menu(guest::Rdram rdram);
void btl_state_update_sparkit_menu(guest::Rdram rdram);
void btl_state_draw_quenby_menu(guest::Rdram rdram);
void btl_state_draw_sparkit_menu(guest::Rdram rdram);

// The two menus' option words (game data): the player's enabled icon, disabled icon and
// title, then the partner's.
inline constexpr guest::GlobalArray<uint32_t, 6> special_menu_option_words{0x802AB720};

}  // namespace game
