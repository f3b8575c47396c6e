// The copies of the move, item and star-power overlays' effect spawners, one or two in
// each overlay that carries them.

#include "battle_shared_2/effect_spawners.h"

namespace game {

GUEST_COPY_COUNTS(kSpawnEffect40AtCopies, kSpawnEffect40AtCounts);
GUEST_COPY_FAMILY(kSpawnEffect40AtCopies, SpawnEffect40At, kSpawnEffect40AtSize)
GUEST_COPY_COUNTS(kSpawnDamageStarsAtCopies, kSpawnDamageStarsAtCounts);
GUEST_COPY_FAMILY(kSpawnDamageStarsAtCopies, SpawnDamageStarsAt, kSpawnDamageStarsAtSize)
GUEST_COPY_COUNTS(kSpawnEffect36OnTargetCopies, kSpawnEffect36OnTargetCounts);
GUEST_COPY_FAMILY(kSpawnEffect36OnTargetCopies, SpawnEffect36OnTarget, kSpawnEffect36OnTargetSize)

}  // namespace game
