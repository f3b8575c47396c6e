// The copies of the effect trio, one of each function in every town room that carries
// it.

#include "room_shared_4/effect_trio.h"

namespace game {

// Copies and counts must come from the same function, or one function's rows would be set against
// another's counts.
GUEST_COPY_COUNTS(kSpawnEffectTrioCopies, kSpawnEffectTrioCounts);
// The rows supply the copy argument, here the addresses of the lead, mid and tail words.
GUEST_COPY_FAMILY(kSpawnEffectTrioCopies, SpawnEffectTrio, kSpawnEffectTrioSize)
GUEST_COPY_COUNTS(kDismissEffectTrioCopies, kDismissEffectTrioCounts);
// These rows must name the same room words as the spawn's, plus the hook id's.
GUEST_COPY_FAMILY(kDismissEffectTrioCopies, DismissEffectTrio, kDismissEffectTrioSize)
GUEST_COPY_COUNTS(kSetTrioLeadPeriodCopies, kSetTrioLeadPeriodCounts);
GUEST_COPY_FAMILY(kSetTrioLeadPeriodCopies, SetTrioLeadPeriod, kSetTrioLeadPeriodSize)
GUEST_COPY_COUNTS(kSetTrioLeadShadeCopies, kSetTrioLeadShadeCounts);
GUEST_COPY_FAMILY(kSetTrioLeadShadeCopies, SetTrioLeadShade, kSetTrioLeadShadeSize)
GUEST_COPY_COUNTS(kSetTrioTailStillCopies, kSetTrioTailStillCounts);
// The three tail setters share one copy type but keep separate tables and sizes.
GUEST_COPY_FAMILY(kSetTrioTailStillCopies, SetTrioTailStill, kSetTrioTailStillSize)
GUEST_COPY_COUNTS(kSetTrioTailCycleFiveCopies, kSetTrioTailCycleFiveCounts);
GUEST_COPY_FAMILY(kSetTrioTailCycleFiveCopies, SetTrioTailCycleFive, kSetTrioTailCycleFiveSize)
GUEST_COPY_COUNTS(kSetTrioTailCycleFourCopies, kSetTrioTailCycleFourCounts);
GUEST_COPY_FAMILY(kSetTrioTailCycleFourCopies, SetTrioTailCycleFour, kSetTrioTailCycleFourSize)

}  // namespace game
