#pragma once

// The update functions of the battle states that the battle code holds, one a state, which
// the state machine calls once a frame while its state is current. The end of the battle
// is declared with the battle core; the others are rows here until their bodies land.

#include "battle_core/battle_core.h"

namespace game {

void btl_state_update_normal_start(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80241218, btl_state_update_normal_start)
void btl_state_update_player_opening_strike(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80247B04, btl_state_update_player_opening_strike)
void btl_state_update_partner_opening_strike(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80248190, btl_state_update_partner_opening_strike)
void btl_state_update_enemy_opening_strike(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80248660, btl_state_update_enemy_opening_strike)
void btl_state_update_begin_turn(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80241B14, btl_state_update_begin_turn)
void btl_state_update_end_turn(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x802439D8, btl_state_update_end_turn)
void btl_state_update_begin_player_turn(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80242024, btl_state_update_begin_player_turn)
void btl_state_update_begin_partner_turn(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80242BB0, btl_state_update_begin_partner_turn)
void btl_state_update_end_player_turn(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80242FE0, btl_state_update_end_player_turn)
void btl_state_update_switch_to_player(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80242AC8, btl_state_update_switch_to_player)
void btl_state_update_switch_to_partner(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80242F00, btl_state_update_switch_to_partner)
void btl_state_update_prepare_menu(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80243918, btl_state_update_prepare_menu)
void btl_state_update_player_move(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80245AD0, btl_state_update_player_move)
void btl_state_update_partner_move(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80246B34, btl_state_update_partner_move)
void btl_state_update_choose_acting_enemy(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x802472AC, btl_state_update_choose_acting_enemy)
void btl_state_update_enemy_move(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80247570, btl_state_update_enemy_move)
void btl_state_update_after_player_move(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80246450, btl_state_update_after_player_move)
void btl_state_update_after_partner_move(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x8024721C, btl_state_update_after_partner_move)
void btl_state_update_run_away(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80244F00, btl_state_update_run_away)
void btl_state_update_player_guard(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80244E38, btl_state_update_player_guard)
void btl_state_update_victory(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80244008, btl_state_update_victory)
void btl_state_update_defeat(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80245440, btl_state_update_defeat)
void btl_state_update_return_to_menu(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80243FDC, btl_state_update_return_to_menu)
void btl_state_update_change_partner(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x802456F8, btl_state_update_change_partner)
void btl_state_update_scripted_end(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80244710, btl_state_update_scripted_end)
void btl_state_update_celebration(guest::Rdram rdram);
void btl_state_update_end_demo_battle(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80248B08, btl_state_update_end_demo_battle)

}  // namespace game
