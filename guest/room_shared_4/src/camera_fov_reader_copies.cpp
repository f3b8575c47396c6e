// The copies of the camera field-of-view reader, one in every town room that carries it.

#include "room_shared_4/camera_fov_reader.h"

namespace game {

GUEST_COPY_COUNTS(kGetCameraFieldOfViewCopies, kGetCameraFieldOfViewCounts);
GUEST_COPY_FAMILY(kGetCameraFieldOfViewCopies, GetCameraFieldOfView, kGetCameraFieldOfViewSize)

}  // namespace game
