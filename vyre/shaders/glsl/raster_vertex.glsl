// The raster vertex program: native framebuffer pixels to clip space (rectangles arrive
// in clip space), the half-pixel offset, and the primitive depth outside copy mode.
#include "raster_records.glsl"

layout(location = 0) in vec4 POSITION;
layout(location = 1) in vec2 TEXCOORD;
layout(location = 2) in vec4 COLOR;

layout(location = 0) out vec2 outTexcoord;
layout(location = 1) out vec4 outSmoothColor;
layout(location = 2) flat out vec4 outFlatColor;

void main() {
  const RenderIndices indices = drawIndices();
  const RenderParams params = drawParams(indices);
  vec4 p = POSITION;
  if (!flagSet(params, 0u)) {
    const vec2 half_ = FbParams.resolution * 0.5;
    const float x = (p.x - half_.x) / half_.x;
    const float y = (p.y - half_.y) / -half_.y;
    p = vec4(x * p.w, y * p.w, p.z * p.w, p.w);
  }
  p.xy += gRaster.halfPixelOffset * p.w;
  if (cycleType(params) != CYCLE_COPY && primitiveDepthSource(params)) {
    p.z = instanceRDPParams[indices.instanceIndex].primDepth.x * p.w;
  }
  // Clip space is y up; Vulkan's framebuffer y runs down.
  gl_Position = vec4(p.x, -p.y, p.z, p.w);
  outTexcoord = TEXCOORD;
  outSmoothColor = COLOR;
  outFlatColor = COLOR;
}
