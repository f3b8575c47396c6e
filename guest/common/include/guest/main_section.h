#pragma once

// The resident main section, row 0 of the game's table.

#include "guest/section.h"

namespace guest {

GUEST_SECTION(kMainSection, 0);

}  // namespace guest
