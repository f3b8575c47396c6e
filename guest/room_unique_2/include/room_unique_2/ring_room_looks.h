#pragma once

// Room-only code of the ring rooms that the shared ring functions call in their own room:
// the look a ring NPC gets by its angle.

#include "game_states/npc_record.h"
#include "guest/section.h"
#include "recomp/guest_function.h"

namespace game {

GUEST_SECTION(kRingRoomSection556, 556);
GUEST_SECTION(kRingRoomSection559, 559);

// (npc): facing the viewer (angle above 340 or below 20) drawn plainly, otherwise
// translucent with kind 7 of the image effect, 255 (section 556) or 0 (section 559) its
// second parameter.
void obk_04_set_member_look_by_yaw(guest::Rdram rdram, NpcRecord npc);
void obk_08_update_npc_facing_fx(guest::Rdram rdram, NpcRecord npc);

}  // namespace game
