#pragma once

// Effect 0x0F spawns: the native script functions with which two rooms start effect
// 0x0F, an effect that sets out from a start point toward an end point. One takes
// everything from its arguments; three spawn a falling effect at random around the
// player, placed by camera 0's heading and the room's side angle.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// What a falling-effect copy has of its own: the room's double, in radians, by which the
// start and end points turn to either side of camera 0's heading.
struct FallingEffectCopy {
  guest::addr_t side_angle;
};

// (variant, start x, y, z, end x, y, z, speed): spawns the effect with them, the
// variant truncated toward zero. Returns 2.
int32_t SpawnEffect0FFromArgs(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                              bool isInitialCall);
// Variant 0 falling from 200 above the player, 600 to 700 beyond the player as camera 0
// sees it. Returns 2.
int32_t SpawnFallingEffectFar(guest::Rdram rdram, const FallingEffectCopy& copy, ScriptInstance script,
                              bool isInitialCall);
// Variant 1, 50 to 150 in front of the player toward camera 0, only while the player is
// below 250. Returns 2.
int32_t SpawnFallingEffectNear(guest::Rdram rdram, const FallingEffectCopy& copy, ScriptInstance script,
                               bool isInitialCall);
// Variant 2, within 50 of the player along camera 0's line, only while the player's z is
// 200 or more; the start point goes into local words 1 to 3. Returns 2.
int32_t SpawnFallingEffectAtPlayer(guest::Rdram rdram, const FallingEffectCopy& copy, ScriptInstance script,
                                   bool isInitialCall);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kSpawnEffect0FFromArgsCopies[] = {
#include "copies/SpawnEffect0FFromArgs.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address, side_angle) {section, address, {side_angle}},
inline constexpr guest::CopyRow<FallingEffectCopy> kSpawnFallingEffectFarCopies[] = {
#include "copies/SpawnFallingEffectFar.inc"
};
inline constexpr guest::CopyRow<FallingEffectCopy> kSpawnFallingEffectNearCopies[] = {
#include "copies/SpawnFallingEffectNear.inc"
};
inline constexpr guest::CopyRow<FallingEffectCopy> kSpawnFallingEffectAtPlayerCopies[] = {
#include "copies/SpawnFallingEffectAtPlayer.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kSpawnEffect0FFromArgsCounts[] = {
#include "copies/SpawnEffect0FFromArgs.inc"
};
inline constexpr guest::CopyCount kSpawnFallingEffectFarCounts[] = {
#include "copies/SpawnFallingEffectFar.inc"
};
inline constexpr guest::CopyCount kSpawnFallingEffectNearCounts[] = {
#include "copies/SpawnFallingEffectNear.inc"
};
inline constexpr guest::CopyCount kSpawnFallingEffectAtPlayerCounts[] = {
#include "copies/SpawnFallingEffectAtPlayer.inc"
};
#undef COPY_COUNT

}  // namespace game
