#pragma once

// The script local-variable stash: a one-slot stash for a script's 16 local words
// that 78 rooms carry (85 copies), each copy with a stash word of its own in its
// room's data. A call that finds the stash empty keeps the caller's local words in a
// new 64-byte block; the next call gives them to its own caller and frees the block.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// What a copy has of its own: the word that holds its stash block (0: empty).
struct LocalsStashCopy {
  guest::addr_t stash_word;
};

// Stashes or restores the caller's local words and returns 2. When no block can be
// had the stash stays empty and nothing is copied.
int32_t SwapLocalsWithSaved(guest::Rdram rdram, const LocalsStashCopy& copy, ScriptInstance script, bool isInitialCall);

// The copies, the game's counts of them and the size of each, from the
// game's data (guest/common/data/copies).
#define COPY_ROW(section, address, stash_word) {section, address, {stash_word}},
inline constexpr guest::CopyRow<LocalsStashCopy> kSwapLocalsWithSavedCopies[] = {
#include "copies/SwapLocalsWithSaved.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kSwapLocalsWithSavedCounts[] = {
#include "copies/SwapLocalsWithSaved.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kSwapLocalsWithSavedSize =
#include "copies/SwapLocalsWithSaved.inc"
    ;
#undef COPY_SIZE

}  // namespace game
