/*
 * Expands a 16-bit floating depth word into a linear value from 0 to 1.
 */
#include "vyre/render/pixel_conversions.h"

#include <algorithm>
#include <cmath>

namespace Vyre {

float decodeCompressedDepth(uint16_t word) {
  const uint32_t e = word >> 13;
  const uint32_t m = (word >> 2) & 0x7FF;
  // The top word has e 7 and m 2047: 2047 + 262144 - 2048 = 262143, exactly 1 after the division.
  const uint32_t z = (m << (6 - std::min(e, 6u))) + 0x40000 - (0x40000 >> e);
  return static_cast<float>(z) / 262143.0f;
}

}  // namespace Vyre
