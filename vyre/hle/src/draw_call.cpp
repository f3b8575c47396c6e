/*
 * Small draw call helpers: they name attribute bits, turn a tile's shift into a coordinate scale
 * and tell whether a sampled area reaches past texture memory.
 */
#include "vyre/hle/draw_call.h"

#include <algorithm>
#include <cmath>

namespace Vyre {

const char* drawAttributeName(uint32_t bit) {
  switch (bit) {
    case 0:
      return "Zero";
    case 1:
      return "UID";
    case 2:
      return "Tris";
    case 5:
      return "Scissor";
    case 7:
      return "Combine";
    case 8:
      return "Texture";
    case 9:
      return "OtherMode";
    case 11:
      return "GeometryMode";
    case 12:
      return "PrimColor";
    case 13:
      return "EnvColor";
    case 14:
      return "FogColor";
    case 15:
      return "FillColor";
    case 16:
      return "BlendColor";
    case 18:
      return "Lights";
    case 26:
      return "Extended";
    default:
      return "Unknown";
  }
}

float tileShiftScale(uint8_t shift) {
  // Shifts to 10 divide, higher ones multiply: 1 gives 0.5, 11 gives 32, 15 gives 2.
  return shift <= 10 ? std::ldexp(1.0f, -static_cast<int>(shift)) : std::ldexp(1.0f, 16 - static_cast<int>(shift));
}

bool tmemOverflows(const DrawCallTile& tile, uint64_t sampleWidth, uint64_t sampleHeight) {
  const bool rgba32 = tile.rgba32();
  const uint64_t capacity = rgba32 ? 2048 : 4096;
  const uint64_t rows = sampleHeight > 0 ? sampleHeight - 1 : 0;
  const uint64_t reach = uint64_t{tile.line} * 8 * rows + ((sampleWidth << std::min<uint8_t>(tile.siz, 2)) >> 1);
  return reach > capacity;
}

}  // namespace Vyre
