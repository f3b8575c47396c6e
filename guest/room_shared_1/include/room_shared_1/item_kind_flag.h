#pragma once

// The item kind-flag test, the native script function that rooms call to learn whether
// an item is of the kind that kind flag 0x40 marks (the items the inventory keeps in
// its 128-entry list rather than its 10-entry one).

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// Script argument: the item id. Local word 0 receives 1 when the item's kind flags have
// bit 0x40 and 0 otherwise (the argument is resolved first, so it may be local word 0
// itself); returns 2. An id outside 0 to 0xFFFF names no record of the item table and
// answers 0 without reading it.
int32_t TestItemKindFlag40(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                           bool isInitialCall);

// The copies, the game's counts of them and the size of each, from the
// game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kTestItemKindFlag40Copies[] = {
#include "copies/TestItemKindFlag40.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kTestItemKindFlag40Counts[] = {
#include "copies/TestItemKindFlag40.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kTestItemKindFlag40Size =
#include "copies/TestItemKindFlag40.inc"
    ;
#undef COPY_SIZE

}  // namespace game
