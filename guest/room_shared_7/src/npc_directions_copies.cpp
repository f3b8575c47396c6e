// The copies of the direction functions, once or twice in each watch room.

#include "room_shared_7/npc_directions.h"

namespace game {

GUEST_COPY_COUNTS(kGetPointFromPlayerTowardNpcCopies, kGetPointFromPlayerTowardNpcCounts);
GUEST_COPY_FAMILY(kGetPointFromPlayerTowardNpcCopies, GetPointFromPlayerTowardNpc)
GUEST_COPY_COUNTS(kGetAngleBetweenIntPointsCopies, kGetAngleBetweenIntPointsCounts);
GUEST_COPY_FAMILY(kGetAngleBetweenIntPointsCopies, GetAngleBetweenIntPoints)

}  // namespace game
