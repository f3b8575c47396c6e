#pragma once

// The player's distance from the room's origin, the native script function with which
// three rooms of one area learn how far out the player stands.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// Local word 0 receives the player's ground-plane distance from (0, 0), truncated toward
// zero; returns 2. It reads no argument.
int32_t GetPlayerDistanceFromOrigin(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                    bool isInitialCall);

// The copies, the game's counts of them and the size of each, from the
// game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetPlayerDistanceFromOriginCopies[] = {
#include "copies/GetPlayerDistanceFromOrigin.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kGetPlayerDistanceFromOriginCounts[] = {
#include "copies/GetPlayerDistanceFromOrigin.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kGetPlayerDistanceFromOriginSize =
#include "copies/GetPlayerDistanceFromOrigin.inc"
    ;
#undef COPY_SIZE

}  // namespace game
