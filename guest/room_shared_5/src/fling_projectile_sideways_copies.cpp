// The copies of FlingProjectileSideways, one in each room with ranged attackers.

#include "room_shared_5/projectile_fling.h"

namespace game {

GUEST_COPY_COUNTS(kFlingProjectileSidewaysCopies, kFlingProjectileSidewaysCounts);
GUEST_COPY_FAMILY(kFlingProjectileSidewaysCopies, FlingProjectileSideways)

}  // namespace game
