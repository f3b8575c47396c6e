#include "vyre/hle/color_packing.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace Vyre {

namespace {

// trunc(v) + trunc(fraction * the float just below 2): above one half rounds up. A NaN
// counts as 0, so no NaN is ever converted to an integer.
uint32_t roundChannel(float c) {
  const float scaled = c * 255.0f;
  const float v = scaled >= 0.0f ? std::min(scaled, 255.0f) : 0.0f;
  const float whole = std::trunc(v);
  const float justBelowTwo = std::bit_cast<float>(0x3FFFFFFFu);
  const uint32_t n = static_cast<uint32_t>(whole) + static_cast<uint32_t>(std::trunc((v - whole) * justBelowTwo));
  return std::min(n, 255u);
}

float expandFive(uint32_t field) { return static_cast<float>((field << 3) | (field >> 2)) / 255.0f; }

}  // namespace

uint32_t packColorRGBA8(const std::array<float, 4>& colour) {
  return (roundChannel(colour[0]) << 24) | (roundChannel(colour[1]) << 16) | (roundChannel(colour[2]) << 8) |
         roundChannel(colour[3]);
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
