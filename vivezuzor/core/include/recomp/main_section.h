#pragma once

// The resident main section, row 0 of the game's table: guest code and the runtime's
// native services declare their functions in it.

#include "recomp/guest_declaration.h"

namespace guest {

inline constexpr SectionNumber kMainSection{0};

}  // namespace guest
