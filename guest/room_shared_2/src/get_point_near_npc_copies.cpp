// The copies of GetPointNearNpc, one in each of its six rooms.

#include "room_shared_2/point_near_npc.h"

namespace game {

GUEST_COPY_COUNTS(kGetPointNearNpcCopies, kGetPointNearNpcCounts);
GUEST_COPY_FAMILY(kGetPointNearNpcCopies, GetPointNearNpc)

}  // namespace game
