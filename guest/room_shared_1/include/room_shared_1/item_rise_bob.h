#pragma once

// The rise and bob of an item entity, the native script function that rooms call to
// lift an item into a hover: it rises 20 units above its height at the command's start
// along a cosine ease over 31 calls, then bobs between 14 and 20 units above it, one
// swing every 40 calls. Only the item's height changes. It shares its source with the
// item kind-flag test, whose copy follows each of its copies.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// Local word 0 names the item entity's slot. The command's state words: 1 the phase (0
// rising, 1 bobbing, any other moves nothing), 2 the base height (a float), 3 the rise's
// call counter or the bob angle in whole degrees. Returns 0: the command never
// finishes. A slot with no item entity (or none of the 256) is not written.
int32_t RaiseAndBobItemEntity(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);

// The copies, the game's counts of them and the size of each, from the
// game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kRaiseAndBobItemEntityCopies[] = {
#include "copies/RaiseAndBobItemEntity.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kRaiseAndBobItemEntityCounts[] = {
#include "copies/RaiseAndBobItemEntity.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kRaiseAndBobItemEntitySize =
#include "copies/RaiseAndBobItemEntity.inc"
    ;
#undef COPY_SIZE

}  // namespace game
