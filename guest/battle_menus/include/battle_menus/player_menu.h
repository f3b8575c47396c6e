#pragma once

// Battle state 13, the player's turn menu: the swap back to the home places, the command
// wheel with the player's commands, the switch to the partner, the commands that need no
// list and the lists (jump, hammer, item command, items, further item uses, star powers,
// strategies and the partner change), each leading to a chosen action and the next
// battle state. Progress is the battle sub-state.

#include "battle_core/battle_menu_states.h"
#include "battle_menus/battle_menu_counters.h"
#include "game_data/popup_menu.h"
#include "guest/global.h"

namespace game {

// The popup menu of the battle menus' item and partner lists.
inline constexpr guest::GlobalRecord<PopupMenuRecord> btl_menu_popup{0x802ACCD0};

// The battle menus' command kinds (`BattleRecord` +0x48 and the wheel options' kinds); the
// strategies list's entries add running away (3), the guard (4), the change of members
// (5), the end of the turn (9) and the switch of the acting ally (10).
namespace menu_command {
inline constexpr int8_t kJump = 0, kHammer = 1, kItems = 2, kRunAway = 3, kGuard = 4, kChangeMember = 5,
                        kStrategies = 7, kStarPowers = 8, kEndTurn = 9, kSwitchTurn = 10;
}  // namespace menu_command

void btl_state_update_player_menu(guest::Rdram rdram);
void btl_state_draw_player_menu(guest::Rdram rdram);
// The idle state's update and draw.
void btl_state_update_nop(guest::Rdram rdram);
void btl_state_draw_nop(guest::Rdram rdram);

}  // namespace game
