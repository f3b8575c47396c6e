#pragma once

// The battle actors' routines that the turn states call between actions: whether the enemy
// side is cleared, the two checks that end a battle's flow when one side is finished, the
// per-turn counters' reset, the player part's animation table and the FP cost of the
// chosen move. Rows here until their bodies land.

#include "battle_core/battle_core.h"
#include "guest/call.h"
#include "guest/function.h"

namespace game {

// 1 when no enemy slot holds an actor that still counts, else 0.
int32_t btl_enemy_side_cleared(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x802633E8, btl_enemy_side_cleared)
// With the enemy side cleared: the victory state is entered and 1 answered; else 0.
int32_t btl_finish_if_enemies_gone(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80263434, btl_finish_if_enemies_gone)
// With the player's HP gone: the state and sub-state kept, the defeat state entered and 1
// answered; else 0.
int32_t btl_finish_if_player_down(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80263464, btl_finish_if_player_down)
void btl_clear_actor_turn_counters(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80263C60, btl_clear_actor_turn_counters)
void btl_refresh_player_anim_table(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80260A60, btl_refresh_player_anim_table)
// Lowers the player's FP by the cost of the chosen move.
void deduct_move_fp_cost(guest::Rdram rdram);
GUEST_PENDING(kBattleSection, 0x80263BC8, deduct_move_fp_cost)

}  // namespace game
