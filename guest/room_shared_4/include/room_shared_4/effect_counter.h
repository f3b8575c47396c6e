#pragma once

// The effect counter of the rooms that orbit an effect trio: a native script function
// that counts one up in the data of the effect instance its argument names.

#include "game_data/matrix.h"
#include "game_data/script_instance.h"
#include "guest/copy.h"
#include "recomp/guest_record.h"

namespace game {

// The words of an orbited effect instance's data record that the room's functions write,
// whatever the effect's kind.
struct OrbitedEffectData : guest::Record<OrbitedEffectData, 0x50> {
  using Record::Record;
  GUEST_SUBRECORD(Vec3f, place, 0x10);
  GUEST_FIELD(int32_t, counter, 0x1C);
  GUEST_FIELD(int32_t, countdown, 0x4C);  // the orbit's last 16 counts
};

// Argument: the guest address of an effect instance; adds 1 to its data's counter
// (wrapping). Returns 2.
int32_t IncrementEffectCounter(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);

// The copies, the game's counts of them and the size of each, from the
// game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kIncrementEffectCounterCopies[] = {
#include "copies/IncrementEffectCounter.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kIncrementEffectCounterCounts[] = {
#include "copies/IncrementEffectCounter.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kIncrementEffectCounterSize =
#include "copies/IncrementEffectCounter.inc"
    ;
#undef COPY_SIZE

}  // namespace game
