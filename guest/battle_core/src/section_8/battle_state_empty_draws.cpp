#include "battle_core/battle_state_draws.h"

// The draws of the states that show nothing of their own: the battle's world and UI are
// drawn around them as in every state.

namespace game {

void btl_state_draw_after_player_move(guest::Rdram) {}
GUEST_FUNCTION(kBattleSection, 0x80246B2C, btl_state_draw_after_player_move)
void btl_state_draw_begin_partner_turn(guest::Rdram) {}
GUEST_FUNCTION(kBattleSection, 0x80242EF8, btl_state_draw_begin_partner_turn)
void btl_state_draw_end_player_turn(guest::Rdram) {}
GUEST_FUNCTION(kBattleSection, 0x80243910, btl_state_draw_end_player_turn)
void btl_state_draw_end_turn(guest::Rdram) {}
GUEST_FUNCTION(kBattleSection, 0x80243FD4, btl_state_draw_end_turn)
void btl_state_draw_partner_move(guest::Rdram) {}
GUEST_FUNCTION(kBattleSection, 0x80247214, btl_state_draw_partner_move)
void btl_state_draw_player_guard(guest::Rdram) {}
GUEST_FUNCTION(kBattleSection, 0x80244EF8, btl_state_draw_player_guard)
void btl_state_draw_player_move(guest::Rdram) {}
GUEST_FUNCTION(kBattleSection, 0x80246448, btl_state_draw_player_move)
void btl_state_draw_return_to_menu(guest::Rdram) {}
GUEST_FUNCTION(kBattleSection, 0x80244000, btl_state_draw_return_to_menu)

}  // namespace game
