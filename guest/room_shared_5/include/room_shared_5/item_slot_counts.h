#pragma once

// Item-slot counts: the native script functions with which six rooms learn how full the
// player's ten-slot item list is. Three variants of one source, differing only in the
// count they take and the local variable that receives it; none reads an argument.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// The occupied slots (0 to 10) into local variable 0. Returns 2.
int32_t GetUsedItemSlots(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                         bool isInitialCall);
// The free slots (0 to 10) into local variable 0. Returns 2.
int32_t GetFreeItemSlots(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                         bool isInitialCall);
// The free slots (0 to 10) into local variable 1. Returns 2.
int32_t GetFreeItemSlotsToLocal1(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                 bool isInitialCall);

// The copies and the size of each, from the game's data (guest/common/data/copies); the
// game's counts take in the six rooms of the three variants together, so no family has a
// count of its own.
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetUsedItemSlotsCopies[] = {
#include "copies/GetUsedItemSlots.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetFreeItemSlotsCopies[] = {
#include "copies/GetFreeItemSlots.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetFreeItemSlotsToLocal1Copies[] = {
#include "copies/GetFreeItemSlotsToLocal1.inc"
};
#undef COPY_ROW
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kItemSlotCountSize =
#include "copies/GetUsedItemSlots.inc"
    ;
#undef COPY_SIZE

}  // namespace game
