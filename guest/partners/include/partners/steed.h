#pragma once

// The steed overlay: the partner the player rides.

#include "partners/partner_overlays.h"

namespace game {

GUEST_SECTION(kSteedSection, 20);

// 1 when there is a floor beside the steed for the player to step off onto (its landing
// point then becomes the target), else 0.
int32_t world_steed_can_dismount(guest::Rdram rdram);
GUEST_PENDING(kSteedSection, 0x802BD7DC, world_steed_can_dismount)

}  // namespace game
