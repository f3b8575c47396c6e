// The copies of the rooms' entrance, player-point, stick and camera-yaw unit, each
// function at its own offset from its unit's base.

#include "room_shared_3/entrance_stick_camera.h"

namespace game {

GUEST_COPY_COUNTS(kDisablePlayerMenusAndAbilitiesCopies, kDisablePlayerMenusAndAbilitiesCounts);
GUEST_COPY_FAMILY(kDisablePlayerMenusAndAbilitiesCopies, DisablePlayerMenusAndAbilities,
                  kDisablePlayerMenusAndAbilitiesSize)
GUEST_COPY_COUNTS(kWaitForStickDownOnColliderCopies, kWaitForStickDownOnColliderCounts);
GUEST_COPY_FAMILY(kWaitForStickDownOnColliderCopies, WaitForStickDownOnCollider, kWaitForStickDownOnColliderSize)
GUEST_COPY_COUNTS(kGetEntranceCoordsCopies, kGetEntranceCoordsCounts);
GUEST_COPY_FAMILY(kGetEntranceCoordsCopies, GetEntranceCoords, kGetEntranceCoordsSize)
GUEST_COPY_COUNTS(kGetOppositeCameraYawCopies, kGetOppositeCameraYawCounts);
GUEST_COPY_FAMILY(kGetOppositeCameraYawCopies, GetOppositeCameraYaw, kGetOppositeCameraYawSize)
GUEST_COPY_COUNTS(kGetPointAtDistanceAheadOfPlayerCopies, kGetPointAtDistanceAheadOfPlayerCounts);
GUEST_COPY_FAMILY(kGetPointAtDistanceAheadOfPlayerCopies, GetPointAtDistanceAheadOfPlayer,
                  kGetPointAtDistanceAheadOfPlayerSize)

}  // namespace game
