#pragma once

// The world render: once per enabled camera, the camera's render state (viewport,
// scissor, modes, clip ratio, projection), its billboard matrix, and the draw passes
// of the world's object systems in a fixed order.

#include "recomp/guest_function.h"

namespace game {

// 0: cameras 0 to 2; 1: camera 3 only.
void render_cameras(guest::Rdram rdram, int32_t which);

}  // namespace game
