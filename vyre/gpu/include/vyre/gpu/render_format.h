// What the GPU layer knows about each pixel format.
#pragma once

#include <cstdint>

#include "vyre/gpu/render_types.h"

namespace Vyre {

// Bytes per texel, or per 4x4 block of the block-compressed formats.
uint32_t RenderFormatSize(RenderPixelFormat format);
// 4 for the block-compressed formats, else 1.
uint32_t RenderFormatBlockWidth(RenderPixelFormat format);
bool RenderFormatIsDepth(RenderPixelFormat format);

}  // namespace Vyre
