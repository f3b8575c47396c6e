// The placements of the player and camera script values.

#include "room_shared_9/player_camera_values.h"

namespace game {

// Hands the player and camera script functions to GUEST_COPY_FAMILY, one line for each. The family
// name is the function's name with a k in front and Copies behind, a pattern that a new line
// should follow.
GUEST_COPY_FAMILY(kSetPlayerByte0DCopies, SetPlayerByte0D)
GUEST_COPY_FAMILY(kSetPlayerYOnFloorColliderCopies, SetPlayerYOnFloorCollider)
GUEST_COPY_FAMILY(kGetPlayerAnglesCopies, GetPlayerAngles)
GUEST_COPY_FAMILY(kSetCamera0FieldOfViewCopies, SetCamera0FieldOfView)
GUEST_COPY_FAMILY(kSetCamera0ControlParamCopies, SetCamera0ControlParam)
GUEST_COPY_FAMILY(kSetCurrentPartnerByteCopies, SetCurrentPartnerByte)
GUEST_COPY_FAMILY(kSetSceneAlphaHalfwordCopies, SetSceneAlphaHalfword)
GUEST_COPY_FAMILY(kSineTimes20Copies, SineTimes20)
GUEST_COPY_FAMILY(kWatchPlayerHeightBandsLowCopies, WatchPlayerHeightBandsLow)
GUEST_COPY_FAMILY(kWatchPlayerHeightBandsHighCopies, WatchPlayerHeightBandsHigh)

}  // namespace game
