#version 450
#extension GL_GOOGLE_include_directive : require
// Decodes every pixel of an uploaded framebuffer into a change's images: colours (or
// depths for format 5) and a changed flag of 1 for each pixel.
layout(local_size_x = 8, local_size_y = 8, local_size_z = 1) in;

layout(push_constant) uniform FbCommonCB {
  uvec2 offset;
  uvec2 resolution;
  uint fmt;
  uint siz;
  uint ditherPattern;
  uint ditherRandomSeed;
  uint usesHDR;
}
gConstants;

layout(set = 0, binding = 1) uniform utextureBuffer gNewInput;
layout(set = 1, binding = 0) uniform writeonly image2D gOutputChangeColor;
layout(set = 1, binding = 1) uniform writeonly image2D gOutputChangeDepth;
layout(set = 1, binding = 2, r8ui) uniform writeonly uimage2D gOutputChangeBoolean;

#include "framebuffer_pixels.glsl"

void main() {
  const uvec2 xy = gl_GlobalInvocationID.xy;
  const uvec2 resolution = gConstants.resolution;
  if (xy.x >= resolution.x || xy.y >= resolution.y) {
    return;
  }
  const uint fmt = gConstants.fmt, siz = gConstants.siz;
  // A 4-bit framebuffer decodes to zero, and its elements would hold two pixels each.
  const uint value = siz == 0u ? 0u : swapBySize(texelFetch(gNewInput, int(xy.y * resolution.x + xy.x)).r, siz);
  const ivec2 pixel = ivec2(gConstants.offset + xy);
  if (fmt == 5u) {
    imageStore(gOutputChangeDepth, pixel, vec4(decodeDepth(value)));
  } else {
    imageStore(gOutputChangeColor, pixel, decodeColor(value, fmt, siz));
  }
  imageStore(gOutputChangeBoolean, pixel, uvec4(1u));
}
