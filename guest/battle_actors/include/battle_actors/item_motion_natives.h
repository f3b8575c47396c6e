#pragma once

// The script functions that move an item entity a battle script has put into the scene:
// a fall with two bounces to the right, a flight to the player, and the wait on one of
// the three countdowns the bounce sets.

#include "data/battle_actors.h"
#include "game_data/battle_section.h"
#include "guest/data.h"
#include "guest/global.h"

namespace game {

inline constexpr int32_t kItemCountdowns = 3;
inline constexpr int32_t kItemCountdownStart = 20;
GUEST_DATA(guest::kNoSection, 0x8029FBB0, btl_item_countdowns, guest::GlobalArray<int32_t, 3>)
GUEST_DATA(kBattleSection, 0x8029D598, btl_item_second_bounce_step,
           guest::Global<double>)  // x step of the second bounce

}  // namespace game
