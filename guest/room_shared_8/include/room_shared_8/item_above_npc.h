#pragma once

// An item entity kept above an NPC: a native script function that, once a frame, puts an
// item entity 30 units above an NPC until a variable reads 0.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// (NPC: -1 the owner, below -270,000,000 a record's address, else an id; item-entity
// index; the variable that keeps it running). The NPC and the index are taken at the
// first call (scratch words 0 and 1, the variable's word in scratch word 2). Returns 0
// while the variable is not 0, then 2.
int32_t KeepItemAboveNpc(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                         bool isInitialCall);

// The copies, the game's counts of them and the size of each copy's code, from
// the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kKeepItemAboveNpcCopies[] = {
#include "copies/KeepItemAboveNpc.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kKeepItemAboveNpcCounts[] = {
#include "copies/KeepItemAboveNpc.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kKeepItemAboveNpcSize =
#include "copies/KeepItemAboveNpc.inc"
    ;
#undef COPY_SIZE

}  // namespace game
