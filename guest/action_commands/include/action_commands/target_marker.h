#pragma once

// The target marker of the commands whose mashed meter must reach a point that sweeps
// over it: two halves, above and below the meter, at the point's place along it.

#include <cstdint>

#include "action_commands/command_frame.h"

namespace game {

inline constexpr int32_t kTargetMarkerTop = 2, kTargetMarkerBottom = 3;
inline constexpr int32_t kTargetMeterDy = 28;
inline constexpr int16_t kTargetLingerFrames = 20;

// The marker's halves at the point `full - marker_value` along a meter of `full`.
void place_target_marker(guest::Rdram rdram, int32_t full);

}  // namespace game
