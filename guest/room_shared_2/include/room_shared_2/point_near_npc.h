#pragma once

// The point near an NPC: the script function that places a point beside one NPC of its
// room, a fixed distance from the NPC along the NPC's angle turned by camera 0's yaw and
// 180 degrees, and a fixed height above it; the point, truncated, goes to the script's
// locals 0, 1 and 2.

#include <cstdint>

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// What differs between the copies: the NPC, the distance and the height (the bits of
// single-precision values).
struct PointNearNpcCopy {
  uint32_t npc_id;
  uint32_t distance_bits;
  uint32_t height_bits;
};

// No script arguments; returns 2. The copy's NPC must exist in the active NPC list.
int32_t GetPointNearNpc(guest::Rdram rdram, const PointNearNpcCopy& copy, ScriptInstance script, bool isInitialCall);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<PointNearNpcCopy> kGetPointNearNpcCopies[] = {
#include "copies/GetPointNearNpc.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kGetPointNearNpcCounts[] = {
#include "copies/GetPointNearNpc.inc"
};
#undef COPY_COUNT

}  // namespace game
