#pragma once

// The update functions of the battle states that the battle code holds, one a state, which
// the state machine calls once a frame while its state is current. The end of the battle
// is declared with the battle core; the others are rows here until their bodies land.

#include "battle_core/battle_state_draws.h"
#include "data/battle_core.h"
#include "game_data/battle_section.h"
#include "guest/data.h"
#include "guest/global.h"
#include "script_interpreter/native.h"

namespace game {

// Words that several states share: a frame countdown a state sets and counts down
// before it goes on, a flag for a state's own use, the frames a turn state still waits
// after a status counted out or struck, and the number of enemies spawned at the start.
GUEST_DATA(guest::kNoSection, 0x8029F248, btl_state_timer, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8029F254, btl_state_flag, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8029F258, btl_status_change_delay, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8029F240, btl_enemy_count, guest::Global<int32_t>)

GUEST_DATA(guest::kNoSection, 0x8029F244, btl_acting_enemy_serial,
           guest::Global<uint8_t>)  // of the enemy chosen to act

// The scripts through which the player acts (the special mode's player has its own); the
// action cue (`BattleRecord::situation`) chooses what they do. Both are data of the
// battle code.
GUEST_DATA(kBattleSection, 0x80284EBC, btl_player_action_script, guest::addr_t)
inline constexpr guest::addr_t btl_quenby_action_script = 0x80285010;
// Every actor script a state starts runs at this priority.
inline constexpr int32_t kBattleStateScriptPriority = 10;

// The escape's move of the battle's points into the player's star points, in hundredths.
GUEST_DATA(guest::kNoSection, 0x8029F250, btl_points_transfer_timer, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8029F25C, btl_points_transfer_left, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8029F260, btl_points_transfer_step, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8029F24C, btl_points_transfer_word_a,
           guest::Global<int32_t>)  // 0 when a transfer starts
GUEST_DATA(guest::kNoSection, 0x8029F264, btl_points_transfer_word_b,
           guest::Global<int32_t>)  // 0 when a transfer starts

// The scripts of a partner change (battle code data).
GUEST_DATA(kBattleSection, 0x80280A34, kBtlPartnerLeaveScript, guest::addr_t)
GUEST_DATA(kBattleSection, 0x80280B6C, kBtlPartnerArriveScript, guest::addr_t)

// Frames a demo battle still plays before it fades out; a script of the demo's area sets it.
GUEST_DATA(kBattleSection, 0x802809F8, btl_demo_end_timer, guest::Global<uint16_t>)

void btl_state_update_normal_start(guest::Rdram rdram);
void btl_state_update_player_opening_strike(guest::Rdram rdram);
void btl_state_update_partner_opening_strike(guest::Rdram rdram);
void btl_state_update_enemy_opening_strike(guest::Rdram rdram);
void btl_state_update_begin_turn(guest::Rdram rdram);
void btl_state_update_end_turn(guest::Rdram rdram);
void btl_state_update_begin_player_turn(guest::Rdram rdram);
void btl_state_update_begin_partner_turn(guest::Rdram rdram);
void btl_state_update_end_player_turn(guest::Rdram rdram);
void btl_state_update_switch_to_player(guest::Rdram rdram);
void btl_state_update_switch_to_partner(guest::Rdram rdram);
void btl_state_update_prepare_menu(guest::Rdram rdram);
void btl_state_update_player_move(guest::Rdram rdram);
void btl_state_update_partner_move(guest::Rdram rdram);
void btl_state_update_choose_acting_enemy(guest::Rdram rdram);
void btl_state_update_enemy_move(guest::Rdram rdram);
void btl_state_update_after_player_move(guest::Rdram rdram);
void btl_state_update_after_partner_move(guest::Rdram rdram);
void btl_state_update_run_away(guest::Rdram rdram);
void btl_state_update_player_guard(guest::Rdram rdram);
void btl_state_update_victory(guest::Rdram rdram);
void btl_state_update_defeat(guest::Rdram rdram);
void btl_state_update_return_to_menu(guest::Rdram rdram);
void btl_state_update_change_partner(guest::Rdram rdram);
void btl_state_update_scripted_end(guest::Rdram rdram);
void btl_state_update_celebration(guest::Rdram rdram);
void btl_state_update_end_demo_battle(guest::Rdram rdram);

// The script functions that switch the partner's after-image trail on and off.
int32_t EnablePartnerAfterImage(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t DisablePartnerAfterImage(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

// The turn bonus of the player data: counted down at every turn start (and at the player's
// opening strike, which arms only kinds 3 and 4) and armed in the battle record.
void btl_roll_turn_bonus(guest::Rdram rdram);
void btl_roll_opening_strike_bonus(guest::Rdram rdram);

}  // namespace game
