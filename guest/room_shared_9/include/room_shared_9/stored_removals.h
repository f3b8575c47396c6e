#pragma once

// Script functions that take away what other code of their overlay made and kept in a
// static word of the overlay: a render hook (rooms) or an effect instance (battle areas).

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// What a copy has of its own: the overlay's word that holds the hook id or the effect.
struct StoredRemovalCopy {
  guest::addr_t stored_word;
};
// Removes the render hook whose id the word holds; returns 2. The word is left as it is.
int32_t RemoveStoredRenderHook(guest::Rdram rdram, const StoredRemovalCopy& copy, ScriptInstance script,
                               bool isInitialCall);
// Frees the effect instance whose address the word holds; returns 2. The word is left as
// it is.
int32_t FreeStoredEffect(guest::Rdram rdram, const StoredRemovalCopy& copy, ScriptInstance script, bool isInitialCall);

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address, stored_word) {section, address, {stored_word}},
inline constexpr guest::CopyRow<StoredRemovalCopy> kRemoveStoredRenderHookCopies[] = {
#include "copies/RemoveStoredRenderHook.inc"
};
inline constexpr guest::CopyRow<StoredRemovalCopy> kFreeStoredEffectCopies[] = {
#include "copies/FreeStoredEffect.inc"
};
#undef COPY_ROW

}  // namespace game
