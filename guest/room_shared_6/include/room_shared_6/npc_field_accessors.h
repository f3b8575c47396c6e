#pragma once

// Script access to two fields of an NPC: its collision height read into a variable, and
// its animation changed with the old one kept in a word of the room's own data (one word
// for each pair of the functions), then given back.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// Where a pair of the animation functions keeps the animation the change replaced.
struct SavedAnimationCopy {
  guest::addr_t saved_animation;
};

// (NPC id, variable): the variable receives the NPC's collision height; an id that no NPC
// has stores nothing. Returns 2.
int32_t StoreNpcCollisionHeight(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                bool isInitialCall);
// The NPC named by local word 2 gets the animation in local word 4; the one it had is kept.
// Returns 2.
int32_t SetNpcAnimationSavingOld(guest::Rdram rdram, const SavedAnimationCopy& copy, ScriptInstance script,
                                 bool isInitialCall);
// The NPC named by local word 2 gets the kept animation. Returns 2.
int32_t RestoreSavedNpcAnimation(guest::Rdram rdram, const SavedAnimationCopy& copy, ScriptInstance script,
                                 bool isInitialCall);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kStoreNpcCollisionHeightCopies[] = {
#include "copies/StoreNpcCollisionHeight.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, saved) {section, address, {saved}},
inline constexpr guest::CopyRow<SavedAnimationCopy> kSetNpcAnimationSavingOldCopies[] = {
#include "copies/SetNpcAnimationSavingOld.inc"
};
inline constexpr guest::CopyRow<SavedAnimationCopy> kRestoreSavedNpcAnimationCopies[] = {
#include "copies/RestoreSavedNpcAnimation.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kStoreNpcCollisionHeightCounts[] = {
#include "copies/StoreNpcCollisionHeight.inc"
};
inline constexpr guest::CopyCount kSetNpcAnimationSavingOldCounts[] = {
#include "copies/SetNpcAnimationSavingOld.inc"
};
inline constexpr guest::CopyCount kRestoreSavedNpcAnimationCounts[] = {
#include "copies/RestoreSavedNpcAnimation.inc"
};
#undef COPY_COUNT

}  // namespace game
