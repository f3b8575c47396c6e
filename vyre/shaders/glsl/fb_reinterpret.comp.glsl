#version 450
#extension GL_GOOGLE_include_directive : require
#extension GL_EXT_samplerless_texture_functions : require
// Converts a tile copied from a framebuffer into the texels a texture of another pixel
// size or format would have read from the same guest bytes.
layout(local_size_x = 8, local_size_y = 8, local_size_z = 1) in;

layout(push_constant) uniform FbReinterpretCB {
  uvec2 resolution;
  float sampleScale;
  uint srcSiz;
  uint srcFmt;
  uint dstSiz;
  uint dstFmt;
  uint tlutFormat;  // the palette's TLUT type + 1; 0: no palette
  uint ditherPattern;
  uint ditherRandomSeed;
  uvec2 ditherOffset;
  uint usesHDR;
}
gConstants;

layout(set = 0, binding = 1) uniform texture2D gInputColor;
layout(set = 0, binding = 2) uniform utexture1D gInputTLUT;  // the TMEM bytes
layout(set = 0, binding = 3) uniform writeonly image2D gOutput;

#include "framebuffer_pixels.glsl"
#include "framebuffer_encode.glsl"

uint tmemByte(uint address) { return texelFetch(gInputTLUT, int(address & 4095u), 0).r; }

vec4 paletteColor(uint index, uint tlut) {
  const uint e = (tmemByte(2048u + index * 8u) << 8) | tmemByte(2049u + index * 8u);
  if (tlut == 0x8000u) {
    return decodeRGBA5551(e);
  }
  if (tlut == 0xC000u) {
    return vec4(float(e >> 8), float(e >> 8), float(e >> 8), float(e & 255u)) / 255.0;
  }
  return vec4(0.0, 0.0, 0.0, 1.0);
}

vec4 reinterpret(uvec2 xy, uvec2 p, vec4 c) {
  const uint srcFmt = gConstants.srcFmt, srcSiz = gConstants.srcSiz;
  const uint dstFmt = gConstants.dstFmt, dstSiz = gConstants.dstSiz;
  if (srcFmt == 0u && srcSiz == 2u && dstSiz == 1u && gConstants.tlutFormat > 0u) {
    // A 16-bit colour image read as 8-bit colour indices into a palette.
    const uvec2 d = p + gConstants.ditherOffset;
    const uint dither = ditherValue(gConstants.ditherPattern, d, gConstants.ditherRandomSeed,
                                    d.y * gConstants.resolution.x + d.x);
    const uint word = encodeRGBA5551(c, dither, gConstants.usesHDR);
    const uint index = (xy.x & 1u) == 0u ? word >> 8 : word & 0xFFu;
    return paletteColor(index, gConstants.tlutFormat - 1u);
  }
  if (srcSiz == 1u && dstSiz == 1u && (dstFmt == 2u || dstFmt == 4u || dstFmt == 3u)) {
    const uint v = roundByte((p.x & 1u) == 0u ? c.r : c.g);
    if (dstFmt == 3u) {
      const float i = float((v >> 4) * 17u);
      return vec4(i, i, i, float((v & 15u) * 17u)) / 255.0;
    }
    return vec4(float(v) / 255.0);
  }
  if (srcFmt == 0u && srcSiz == 2u && dstFmt == 3u && dstSiz == 2u) {
    const uvec4 q = uvec4(roundEven(clamp(c * 1023.0, vec4(0.0), vec4(1023.0))));
    const uint w = (q.r << 22) | (q.g << 12) | (q.b << 2) | (q.a > 0u ? 3u : 0u);
    const float i = float(w >> 16) / 65535.0;
    return vec4(i, i, i, float(w & 65535u) / 65535.0);
  }
  return c;
}

void main() {
  const uvec2 xy = gl_GlobalInvocationID.xy;
  if (xy.x >= gConstants.resolution.x || xy.y >= gConstants.resolution.y) {
    return;
  }
  const uvec2 p = uvec2(uint(floor(float(xy.x) * gConstants.sampleScale)), xy.y);
  const vec4 c = texelFetch(gInputColor, ivec2(p), 0);
  imageStore(gOutput, ivec2(xy), reinterpret(xy, p, c));
}
