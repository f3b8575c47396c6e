#pragma once

// The draw functions of the battle states, one a state, which the battle's UI frame calls
// for the current state from the second frame of that state on. Each is a row here until
// its state's body lands beside its update function.

#include "battle_core/battle_core.h"
#include "battle_core/battle_menu_states.h"

namespace game {

void btl_state_draw_normal_start(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80241AB8, btl_state_draw_normal_start)
void btl_state_draw_player_opening_strike(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x802480F0, btl_state_draw_player_opening_strike)
void btl_state_draw_partner_opening_strike(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x802485FC, btl_state_draw_partner_opening_strike)
void btl_state_draw_enemy_opening_strike(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80248AA4, btl_state_draw_enemy_opening_strike)
void btl_state_draw_begin_turn(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x8024201C, btl_state_draw_begin_turn)
void btl_state_draw_end_turn(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80243FD4, btl_state_draw_end_turn)
void btl_state_draw_begin_player_turn(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80242AC0, btl_state_draw_begin_player_turn)
void btl_state_draw_begin_partner_turn(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80242EF8, btl_state_draw_begin_partner_turn)
void btl_state_draw_end_player_turn(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80243910, btl_state_draw_end_player_turn)
void btl_state_draw_switch_to_player(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80242BA8, btl_state_draw_switch_to_player)
void btl_state_draw_switch_to_partner(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80242FD8, btl_state_draw_switch_to_partner)
void btl_state_draw_prepare_menu(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x802439D0, btl_state_draw_prepare_menu)
void btl_state_draw_player_menu(guest::Rdram rdram);
GUEST_PENDING(kBattleMenuSection, 0x802A8180, btl_state_draw_player_menu)
void btl_state_draw_partner_menu(guest::Rdram rdram);
GUEST_PENDING(kBattleMenuSection, 0x802A9AE8, btl_state_draw_partner_menu)
void btl_state_draw_quenby_menu(guest::Rdram rdram);
GUEST_PENDING(kBattleMenuSection, 0x802AA05C, btl_state_draw_quenby_menu)
void btl_state_draw_sparkit_menu(guest::Rdram rdram);
GUEST_PENDING(kBattleMenuSection, 0x802AA640, btl_state_draw_sparkit_menu)
void btl_state_draw_select_target(guest::Rdram rdram);
GUEST_PENDING(kBattleMenuSection, 0x802AACD8, btl_state_draw_select_target)
void btl_state_draw_player_move(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80246448, btl_state_draw_player_move)
void btl_state_draw_partner_move(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80247214, btl_state_draw_partner_move)
void btl_state_draw_choose_acting_enemy(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80247568, btl_state_draw_choose_acting_enemy)
void btl_state_draw_enemy_move(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80247AFC, btl_state_draw_enemy_move)
void btl_state_draw_after_player_move(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80246B2C, btl_state_draw_after_player_move)
void btl_state_draw_after_partner_move(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x802472A4, btl_state_draw_after_partner_move)
void btl_state_draw_run_away(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80245438, btl_state_draw_run_away)
void btl_state_draw_player_guard(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80244EF8, btl_state_draw_player_guard)
void btl_state_draw_victory(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80244708, btl_state_draw_victory)
void btl_state_draw_defeat(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x802456B0, btl_state_draw_defeat)
void btl_state_draw_return_to_menu(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80244000, btl_state_draw_return_to_menu)
void btl_state_draw_change_partner(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80245AC8, btl_state_draw_change_partner)
void btl_state_draw_scripted_end(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80244A48, btl_state_draw_scripted_end)
void btl_state_draw_end_battle(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80244D90, btl_state_draw_end_battle)
void btl_state_draw_celebration(guest::Rdram rdram);
void btl_state_draw_nop(guest::Rdram rdram);
GUEST_PENDING(kBattleMenuSection, 0x802AB338, btl_state_draw_nop)
void btl_state_draw_end_demo_battle(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80248D78, btl_state_draw_end_demo_battle)

}  // namespace game
