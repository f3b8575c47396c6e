// The copies of the effect 0x0F spawns, in the two rooms that carry them.

#include "room_shared_6/effect_0f_spawns.h"

namespace game {

GUEST_COPY_COUNTS(kSpawnEffect0FFromArgsCopies, kSpawnEffect0FFromArgsCounts);
GUEST_COPY_FAMILY(kSpawnEffect0FFromArgsCopies, SpawnEffect0FFromArgs)
GUEST_COPY_COUNTS(kSpawnFallingEffectFarCopies, kSpawnFallingEffectFarCounts);
GUEST_COPY_FAMILY(kSpawnFallingEffectFarCopies, SpawnFallingEffectFar)
GUEST_COPY_COUNTS(kSpawnFallingEffectNearCopies, kSpawnFallingEffectNearCounts);
GUEST_COPY_FAMILY(kSpawnFallingEffectNearCopies, SpawnFallingEffectNear)
GUEST_COPY_COUNTS(kSpawnFallingEffectAtPlayerCopies, kSpawnFallingEffectAtPlayerCounts);
GUEST_COPY_FAMILY(kSpawnFallingEffectAtPlayerCopies, SpawnFallingEffectAtPlayer)

}  // namespace game
