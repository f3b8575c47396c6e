#pragma once

// The multisampling description of the render targets and raster pipelines, made
// from the antialiasing sample count and the device's support for programmable
// sample positions.

#include <cstdint>

#include "vyre/gpu/render_types.h"

namespace Vyre {

// Without custom positions there is one sample whatever count was asked; with them
// the count is used as given, and 2, 4 and 8 samples get the standard positions in
// sixteenths of a pixel (every other count keeps all positions at 0).
RenderMultisampling makeMultisampling(uint32_t sampleCount, bool customPositions);

}  // namespace Vyre
