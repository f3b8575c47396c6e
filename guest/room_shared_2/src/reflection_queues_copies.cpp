// The copies of the mirrors' queueing and facing, one of each function in every mirror
// room.

#include "room_shared_2/reflection_queues.h"

namespace game {

GUEST_COPY_COUNTS(kAnimIdToFrontCopies, kAnimIdToFrontCounts);
GUEST_COPY_FAMILY(kAnimIdToFrontCopies, anim_id_to_front)
GUEST_COPY_COUNTS(kAnimIdToBackCopies, kAnimIdToBackCounts);
GUEST_COPY_FAMILY(kAnimIdToBackCopies, anim_id_to_back)
GUEST_COPY_COUNTS(kQueuePlayerFloorReflectionCopies, kQueuePlayerFloorReflectionCounts);
GUEST_COPY_FAMILY(kQueuePlayerFloorReflectionCopies, queue_player_floor_reflection)
GUEST_COPY_COUNTS(kQueuePlayerWallReflectionCopies, kQueuePlayerWallReflectionCounts);
GUEST_COPY_FAMILY(kQueuePlayerWallReflectionCopies, queue_player_wall_reflection)

}  // namespace game
