#pragma once

// Abilities granted by equipped badges: every system asks through one query how many
// equipped badges grant an ability.

#include "guest/function.h"

namespace game {

inline constexpr guest::addr_t kItemTable = 0x800878E0;  // 32-byte records by item id
inline constexpr uint32_t kItemRecordSize = 0x20;
inline constexpr uint32_t kItemKindFlags = 0x18;  // u16: the item's kind flags
inline constexpr uint32_t kItemMoveId = 0x1A;     // u8: the move a badge grants
inline constexpr int32_t kAbilityCount = 56;
// Abilities the encounter system tests.
inline constexpr int32_t kAbilityNoFirstStrike = 17;
inline constexpr int32_t kAbilityBeatWeak = 40;
inline constexpr int32_t kAbilityWeakNoStrike = 42;
inline constexpr int32_t kAbilityBeatAll = 45;

int32_t is_ability_active(guest::Rdram rdram, int32_t ability);

}  // namespace game
