#pragma once

// The coin payout both minigame rooms make of a score, a chunk a call.

#include <cstdint>

namespace game::minigame_payout {

// The chunk by the score left: the bigger the more is left; 1 at 10 or less (also at 0
// or less).
inline int32_t chunk(int32_t score) {
  struct Chunk {
    int32_t above, coins;
  };
  constexpr Chunk kChunks[] = {{100, 40}, {75, 35}, {50, 30}, {30, 10}, {20, 5}, {10, 2}};
  for (const Chunk& c : kChunks)
    if (score > c.above)
      return c.coins;
  return 1;
}

}  // namespace game::minigame_payout
