#pragma once

// The key of a recorded draw call for the draw-call presets: its combine, other-mode and
// geometry-mode words and the texture hashes of its tiles.

#include "vyre/hle/workload.h"
#include "vyre/presets/draw_call_presets.h"

namespace Vyre {

DrawCallFilter buildDrawCallFilter(const DrawCall& call, const Workload& workload);

}  // namespace Vyre
