#pragma once

// The partner's NPC: the record the partner walks or flies with in the field.

#include "guest/global.h"

namespace game {

inline constexpr guest::Global<uint32_t> partner_npc{0x8010C930};  // its NpcRecord, or 0

}  // namespace game
