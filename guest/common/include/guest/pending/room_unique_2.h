#pragma once

// Room-only code of the ring rooms that the shared ring functions call in their own room:
// the image effect a ring NPC gets by its angle. Their bodies are still to come; the rows
// below type the calls.

#include "guest/call.h"
#include "guest/section.h"

namespace game {

GUEST_SECTION(kRingRoomSection556, 556);
GUEST_SECTION(kRingRoomSection559, 559);

// (npc): facing the viewer (angle above 340 or below 20) drawn plainly, otherwise
// translucent with kind 7 of the image effect, 255 (or 0) its third parameter.
void npc_imgfx_by_angle_p255(guest::Rdram rdram, guest::addr_t npc);
GUEST_PENDING(kRingRoomSection556, 0x802400D0, npc_imgfx_by_angle_p255)
void npc_imgfx_by_angle_p0(guest::Rdram rdram, guest::addr_t npc);
GUEST_PENDING(kRingRoomSection559, 0x80240920, npc_imgfx_by_angle_p0)

}  // namespace game
