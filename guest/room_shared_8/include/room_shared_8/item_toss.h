#pragma once

// Tossing an item entity along a ballistic arc to a point in a given number of frames,
// setting it down exactly on the point at the end.

#include "game_data/script_instance.h"
#include "guest/copy.h"
#include "recomp/guest_record.h"

namespace game {

// The flight's state, from the game heap; its address is in the calling script's scratch
// word 0.
struct ItemTossState : guest::Record<ItemTossState, 0x24> {
  using Record::Record;
  GUEST_ARRAY(float, target, 0x00, 3);
  GUEST_FIELD(float, yaw, 0x0C);  // degrees, 0 toward -z
  GUEST_FIELD(float, gravity, 0x10);
  GUEST_FIELD(float, ground_speed, 0x14);
  GUEST_FIELD(float, rise_speed, 0x18);
  GUEST_FIELD(int32_t, frames_left, 0x1C);
  GUEST_FIELD(int32_t, item, 0x20);
};

// (item entity, x, y, z, frames, gravity): returns 0 while the item flies, 1 once it is
// set down on the point, 2 when the item entity is gone; the state is freed on 1 and 2.
int32_t TossItemEntityTo(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                         bool isInitialCall);

// The copies, the game's counts of them and the size of each copy's code, from
// the game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kTossItemEntityToCopies[] = {
#include "copies/TossItemEntityTo.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kTossItemEntityToCounts[] = {
#include "copies/TossItemEntityTo.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kTossItemEntityToSize =
#include "copies/TossItemEntityTo.inc"
    ;
#undef COPY_SIZE

}  // namespace game
