#pragma once

// Battle area s183's own function: two points on one ray from a centre at a random angle.

#include "game_data/script_instance.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kS183AreaSection, 183);

// (cx, cy, four variables): an angle of 0 to 360 degrees drawn at random; the points at
// 46 and at 62 from the centre along it, x and y truncated, stored inner x, inner y,
// outer x, outer y. Returns 2.
int32_t b_area_s183_GetRandomRingPoints(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
