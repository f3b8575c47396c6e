#pragma once

// Battle area s179's own functions: landing dust at a point, and the quartering of the
// script actor's level (two copies, one per enemy file).

#include "game_data/script_instance.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kS179AreaSection, 179);

// (x, y, z): a puff of landing dust (variant 2) there. Returns 2.
int32_t SpawnLandingDustAt(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
// The level byte of the script actor's blueprint divided by 4, which every actor of that
// blueprint keeps until the area is loaded again. Return 2.
int32_t b_area_s179_QuarterOwnLevel_80218780(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);
int32_t b_area_s179_QuarterOwnLevel_80218A30(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
