// The copies of RunArcProjectile, one in each room with ranged attackers.

#include "room_shared_5/arc_projectile.h"

namespace game {

GUEST_COPY_COUNTS(kRunArcProjectileCopies, kRunArcProjectileCounts);
GUEST_COPY_FAMILY(kRunArcProjectileCopies, RunArcProjectile)

}  // namespace game
