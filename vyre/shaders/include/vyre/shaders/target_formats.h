#pragma once

// The pixel formats every user of render targets agrees on: the shader library builds
// its pipelines for them, the targets and the application create images in them.

#include "vyre/gpu/render_types.h"

namespace Vyre {

// 16 bits per channel with high precision, else 8.
inline RenderPixelFormat colorTargetFormat(bool highPrecision) {
  return highPrecision ? RenderPixelFormat::R16G16B16A16_UNORM : RenderPixelFormat::R8G8B8A8_UNORM;
}

inline RenderPixelFormat depthTargetFormat() { return RenderPixelFormat::D32_FLOAT; }

}  // namespace Vyre
