#pragma once

// The cost reduction a moves-list entry shows, shared by the player's and the partner's
// lists: the player's side's cost-down badges lower it, by one each or by two each.

#include <cstdint>

#include "battle_actors/move_lists.h"
#include "battle_menus/moves_submenu.h"
#include "calls/battle_actors.h"
#include "game_data/battle_actor.h"

namespace game {

inline void fill_moves_cost_discount(guest::Rdram rdram, BattleActor player, int32_t i) {
  data::moves_entry_cost_discount(rdram, i) = 0;
  data::moves_row_cost_kind(rdram, i) = 0;
  const int32_t down = call::actor_side_has_ability(rdram, player, kCostDownAbility);
  if (down != 0) {
    data::moves_entry_cost_discount(rdram, i) += down;
    data::moves_row_cost_kind(rdram, i) = 1;
  }
  const int32_t double_down = call::actor_side_has_ability(rdram, player, kCostDownDoubleAbility);
  if (double_down != 0) {
    data::moves_entry_cost_discount(rdram, i) += 2 * double_down;
    data::moves_row_cost_kind(rdram, i) = 2;
  }
}

}  // namespace game
