#include "vyre/render/pixel_conversions.h"

#include <algorithm>
#include <cmath>

namespace Vyre {

namespace {

float expandFive(uint32_t field) { return static_cast<float>((field << 3) | (field >> 2)) / 255.0f; }

}  // namespace

float decodeCompressedDepth(uint16_t word) {
  const uint32_t e = word >> 13;
  const uint32_t m = (word >> 2) & 0x7FF;
  const uint32_t z = (m << (6 - std::min(e, 6u))) + 0x40000 - (0x40000 >> e);
  return static_cast<float>(z) / 262143.0f;
}

std::array<float, 4> unpackRGBA5551(uint16_t word) {
  return {expandFive(word >> 11), expandFive((word >> 6) & 0x1F), expandFive((word >> 1) & 0x1F),
          (word & 1) != 0 ? 1.0f : 0.0f};
}

std::array<float, 4> unpackRGBA8(uint32_t word) {
  return {static_cast<float>(word >> 24) / 255.0f, static_cast<float>((word >> 16) & 0xFF) / 255.0f,
          static_cast<float>((word >> 8) & 0xFF) / 255.0f, static_cast<float>(word & 0xFF) / 255.0f};
}

}  // namespace Vyre
