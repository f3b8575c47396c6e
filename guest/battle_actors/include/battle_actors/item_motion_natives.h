#pragma once

// The script functions that move an item entity a battle script has put into the scene:
// a fall with two bounces to the right, a flight to the player, and the wait on one of
// the three countdowns the bounce sets.

#include "guest/global.h"

namespace game {

inline constexpr int32_t kItemCountdowns = 3;
inline constexpr int32_t kItemCountdownStart = 20;
inline constexpr guest::GlobalArray<int32_t, kItemCountdowns> btl_item_countdowns{0x8029FBB0};
inline constexpr guest::Global<double> btl_item_second_bounce_step{0x8029D598};  // x step of the second bounce

}  // namespace game
