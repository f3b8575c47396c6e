#pragma once

// The town rooms' circle point, table match and player spin: native script functions
// that give the offset to a point on a circle chosen by the camera's yaw, compare local 0
// with the room's match table while counting attempts and matches, and spin the
// player's heading.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// What a match copy has of its own: its room's match table (unsigned bytes).
struct TableMatchCopy {
  guest::addr_t match_table;
};

// Arguments: reference x, reference z, radius, and the variables of the x and z offsets
// from the reference to the point at the radius from the centre in array elements 1
// and 3, a quarter turn from the current camera's whole-degree yaw. Returns 2.
int32_t GetCameraCirclePointDelta(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                  bool isInitialCall);
// Local 0 := 1 when it equals the table's entry at save byte 352, else 0; counts the
// attempt (up to 999) and the match. Returns 2.
int32_t CheckTableMatch(guest::Rdram rdram, const TableMatchCopy& copy, ScriptInstance script, bool isInitialCall);
// Turns the player's heading by 30 degrees a call (wrapped once below 360) for 61 calls,
// counting in the script's first scratch word. Returns 0, then 2 on the 61st call.
int32_t SpinPlayerHeading(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                          bool isInitialCall);

// The copies, the game's counts of them and the size of each, from the
// game's data (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kGetCameraCirclePointDeltaCopies[] = {
#include "copies/GetCameraCirclePointDelta.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSpinPlayerHeadingCopies[] = {
#include "copies/SpinPlayerHeading.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, match_table) {section, address, {match_table}},
inline constexpr guest::CopyRow<TableMatchCopy> kCheckTableMatchCopies[] = {
#include "copies/CheckTableMatch.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kGetCameraCirclePointDeltaCounts[] = {
#include "copies/GetCameraCirclePointDelta.inc"
};
inline constexpr guest::CopyCount kSpinPlayerHeadingCounts[] = {
#include "copies/SpinPlayerHeading.inc"
};
inline constexpr guest::CopyCount kCheckTableMatchCounts[] = {
#include "copies/CheckTableMatch.inc"
};
#undef COPY_COUNT
#define COPY_SIZE(bytes) bytes
inline constexpr uint32_t kGetCameraCirclePointDeltaSize =
#include "copies/GetCameraCirclePointDelta.inc"
    ;
inline constexpr uint32_t kSpinPlayerHeadingSize =
#include "copies/SpinPlayerHeading.inc"
    ;
inline constexpr uint32_t kCheckTableMatchSize =
#include "copies/CheckTableMatch.inc"
    ;
#undef COPY_SIZE

}  // namespace game
