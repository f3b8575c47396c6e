// The placements of the rooms' camera roll.

#include "room_shared_9/camera_rolls.h"

namespace game {

GUEST_COPY_FAMILY(kSpinCameraRollCopies, SpinCameraRoll)

}  // namespace game
