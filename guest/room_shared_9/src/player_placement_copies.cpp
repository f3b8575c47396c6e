// The placements of the player and partner placement functions.

#include "room_shared_9/player_placement.h"

namespace game {

GUEST_COPY_FAMILY(kMovePlayerAlongSegmentCopies, MovePlayerAlongSegment)
GUEST_COPY_FAMILY(kSnapPlayerToFloorCopies, SnapPlayerToFloor)
GUEST_COPY_FAMILY(kTestPlayerPushingColliderCopies, TestPlayerPushingCollider)
GUEST_COPY_FAMILY(kRestartPartnerFollowCopies, RestartPartnerFollow)
GUEST_COPY_FAMILY(kRestartPartnerFollowAtOffsetCopies, RestartPartnerFollowAtOffset)

}  // namespace game
