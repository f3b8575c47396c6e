#extension GL_GOOGLE_include_directive : require
#extension GL_EXT_samplerless_texture_functions : require
// Encodes depth target pixels as the guest's 16-bit compressed depth; with
// MULTISAMPLED, sample 0 of each pixel.
#include "fb_write_common.glsl"

#ifdef MULTISAMPLED
layout(set = 1, binding = 0) uniform texture2DMS gInput;
#else
layout(set = 1, binding = 0) uniform texture2D gInput;
#endif

void main() {
  uvec2 pixel;
  uint index;
  if (!outputPixel(pixel, index)) {
    return;
  }
  // Level 0, or sample 0 of a multisampled image.
  const float depth = texelFetch(gInput, ivec2(pixel), 0).r;
  imageStore(gOutput, int(index), uvec4(swapBySize(encodeDepth(depth), 2u)));
}
