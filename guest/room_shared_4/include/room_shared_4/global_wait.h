#pragma once

// The wait while a global holds a value: the native script function with which two
// rooms hold a script while one value of the game stays as it is (the player standing on
// one collider, a partner's field action under way).

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// What a copy has of its own: the global it reads, its width in bytes (read signed) and
// the value for which it waits.
struct GlobalWaitCopy {
  uint32_t global;
  uint32_t width;
  int32_t value;
};

// Returns 0 (called again next frame) while the copy's global equals its value, else 2;
// it reads no argument and writes nothing.
int32_t WaitWhileGlobalEquals(guest::Rdram rdram, const GlobalWaitCopy& copy, ScriptInstance script,
                              bool isInitialCall);

// The copies, the game's counts of them and the size of each, from the
// game's data (guest/common/data/copies).
#define COPY_ROW(section, address, global, width, value) {section, address, {global, width, value}},
inline constexpr guest::CopyRow<GlobalWaitCopy> kWaitWhileGlobalEqualsCopies[] = {
#include "copies/WaitWhileGlobalEquals.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kWaitWhileGlobalEqualsCounts[] = {
#include "copies/WaitWhileGlobalEquals.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kWaitWhileGlobalEqualsSize =
#include "copies/WaitWhileGlobalEquals.inc"
    ;
#undef COPY_SIZE

}  // namespace game
