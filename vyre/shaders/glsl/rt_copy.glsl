#extension GL_EXT_samplerless_texture_functions : require
#extension GL_EXT_control_flow_attributes : require
// Copies a target of the other kind into this one through the guest's 16-bit formats.
// DEPTH_TO_COLOR: the depth as the compressed depth word, shown as an RGBA 5551 colour.
// Otherwise (colour to depth): the colour as an RGBA 5551 word read as a depth word.
// With SAMPLE_COUNT the source has that many samples and the smallest depth counts.
layout(push_constant) uniform RenderTargetCopyCB { uint usesHDR; }
gConstants;

#ifdef SAMPLE_COUNT
layout(set = 0, binding = 1) uniform texture2DMS gInput;
#else
#define SAMPLE_COUNT 1
layout(set = 0, binding = 1) uniform texture2D gInput;
#endif

layout(location = 0) out vec4 outColor;

#include "framebuffer_pixels.glsl"
#include "framebuffer_encode.glsl"

// Sample i of the source pixel (level 0 of a single-sample source).
vec4 sourceSample(ivec2 texel, int i) { return texelFetch(gInput, texel, i); }

// The colour word as a depth: the decoded depth over 2^18.
float depthOfColor(vec4 c) {
  const uint word = encodeRGBA5551(c, 0u, gConstants.usesHDR);
  const uint e = (word >> 13) & 7u;
  const uint m = (word & 0x1FFCu) >> 2;
  return float((m << (6u - min(6u, e))) + (0x40000u - (0x40000u >> e))) / 262144.0;
}

void main() {
  const ivec2 texel = ivec2(gl_FragCoord.xy);
  float depth = 3.402823466e38;
  [[unroll]] for (int i = 0; i < SAMPLE_COUNT; i++) {
#ifdef DEPTH_TO_COLOR
    depth = min(depth, sourceSample(texel, i).r);
#else
    depth = min(depth, depthOfColor(sourceSample(texel, i)));
#endif
  }
#ifdef DEPTH_TO_COLOR
  // Depths above 1 keep their bits; below 0 there are none.
  outColor = decodeRGBA5551(encodeDepthBits(uint(roundEven(max(depth, 0.0) * 262143.0))));
#else
  outColor = vec4(0.0);
  gl_FragDepth = depth;
#endif
}
