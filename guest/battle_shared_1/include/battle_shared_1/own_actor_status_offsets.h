#pragma once

// Where the status display and the status icons of a battle script's own actor appear:
// the native script function with which battle scripts give the four offsets as whole
// values, stored as the actor's adjustments to its blueprint's defaults.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// (display x, display y, icons x, icons y): each adjustment byte of the script's own
// actor becomes the value less the blueprint's default, in its low 8 bits (nothing is
// clamped). Returns 2.
int32_t SetOwnActorAdjustBytes(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);

// The copies, the game's counts of them and the size of each copy's code, from
// the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kSetOwnActorAdjustBytesCopies[] = {
#include "copies/SetOwnActorAdjustBytes.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kSetOwnActorAdjustBytesCounts[] = {
#include "copies/SetOwnActorAdjustBytes.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kSetOwnActorAdjustBytesSize =
#include "copies/SetOwnActorAdjustBytes.inc"
    ;
#undef COPY_SIZE

}  // namespace game
