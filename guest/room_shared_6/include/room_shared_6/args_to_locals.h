#pragma once

// The script argument copy: a script function with which a room script sets its local
// words 2 to 11 in one command. Its copies differ in nothing but their place.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// The local words the copy sets: argument k (from 0) goes to local word kFirstLocal + k.
inline constexpr int kArgsToLocalsFirstLocal = 2;
inline constexpr int kArgsToLocalsCount = 10;

// Script arguments: ten integers, resolved one after the other, each stored before the
// next is resolved (so an argument naming a local word set earlier in the call reads
// the new value). Returns 2; the argument pointer is left where it was.
int32_t CopyArgsToLocals(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                         bool isInitialCall);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kCopyArgsToLocalsCopies[] = {
#include "copies/CopyArgsToLocals.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kCopyArgsToLocalsCounts[] = {
#include "copies/CopyArgsToLocals.inc"
};
#undef COPY_COUNT

}  // namespace game
