#pragma once

// Feedback to the player in battle: the native script functions with which battle-area
// scripts start the controller's vibration and spawn a burst of the stars-shimmer effect
// (in its mode 1 or 2) at a point, each handing its script's integers on to the service.

#include "game_data/script_instance.h"
#include "guest/copy.h"

namespace game {

// (strength, duration): a request to the vibration service, which may drop or shorten it.
// Returns 2.
int32_t TriggerRumble(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script, bool isInitialCall);
// (x, y, z, size as integers): the burst at the point, the size handed on as an integer.
// Returns 2.
int32_t SpawnStarsShimmerBurst(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                               bool isInitialCall);
int32_t SpawnStarsShimmerBurstAlt(guest::Rdram rdram, const guest::NoCopyValues& copy, ScriptInstance script,
                                  bool isInitialCall);

// The copies and the game's counts of them, from the game's data
// (guest/common/data/copies).
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kTriggerRumbleCopies[] = {
#include "copies/TriggerRumble.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSpawnStarsShimmerBurstCopies[] = {
#include "copies/SpawnStarsShimmerBurst.inc"
};
inline constexpr guest::CopyRow<guest::NoCopyValues> kSpawnStarsShimmerBurstAltCopies[] = {
#include "copies/SpawnStarsShimmerBurstAlt.inc"
};
#undef COPY_ROW
#define COPY_COUNT(kind, first, last, count, statement) {guest::CopyCountKind::kind, first, last, count, statement},
inline constexpr guest::CopyCount kTriggerRumbleCounts[] = {
#include "copies/TriggerRumble.inc"
};
inline constexpr guest::CopyCount kSpawnStarsShimmerBurstCounts[] = {
#include "copies/SpawnStarsShimmerBurst.inc"
};
inline constexpr guest::CopyCount kSpawnStarsShimmerBurstAltCounts[] = {
#include "copies/SpawnStarsShimmerBurstAlt.inc"
};
#undef COPY_COUNT

}  // namespace game
