#pragma once

// Battle area s196's own function (the area loads at 0x80231000): the script actor's
// level cleared.

#include "game_data/script_instance.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kS196AreaSection, 196);

// The level byte of the script actor's blueprint := 0, for every actor of that blueprint
// until the area is loaded again. Returns 2.
int32_t b_area_s196_ClearOwnLevel(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
