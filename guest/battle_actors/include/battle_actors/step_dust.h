#pragma once

// Ground-plane arithmetic of the battle's movement code: moving a point along a heading,
// and the dust of footsteps (a puff every fifth step after a walk starts) and landings.

#include "data/battle_actors.h"
#include "game_data/battle_section.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_DATA(kBattleSection, 0x802938A8, step_dust_counter, guest::Global<int16_t>)
GUEST_DATA(kBattleSection, 0x802938A4, landing_dust_angle, guest::Global<float>)

inline constexpr int32_t kStepDustStartWalk = 1;
inline constexpr int32_t kStepDustLanding = 2;

// Moves (x, z) of the three floats at `position` by `distance` along `heading` degrees.
void offset_xz_by_heading(guest::Rdram rdram, guest::addr_t position, float distance, float heading);
void offset_xz_by_heading_2(guest::Rdram rdram, guest::addr_t position, float distance, float heading);
void offset_xz_by_heading_3(guest::Rdram rdram, guest::addr_t position, float distance, float heading);
void emit_step_dust(guest::Rdram rdram, int32_t mode, float x, float y, float z, float heading);

}  // namespace game
