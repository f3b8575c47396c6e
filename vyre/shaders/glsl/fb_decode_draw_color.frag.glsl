#version 450
#extension GL_GOOGLE_include_directive : require
#extension GL_EXT_samplerless_texture_functions : require
// Draws a whole uploaded colour framebuffer into a target, each pixel decoded from its
// element where it is drawn: the decode program and the change draw in one pass, for an
// upload in which every pixel counts as changed.
layout(push_constant) uniform FbDecodeDrawCB {
  uvec2 resolution;
  uint fmt;
  uint siz;
}
gConstants;

layout(set = 0, binding = 1) uniform utextureBuffer gNewInput;

layout(location = 0) in vec2 inUV;
layout(location = 0) out vec4 outColor;

#include "framebuffer_pixels.glsl"

void main() {
  // The pixel the change draw reads, and the element the decode program reads for it.
  const uvec2 resolution = gConstants.resolution;
  const uvec2 texel = uvec2(inUV * vec2(resolution));
  const uint siz = gConstants.siz;
  // A 4-bit framebuffer decodes to zero, and its elements would hold two pixels each.
  const uint element = siz == 0u ? 0u : texelFetch(gNewInput, int(texel.y * resolution.x + texel.x)).r;
  outColor = decodeColor(swapBySize(element, siz), gConstants.fmt, siz);
}
