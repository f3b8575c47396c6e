#version 450
#extension GL_EXT_samplerless_texture_functions : require
// Decodes a texture from the raw TMEM bytes into RGBA8, one texel per invocation, by
// the tile's format and size and the palette of the TLUT type.
layout(local_size_x = 8, local_size_y = 8, local_size_z = 1) in;

layout(push_constant) uniform TextureDecodeCB {
  uvec2 Resolution;
  uint fmt;
  uint siz;
  uint address;
  uint stride;
  uint tlut;
  uint palette;
}
gConstants;

layout(set = 0, binding = 1) uniform utexture1D TMEM;
layout(set = 0, binding = 2, rgba8) uniform writeonly image2D RGBA32;

uint tmemByte(uint position) {
  const int last = textureSize(TMEM, 0) - 1;
  return texelFetch(TMEM, min(int(position & 4095u), last), 0).r;
}

// The TMEM address of byte offset u of the texture. Odd rows hold the two 32-bit halves
// of every 64-bit word swapped; a stride of 0 reads row 0 everywhere.
uint tmemAddress(uint u, bool oddRow, uint mask) {
  uint position = gConstants.address + u;
  if (oddRow && gConstants.stride != 0u) {
    const uint inRow = u % gConstants.stride;
    position = gConstants.address + (u - inRow) + (((inRow / 4u) ^ 1u) * 4u) + (u & 3u);
  }
  return position & mask & 4095u;
}

vec4 rgba5551(uint v) {
  const uvec3 fields = uvec3(v >> 11, v >> 6, v >> 1) & 31u;
  return vec4(vec3((fields << 3) | (fields >> 2)) / 255.0, float(v & 1u));
}

void main() {
  const uvec2 xy = gl_GlobalInvocationID.xy;
  if (xy.x >= gConstants.Resolution.x || xy.y >= gConstants.Resolution.y) {
    return;
  }
  const uint fmt = gConstants.fmt, siz = gConstants.siz;
  const bool isRgba32 = fmt == 0u && siz == 3u;
  const uint s = isRgba32 ? 2u : siz;
  const uint mask = (isRgba32 || gConstants.tlut > 0u) ? 2047u : 4095u;
  const bool oddRow = (xy.y & 1u) != 0u;
  const uint t = xy.y * gConstants.stride + ((xy.x << s) >> 1);
  const uint b0 = tmemByte(tmemAddress(t, oddRow, mask));
  const uint b1 = tmemByte(tmemAddress(t + 1u, oddRow, mask));
  const uint nibble = (xy.x & 1u) == 0u ? b0 >> 4 : b0 & 15u;
  vec4 result = vec4(0.0, 0.0, 0.0, 1.0);
  if (gConstants.tlut > 0u) {
    const uint index = siz == 0u ? gConstants.palette * 16u + nibble : b0;
    const uint e = (tmemByte(2048u + index * 8u) << 8) | tmemByte(2049u + index * 8u);
    if (gConstants.tlut == 0x8000u) {
      result = rgba5551(e);
    } else if (gConstants.tlut == 0xC000u) {
      result = vec4(vec3(float(e >> 8)), float(e & 255u)) / 255.0;
    }
  } else {
    const uint b2 = isRgba32 ? tmemByte(tmemAddress(t, oddRow, mask) | 2048u) : tmemByte(tmemAddress(t + 2u, oddRow, mask));
    const uint b3 =
        isRgba32 ? tmemByte(tmemAddress(t + 1u, oddRow, mask) | 2048u) : tmemByte(tmemAddress(t + 3u, oddRow, mask));
    const bool odd = (xy.x & 1u) != 0u;
    if (siz == 3u && fmt == 0u) {
      result = vec4(b0, b1, b2, b3) / 255.0;
    } else if (siz == 3u && (fmt == 2u || fmt == 3u || fmt == 4u)) {
      result = (odd ? vec4(b0, b1, b0, b1) : vec4(b2, b3, b2, b3)) / 255.0;
    } else if (siz == 2u && fmt == 0u) {
      result = rgba5551((b0 << 8) | b1);
    } else if (siz == 2u && fmt == 3u) {
      result = vec4(b0, b0, b0, b1) / 255.0;
    } else if (siz == 2u && (fmt == 2u || fmt == 4u)) {
      result = vec4(b0, b1, b0, b1) / 255.0;
    } else if (siz == 1u && fmt == 3u) {
      result = vec4(vec3(float((b0 >> 4) * 17u)), float((b0 & 15u) * 17u)) / 255.0;
    } else if (siz == 1u && (fmt == 0u || fmt == 2u || fmt == 4u)) {
      result = vec4(float(b0) / 255.0);
    } else if (siz == 0u && fmt == 3u) {
      const uint n = nibble & 14u;
      result = vec4(vec3(float((n << 4) | (n << 1) | (n >> 2)) / 255.0), float(nibble & 1u));
    } else if (siz == 0u && fmt == 2u) {
      result = vec4(float((gConstants.palette << 4) | nibble) / 255.0);
    } else if (siz == 0u && (fmt == 0u || fmt == 4u)) {
      result = vec4(float((nibble << 4) | nibble) / 255.0);
    }
  }
  imageStore(RGBA32, ivec2(xy), result);
}
