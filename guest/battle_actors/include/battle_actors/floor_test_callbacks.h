#pragma once

// Two floor tests of the battle code that data reaches by their guest addresses alone.

#include "guest/function.h"

namespace game {

inline constexpr float kFloorProbeYaw = 90.0f;
inline constexpr float kHeightCodeLimit = 100.0f;
inline constexpr int32_t kHeightCodeAbove = 28;

// 1 when the floor under (x, y, z) lies within `limit` and the colliders the probe met
// have flag 1 in common (and the first collider's id as their common flags), else 0.
int32_t probe_floor_marked(guest::Rdram rdram, float x, float y, float z, float limit, float radius);
// 28 when `height` is above 100, else 0; the first argument is not read.
int32_t height_code_above_100(guest::Rdram rdram, float unused, float height);

}  // namespace game
