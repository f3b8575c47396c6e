#pragma once

// Two floor tests of the battle code that data reaches by their guest addresses alone.

#include "recomp/guest_function.h"

namespace game {

inline constexpr float kFloorProbeYaw = 90.0f;
inline constexpr float kHeightCodeLimit = 100.0f;
inline constexpr int32_t kHeightCodeAbove = 28;

// 1 when the three-ray probe (`radius` wide) finds a floor within `limit` below
// (x, y, z), the first collider it leaves is collider 1 and the flags of its two
// colliders have exactly bit 0x1 in common; else 0.
int32_t probe_floor_marked(guest::Rdram rdram, float x, float y, float z, float limit, float radius);
// 28 when `height` is above 100, else 0; the first argument is not read.
int32_t height_code_above_100(guest::Rdram rdram, float unused, float height);

}  // namespace game
