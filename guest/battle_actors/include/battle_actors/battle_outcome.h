#pragma once

// The checks the battle states make while a turn runs: whether the enemy side is cleared,
// ending the battle flow when one side is finished, clearing every actor's per-turn
// counters before a move, and the player part's animation table for the kind of battle.

#include "game_data/battle_launch.h"
#include "game_data/battle_section.h"
#include "guest/global.h"
#include "recomp/guest_function.h"

namespace game {

// The states the outcome checks enter.
inline constexpr int32_t kBattleStateVictory = 26;
inline constexpr int32_t kBattleStatePlayerDown = 27;

// The animation id the player's part takes in a special-mode battle.
inline constexpr int32_t kSpecialModePlayerAnim = 0xA0002;

// 1 when no enemy slot holds an actor that counts (flags without 0x4000 and 0x400000).
int32_t btl_enemy_side_cleared(guest::Rdram rdram);
// Each enters its state and answers 1 when its side is finished, else 0.
int32_t btl_finish_if_enemies_gone(guest::Rdram rdram);
int32_t btl_finish_if_player_down(guest::Rdram rdram);
void btl_clear_actor_turn_counters(guest::Rdram rdram);
void btl_refresh_player_anim_table(guest::Rdram rdram);

}  // namespace game
