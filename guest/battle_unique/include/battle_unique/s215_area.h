#pragma once

// Battle area s215 (section 215, at 0x80218000): the battle code of five enemy kinds,
// each with its own copies of a few functions (s215_effects.h, s215_part_colours.h).

#include "guest/section.h"

namespace game {

GUEST_SECTION(kS215AreaSection, 215);

}  // namespace game
