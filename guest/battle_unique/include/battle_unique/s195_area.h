#pragma once

// Battle area s195's own function (the area loads at 0x80231000): a part's two size bytes
// into script variables.

#include "game_data/script_instance.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kS195AreaSection, 195);

// (actor id, -127 the script's own; part index; two variables): the part's size byte
// +0x73 into the first, +0x72 into the second, both unsigned. Returns 2.
int32_t GetPartSize(guest::Rdram rdram, ScriptInstance script, bool isInitialCall);

}  // namespace game
