#pragma once

// Ground-plane arithmetic of the battle's movement code: moving a point along a heading,
// and the dust of footsteps (a puff every fifth step after a walk starts) and landings.

#include "battle_core/battle_core.h"
#include "guest/function.h"
#include "guest/global.h"

namespace game {

inline constexpr guest::Global<int16_t> step_dust_counter{0x802938A8};
inline constexpr guest::Global<float> landing_dust_angle{0x802938A4};

inline constexpr int32_t kStepDustStartWalk = 1;
inline constexpr int32_t kStepDustLanding = 2;

// Moves (x, z) of the three floats at `position` by `distance` along `heading` degrees.
void offset_xz_by_heading(guest::Rdram rdram, guest::addr_t position, float distance, float heading);
void offset_xz_by_heading_2(guest::Rdram rdram, guest::addr_t position, float distance, float heading);
void offset_xz_by_heading_3(guest::Rdram rdram, guest::addr_t position, float distance, float heading);
void emit_step_dust(guest::Rdram rdram, int32_t mode, float x, float y, float z, float heading);

}  // namespace game
