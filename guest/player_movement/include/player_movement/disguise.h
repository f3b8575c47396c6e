#pragma once

// The second character's disguise: an NPC with a chosen look that stands in for the
// player's sprite while `disguised` is set.

#include "data/player_movement.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/resident_sections.h"

namespace game {

// By disguise kind: the address of the disguise NPC's animation list.
GUEST_DATA(guest::kSection1, 0x800F7C7C, disguise_anim_lists, guest::GlobalArray<uint32_t, 16>)

// Creates the disguise NPC at the player; its record, or 0 for kind 0.
uint32_t player_create_disguise_npc(guest::Rdram rdram, int32_t kind);
// Ends the disguise: through the disguise action when via_action is non-zero, else at once.
void player_end_proxy_npc(guest::Rdram rdram, int32_t via_action);
// The lateral test beside the player on the screen side: a collider id or -1.
int32_t player_test_side_clearance(guest::Rdram rdram);

}  // namespace game
