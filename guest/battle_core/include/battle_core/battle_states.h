#pragma once

// The update functions of the battle states that the battle code holds, one a state, which
// the state machine calls once a frame while its state is current. The end of the battle
// is declared with the battle core; the others are rows here until their bodies land.

#include "battle_core/battle_core.h"

namespace game {

// Words of the battle code's data that several states share: a frame countdown, a flag of
// the state's own, the frames a turn state still waits after a status change, and the
// enemies spawned at the start.
inline constexpr guest::Global<int32_t> btl_state_timer{0x8029F248};
inline constexpr guest::Global<int32_t> btl_state_flag{0x8029F254};
inline constexpr guest::Global<int32_t> btl_status_change_delay{0x8029F258};
inline constexpr guest::Global<int32_t> btl_enemy_count{0x8029F240};
inline constexpr guest::Global<uint8_t> btl_acting_enemy_serial{0x8029F244};  // of the enemy chosen to act

// Every actor script a state starts runs at this priority, its owner the actor's id.
inline constexpr int32_t kBattleStateScriptPriority = 10;

void btl_state_update_normal_start(guest::Rdram rdram);
void btl_state_draw_normal_start(guest::Rdram rdram);
void btl_state_update_player_opening_strike(guest::Rdram rdram);
void btl_state_draw_player_opening_strike(guest::Rdram rdram);
void btl_state_update_partner_opening_strike(guest::Rdram rdram);
void btl_state_draw_partner_opening_strike(guest::Rdram rdram);
void btl_state_update_enemy_opening_strike(guest::Rdram rdram);
void btl_state_draw_enemy_opening_strike(guest::Rdram rdram);
void btl_state_update_begin_turn(guest::Rdram rdram);
void btl_state_draw_begin_turn(guest::Rdram rdram);
void btl_state_update_end_turn(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x802439D8, btl_state_update_end_turn)
void btl_state_update_begin_player_turn(guest::Rdram rdram);
void btl_state_draw_begin_player_turn(guest::Rdram rdram);
void btl_state_update_begin_partner_turn(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80242BB0, btl_state_update_begin_partner_turn)
void btl_state_update_end_player_turn(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80242FE0, btl_state_update_end_player_turn)
void btl_state_update_switch_to_player(guest::Rdram rdram);
void btl_state_draw_switch_to_player(guest::Rdram rdram);
void btl_state_update_switch_to_partner(guest::Rdram rdram);
void btl_state_draw_switch_to_partner(guest::Rdram rdram);
void btl_state_update_prepare_menu(guest::Rdram rdram);
void btl_state_draw_prepare_menu(guest::Rdram rdram);
void btl_state_update_player_move(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80245AD0, btl_state_update_player_move)
void btl_state_update_partner_move(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80246B34, btl_state_update_partner_move)
void btl_state_update_choose_acting_enemy(guest::Rdram rdram);
void btl_state_draw_choose_acting_enemy(guest::Rdram rdram);
void btl_state_update_enemy_move(guest::Rdram rdram);
void btl_state_draw_enemy_move(guest::Rdram rdram);
void btl_state_update_after_player_move(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80246450, btl_state_update_after_player_move)
void btl_state_update_after_partner_move(guest::Rdram rdram);
void btl_state_draw_after_partner_move(guest::Rdram rdram);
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
GUEST_PENDING(kBattleSection, 0x8025E190, btl_state_update_celebration)
void btl_state_update_end_demo_battle(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80248B08, btl_state_update_end_demo_battle)

// The turn bonus of the player data: counted down at every turn start (and at the player's
// opening strike, which arms only kinds 3 and 4) and armed in the battle record.
void btl_roll_turn_bonus(guest::Rdram rdram);
void btl_roll_opening_strike_bonus(guest::Rdram rdram);

}  // namespace game
