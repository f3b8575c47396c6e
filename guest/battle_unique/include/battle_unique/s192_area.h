#pragma once

// Battle area s192's own function: an effect instance's position and one parameter.

#include "game_data/script_instance.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kS192AreaSection, 192);

// (instance, x, y, z integers, value float): the instance's data position := (x, y, z),
// its float +0x34 := value. Returns 2.
int32_t b_area_s192_SetEffectPosAndData34(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
