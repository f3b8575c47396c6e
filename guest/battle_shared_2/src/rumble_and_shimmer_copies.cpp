// The copies of the rumble and shimmer-burst script functions, in the battle areas that
// carry them.

#include "battle_shared_2/rumble_and_shimmer.h"

namespace game {

GUEST_COPY_COUNTS(kTriggerRumbleCopies, kTriggerRumbleCounts);
GUEST_COPY_FAMILY(kTriggerRumbleCopies, TriggerRumble)
GUEST_COPY_COUNTS(kSpawnStarsShimmerBurstCopies, kSpawnStarsShimmerBurstCounts);
GUEST_COPY_FAMILY(kSpawnStarsShimmerBurstCopies, SpawnStarsShimmerBurst)
GUEST_COPY_COUNTS(kSpawnStarsShimmerBurstAltCopies, kSpawnStarsShimmerBurstAltCounts);
GUEST_COPY_FAMILY(kSpawnStarsShimmerBurstAltCopies, SpawnStarsShimmerBurstAlt)

}  // namespace game
