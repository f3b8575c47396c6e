#version 450
#extension GL_GOOGLE_include_directive : require
#extension GL_EXT_samplerless_texture_functions : require
// Encodes colour target pixels into the framebuffer's format with its dither.
#include "fb_write_common.glsl"

layout(set = 1, binding = 0) uniform texture2D gInput;

void main() {
  uvec2 pixel;
  uint index;
  if (!outputPixel(pixel, index)) {
    return;
  }
  const vec4 c = texelFetch(gInput, ivec2(pixel), 0);
  const uint dither = ditherValue(gConstants.ditherPattern, pixel, gConstants.ditherRandomSeed, index);
  const uint word = encodeColor(c, gConstants.fmt, gConstants.siz, pixel.x, dither, gConstants.usesHDR);
  imageStore(gOutput, int(index), uvec4(swapBySize(word, gConstants.siz)));
}
