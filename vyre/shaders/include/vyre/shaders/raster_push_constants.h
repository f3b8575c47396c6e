#pragma once

#include <cstdint>

namespace Vyre {

// A draw's entry of the frame's render indices (binding 5 of the main set).
struct RenderIndices {
  uint32_t instanceIndex = 0;
  int32_t faceIndicesStart = 0;
  uint32_t rdpTileIndex = 0;
  uint32_t rdpTileCount = 0;
  uint32_t highlightColor = 0;
};
static_assert(sizeof(RenderIndices) == 20);

// The raster programs' push constants, pushed with every draw: the draw's record index,
// a copy of its render indices and the viewport's half-pixel offset.
struct RasterPushConstants {
  uint32_t renderIndex = 0;
  RenderIndices indices;
  float halfPixelOffset[2] = {0.0f, 0.0f};
};
static_assert(sizeof(RasterPushConstants) == 32);

}  // namespace Vyre
