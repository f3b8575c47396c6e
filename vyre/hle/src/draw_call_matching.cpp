/*
 * Condenses a draw call's render state and the keys of its first eight tiles, at most, into a
 * filter for matching calls.
 */
#include "vyre/hle/draw_call_matching.h"

#include <algorithm>

namespace Vyre {

DrawCallFilter buildDrawCallFilter(const DrawCall& call, const Workload& workload) {
  DrawCallFilter filter;
  filter.combineL = static_cast<uint32_t>(call.combine);
  filter.combineH = static_cast<uint32_t>(call.combine >> 32);
  filter.otherModeL = call.otherMode.low;
  filter.otherModeH = call.otherMode.high;
  filter.geometryMode = call.geometryMode.word;
  const uint32_t count = std::min<uint32_t>(call.tileCount, 8);
  for (uint32_t i = 0; i < count; ++i) {
    const size_t index = size_t(call.tileStart) + i;
    if (index >= workload.drawCallTiles.size())
      break;
    const DrawCallTile& tile = workload.drawCallTiles[index];
    // A skipped tile leaves its slot at the default, so later keys keep their tile positions.
    if (!tile.fromCopy && tile.key != 0)
      filter.tmemHashes[i] = tile.key;
  }
  return filter;
}

}  // namespace Vyre
