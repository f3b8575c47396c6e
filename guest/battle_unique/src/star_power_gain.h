#pragma once

// The star power that the star-power overlays give back, in 1/256 of a unit.

#include "game_data/player_stats.h"

namespace game {

inline constexpr int32_t kStarPowerUnit = 256;
inline constexpr int32_t kStarPowerHalfUnit = 128;
inline constexpr int32_t kStarPowerAbilityA = 48, kStarPowerAbilityB = 49;
// The results left in local 0.
inline constexpr int32_t kStarPowerStillBelow = 0, kStarPowerAlreadyFull = 1, kStarPowerNowFull = 2;

inline int32_t star_power_cap(guest::Rdram rdram) { return player_stats(rdram).star_power_bars() * kStarPowerUnit; }

}  // namespace game
