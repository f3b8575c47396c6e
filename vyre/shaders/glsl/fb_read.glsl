#extension GL_EXT_samplerless_texture_functions : require
// Decodes the pixels of an uploaded framebuffer into a change's images: colours (or
// depths for format 5) and a changed flag per pixel. With COMPARE, only pixels whose
// value differs from the previous upload's (at least as long as this one) are decoded
// and flagged, and the counter counts them; without it every pixel is decoded with the
// flag 1. A 4-bit pixel decodes to zero.
layout(local_size_x = 8, local_size_y = 8, local_size_z = 1) in;

#include "fb_common_cb.glsl"

layout(set = 0, binding = 1) uniform utextureBuffer gNewInput;
#ifdef COMPARE
layout(set = 0, binding = 2) uniform utextureBuffer gCurInput;
layout(std430, set = 0, binding = 3) buffer OutputCount { uint gOutputCount[]; };
#endif
layout(set = 1, binding = 0) uniform writeonly image2D gOutputChangeColor;
layout(set = 1, binding = 1) uniform writeonly image2D gOutputChangeDepth;
layout(set = 1, binding = 2, r8ui) uniform writeonly uimage2D gOutputChangeBoolean;

#include "framebuffer_pixels.glsl"

// The element of pixel xy in a buffer of the image's guest bytes: for a 4-bit pixel its
// nibble of the byte that holds it, rows starting at whole bytes and the high nibble
// at the even x; rows of an odd width end inside a byte, so the last pixel of the last
// row lies past the image's bytes and reads as zero.
uint pixelElement(utextureBuffer elements, uvec2 xy, uvec2 resolution, uint siz) {
  if (siz != 0u) {
    return texelFetch(elements, int(xy.y * resolution.x + xy.x)).r;
  }
  const uint rowBytes = resolution.x >> 1;
  const uint at = xy.y * rowBytes + (xy.x >> 1);
  if (at >= resolution.y * rowBytes) {
    return 0u;
  }
  return (texelFetch(elements, int(at)).r >> ((xy.x & 1u) == 0u ? 4u : 0u)) & 15u;
}

void main() {
  const uvec2 xy = gl_GlobalInvocationID.xy;
  const uvec2 resolution = gConstants.resolution;
  if (xy.x >= resolution.x || xy.y >= resolution.y) {
    return;
  }
  const uint fmt = gConstants.fmt, siz = gConstants.siz;
  const ivec2 pixel = ivec2(gConstants.offset + xy);
  const uint element = pixelElement(gNewInput, xy, resolution, siz);
#ifdef COMPARE
  const uint previous = pixelElement(gCurInput, xy, resolution, siz);
  if (previous == element) {
    imageStore(gOutputChangeBoolean, pixel, uvec4(0u));
    return;
  }
  atomicAdd(gOutputCount[0], 1u);
#endif
  const uint value = swapBySize(element, siz);
  if (fmt == 5u) {
    imageStore(gOutputChangeDepth, pixel, vec4(decodeDepth(value)));
  } else {
    imageStore(gOutputChangeColor, pixel, decodeColor(value, fmt, siz));
  }
  imageStore(gOutputChangeBoolean, pixel, uvec4(1u));
}
