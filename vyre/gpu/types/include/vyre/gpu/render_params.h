#pragma once

// The key of a raster shader and the raster shaders' parameter block: the two
// colour-combiner words, the two other-mode words and the renderer's flags word of a
// draw call. The display-list state fills it, the raster pipelines follow it and the
// specialised shader store keys its variants by it.

#include <cstdint>

namespace Vyre {

struct RenderParams {
  uint32_t ccL = 0;
  uint32_t ccH = 0;
  uint32_t omL = 0;
  uint32_t omH = 0;
  uint32_t flags = 0;
};
static_assert(sizeof(RenderParams) == 20);

}  // namespace Vyre
