#pragma once

// The partner's NPC: the record the partner walks or flies with in the field.

#include "data/player_data.h"
#include "guest/data.h"
#include "guest/global.h"

namespace game {

GUEST_DATA(guest::kNoSection, 0x8010C930, partner_npc, guest::Global<uint32_t>)  // its NpcRecord, or 0

}  // namespace game
