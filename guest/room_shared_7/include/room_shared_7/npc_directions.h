#pragma once

// Two direction functions of the watch rooms: the point a fixed distance from the player
// toward an NPC (with whether the player keeps that distance), and the yaw in whole
// degrees from one ground point to another.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// What a copy of GetPointFromPlayerTowardNpc has of its own: its room's distance, the
// bits of a single-precision value.
struct PointTowardNpcCopy {
  uint32_t distance_bits;
};

// Arguments: the NPC (-1: the script's own), then the variables for the distance flag (1
// when the player is at least the distance from the NPC) and the point's x and z. An NPC
// that is not there leaves the variables as they are. Returns 2.
int32_t GetPointFromPlayerTowardNpc(guest::Rdram rdram, const PointTowardNpcCopy& copy, ScriptInstance script,
                                    bool isInitialCall);
// Arguments: the variable for the yaw, then the integers x1, z1, x2, z2. The yaw from the
// first point toward the second, truncated to whole degrees. Returns 2.
int32_t GetAngleBetweenIntPoints(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                 bool isInitialCall);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address, ...) {section, address, {__VA_ARGS__}},
inline constexpr guest::CopyRow<PointTowardNpcCopy> kGetPointFromPlayerTowardNpcCopies[] = {
#include "copies/GetPointFromPlayerTowardNpc.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetAngleBetweenIntPointsCopies[] = {
#include "copies/GetAngleBetweenIntPoints.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kGetPointFromPlayerTowardNpcCounts[] = {
#include "copies/GetPointFromPlayerTowardNpc.inc"
};
inline constexpr guest::CopyCount kGetAngleBetweenIntPointsCounts[] = {
#include "copies/GetAngleBetweenIntPoints.inc"
};
#undef COPY_COUNT

}  // namespace game
