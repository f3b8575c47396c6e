// The placements of the point tests and enemy actions.

#include "room_shared_9/point_tests.h"

namespace game {

GUEST_COPY_FAMILY(kGetAngleBetweenPointsCopies, GetAngleBetweenPoints)
GUEST_COPY_FAMILY(kTestPlayerActionNearPointCopies, TestPlayerActionNearPoint)
GUEST_COPY_FAMILY(kGetPlayerDistanceBandCopies, GetPlayerDistanceBand)
GUEST_COPY_FAMILY(kDropItemsFromNpcCopies, DropItemsFromNpc)
GUEST_COPY_FAMILY(kAiPauseStartFace270Copies, ai_pause_start_face_270)

}  // namespace game
