#pragma once

// The field partners' entries that other systems call before the partners' overlays are
// written here.

#include "guest/call.h"
#include "guest/function.h"
#include "guest/section.h"

namespace game {

// The field overlay of the steed, the partner the player rides.
GUEST_SECTION(kSteedSection, 20);

// 1 when there is a floor beside the steed for the player to step off onto (its landing
// point then becomes the target), else 0.
int32_t world_steed_can_dismount(guest::Rdram rdram);
GUEST_PENDING(kSteedSection, 0x802BD7DC, world_steed_can_dismount)

// The field overlay of the partner the player rides on (`partner_ride`): its step,
// run by the player's update once a frame after the collision.
GUEST_SECTION(kRiddenPartnerSection, 18);
void partner_ride_step(guest::Rdram rdram);
GUEST_PENDING(kRiddenPartnerSection, 0x802BE070, partner_ride_step)

}  // namespace game
