// The placements of the room fog set-ups.

#include "room_shared_9/room_fog.h"

namespace game {

GUEST_COPY_FAMILY(kTurnOnRoomFogCopies, TurnOnRoomFog)
GUEST_COPY_FAMILY(kSetupDarkBlueFogCopies, SetupDarkBlueFog)
GUEST_COPY_FAMILY(kSetupBlackFogCopies, SetupBlackFog)

}  // namespace game
