// The guest's framebuffer pixels as the framebuffer programs read them. Buffer
// elements arrive as little-endian reads of the guest's big-endian bytes: a 16-bit
// value has its two bytes swapped, a 32-bit value its four bytes reversed, and 4- and
// 8-bit values are taken as they are.

uint swapBySize(uint value, uint siz) {
  if (siz == 2u) {
    return ((value & 0xFFu) << 8) | ((value >> 8) & 0xFFu);
  }
  if (siz == 3u) {
    return ((value & 0xFFu) << 24) | ((value & 0xFF00u) << 8) | ((value >> 8) & 0xFF00u) | (value >> 24);
  }
  return value;
}

float expandFive(uint field) { return float((field << 3) | (field >> 2)) / 255.0; }

vec4 decodeRGBA5551(uint word) {
  return vec4(expandFive((word >> 11) & 31u), expandFive((word >> 6) & 31u), expandFive((word >> 1) & 31u),
              (word & 1u) != 0u ? 1.0 : 0.0);
}

// 16-bit RGBA, 32-bit RGBA and every 8-bit format decode; anything else reads as zero.
vec4 decodeColor(uint value, uint fmt, uint siz) {
  if (siz == 2u && fmt == 0u) {
    return decodeRGBA5551(value);
  }
  if (siz == 3u && fmt == 0u) {
    return vec4(float(value >> 24), float((value >> 16) & 0xFFu), float((value >> 8) & 0xFFu),
                float(value & 0xFFu)) / 255.0;
  }
  if (siz == 1u) {
    return vec4(float(value & 0xFFu) / 255.0);
  }
  return vec4(0.0);
}

// The guest's compressed 16-bit depth: exponent in bits 13-15, 11-bit mantissa in 2-12.
float decodeDepth(uint word) {
  const uint e = (word >> 13) & 7u;
  const uint m = (word & 0x1FFCu) >> 2;
  return float((m << (6u - min(6u, e))) + (0x40000u - (0x40000u >> e))) / 262143.0;
}
