#pragma once

// The draw functions of the battle states, one a state, which the battle's UI frame calls
// for the current state from the second frame of that state on. Each is a row here until
// its state's body lands beside its update function.

#include "battle_core/battle_core.h"
#include "battle_core/battle_menu_states.h"

namespace game {

void btl_state_draw_normal_start(guest::Rdram rdram);
void btl_state_draw_player_opening_strike(guest::Rdram rdram);
void btl_state_draw_partner_opening_strike(guest::Rdram rdram);
void btl_state_draw_enemy_opening_strike(guest::Rdram rdram);
void btl_state_draw_begin_turn(guest::Rdram rdram);
void btl_state_draw_end_turn(guest::Rdram rdram);
void btl_state_draw_begin_player_turn(guest::Rdram rdram);
void btl_state_draw_begin_partner_turn(guest::Rdram rdram);
void btl_state_draw_end_player_turn(guest::Rdram rdram);
void btl_state_draw_switch_to_player(guest::Rdram rdram);
void btl_state_draw_switch_to_partner(guest::Rdram rdram);
void btl_state_draw_prepare_menu(guest::Rdram rdram);
void btl_state_draw_player_move(guest::Rdram rdram);
void btl_state_draw_partner_move(guest::Rdram rdram);
void btl_state_draw_choose_acting_enemy(guest::Rdram rdram);
void btl_state_draw_enemy_move(guest::Rdram rdram);
void btl_state_draw_after_player_move(guest::Rdram rdram);
void btl_state_draw_after_partner_move(guest::Rdram rdram);
void btl_state_draw_run_away(guest::Rdram rdram);
void btl_state_draw_player_guard(guest::Rdram rdram);
void btl_state_draw_victory(guest::Rdram rdram);
void btl_state_draw_defeat(guest::Rdram rdram);
void btl_state_draw_return_to_menu(guest::Rdram rdram);
void btl_state_draw_change_partner(guest::Rdram rdram);
void btl_state_draw_scripted_end(guest::Rdram rdram);
void btl_state_draw_celebration(guest::Rdram rdram);
void btl_state_draw_end_demo_battle(guest::Rdram rdram);

}  // namespace game
