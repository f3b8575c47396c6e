#pragma once

// The entity-kind overlays: three code sections that share one load address, of which
// the entity system keeps the one the current area needs resident. Their kinds'
// callbacks are reached only while their section is loaded.

#include "guest/section.h"

namespace game {

// The padlock and the shattering rocks (every area not named below).
GUEST_SECTION(kEntityKindOverlay709, 709);
// The spinning flower, the plants and the angled part (areas 8 and 17).
GUEST_SECTION(kEntityKindOverlay710, 710);
// The star-box launcher and the roaming whirlwind (areas 10 and 16).
GUEST_SECTION(kEntityKindOverlay711, 711);

}  // namespace game
