// The copies of the orbiting effect trio, one in each room that carries it.

#include "room_shared_4/orbit_effect_trio.h"

namespace game {

GUEST_COPY_COUNTS(kOrbitEffectTrioCopies, kOrbitEffectTrioCounts);
GUEST_COPY_FAMILY(kOrbitEffectTrioCopies, OrbitEffectTrio, kOrbitEffectTrioSize)

}  // namespace game
