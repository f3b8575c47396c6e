#pragma once

// Reading and setting the world position of an entity or an item entity that a script
// names by index: the readers store the position as integers in three variables, the
// writers set it from three integers.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// (index; x, y, z variables): each coordinate truncated toward zero. Returns 2.
int32_t ReadEntityPosition(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                           bool isInitialCall);
int32_t ReadItemEntityPosition(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);
// (index, x, y, z as integers). Returns 2.
int32_t WriteEntityPosition(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                            bool isInitialCall);
int32_t WriteItemEntityPosition(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                bool isInitialCall);

// The copies, the game's counts of them and the size of each copy's code, from
// the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kReadEntityPositionCopies[] = {
#include "copies/ReadEntityPosition.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kReadItemEntityPositionCopies[] = {
#include "copies/ReadItemEntityPosition.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kWriteEntityPositionCopies[] = {
#include "copies/WriteEntityPosition.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kWriteItemEntityPositionCopies[] = {
#include "copies/WriteItemEntityPosition.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kReadEntityPositionCounts[] = {
#include "copies/ReadEntityPosition.inc"
};
inline constexpr guest::CopyCount kReadItemEntityPositionCounts[] = {
#include "copies/ReadItemEntityPosition.inc"
};
inline constexpr guest::CopyCount kWriteEntityPositionCounts[] = {
#include "copies/WriteEntityPosition.inc"
};
inline constexpr guest::CopyCount kWriteItemEntityPositionCounts[] = {
#include "copies/WriteItemEntityPosition.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kReadEntityPositionSize =
#include "copies/ReadEntityPosition.inc"
    ;
inline constexpr uint32_t kReadItemEntityPositionSize =
#include "copies/ReadItemEntityPosition.inc"
    ;
inline constexpr uint32_t kWriteEntityPositionSize =
#include "copies/WriteEntityPosition.inc"
    ;
inline constexpr uint32_t kWriteItemEntityPositionSize =
#include "copies/WriteItemEntityPosition.inc"
    ;
#undef COPY_SIZE

}  // namespace game
