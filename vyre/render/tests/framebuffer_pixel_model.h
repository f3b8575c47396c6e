#pragma once

// A CPU model of the framebuffer programs' pixel rules, written apart from the shaders
// for the tests to compare the GPU's results with: the dither patterns and their noise,
// the 16-bit colour and compressed-depth encodings, and their decodings.

#include <array>
#include <cmath>
#include <cstdint>

namespace Vyre::model {

inline uint32_t teaNoise(uint32_t a, uint32_t b, uint32_t rounds) {
  const uint32_t k[4] = {0xA341316Cu, 0xC8013EA4u, 0xAD90777Du, 0x7E95761Eu};
  uint32_t sum = 0;
  for (uint32_t i = 0; i < rounds; i++) {
    sum += 0x9E3779B9u;
    a += ((b << 4) + k[0]) ^ (b + sum) ^ ((b >> 5) + k[1]);
    b += ((a << 4) + k[2]) ^ (a + sum) ^ ((a >> 5) + k[3]);
  }
  return a;
}

inline uint32_t dither(uint32_t pattern, uint32_t x, uint32_t y, uint32_t seed, uint32_t index) {
  static const uint8_t magic[16] = {0, 6, 1, 7, 4, 2, 5, 3, 3, 5, 2, 4, 7, 1, 6, 0};
  static const uint8_t bayer[16] = {0, 4, 1, 5, 4, 0, 5, 1, 3, 7, 2, 6, 7, 3, 6, 2};
  switch (pattern) {
    case 0:
      return magic[(y % 4) * 4 + x % 4];
    case 1:
      return bayer[(y % 4) * 4 + x % 4];
    case 2:
      return teaNoise(seed, index, 16) % 8;
    default:
      return 0;
  }
}

// Channels given as 8-bit values (what an 8-bit target holds).
inline uint16_t rgba5551(const std::array<uint8_t, 4>& c, uint32_t ditherValue) {
  uint32_t word = ((c[3] & 7) >= 4) ? 1 : 0;
  const int shifts[3] = {11, 6, 1};
  for (int i = 0; i < 3; i++) {
    word |= (std::min<uint32_t>(c[i] + ditherValue, 255) / 8) << shifts[i];
  }
  return static_cast<uint16_t>(word);
}

inline uint8_t expandFive(uint32_t five) { return static_cast<uint8_t>(five * 8 + five / 4); }

inline std::array<uint8_t, 4> bytesOf5551(uint16_t w) {
  return {expandFive(w >> 11), expandFive((w >> 6) & 31), expandFive((w >> 1) & 31),
          static_cast<uint8_t>((w & 1) ? 255 : 0)};
}

// The 18-bit depth of a compressed depth word.
inline uint32_t depthBits(uint16_t w) {
  const uint32_t e = w >> 13, m = (w >> 2) & 0x7FF;
  const uint32_t shift = e < 6 ? 6 - e : 0;
  return (m << shift) + 0x40000 - (0x40000 >> e);
}

// The compressed depth word of an 18-bit depth: leading ones (at most 7) as exponent.
inline uint16_t depthWord(uint32_t u) {
  uint32_t e = 0;
  while (e < 7 && (u & (0x20000u >> e)) != 0) {
    e++;
  }
  const uint32_t shift = e < 6 ? 6 - e : 0;
  return static_cast<uint16_t>((e << 13) | (((u >> shift) & 0x7FF) << 2));
}

inline uint16_t depthWordOf(float depth) {
  const float clamped = std::fmin(std::fmax(depth, 0.0f), 1.0f);
  return depthWord(static_cast<uint32_t>(std::nearbyint(clamped * 262143.0f)));
}

}  // namespace Vyre::model
