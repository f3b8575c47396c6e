#pragma once

// Battle area s180's own function: a HUD icon made on the screen for its enemy.

#include "game_data/script_instance.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kS180AreaSection, 180);

// (x, y floats, variable): makes the icon at (trunc x, trunc y), zoomed 1.5 and shown,
// stores its id in the variable and marks actor type 139 as known in this battle.
// Returns 2.
int32_t b_area_s180_CreateHudIcon(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
