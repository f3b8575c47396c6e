#pragma once

// The clipped textured rectangle both menus draw their images with: corners in quarter
// pixels, s and t in 10.5, the steps in 5.10. A rectangle wholly off the 320 x 240 screen
// appends nothing; a corner left of or above the screen is cut at 0 and the texture moved
// past the part cut off.

#include <algorithm>

#include "game_data/display_list.h"
#include "gbi/commands.h"

namespace game::menus {

inline void draw_clipped_texrect(guest::Rdram rdram, int32_t ulx, int32_t uly, int32_t lrx, int32_t lry, int32_t tile,
                                 int32_t s, int32_t t, int32_t dsdx, int32_t dtdy) {
  if (ulx < -2687 || uly < -2687 || lrx <= 0 || lry <= 0 || ulx >= 1280 || uly >= 960 || lrx >= 2688 || lry >= 2688)
    return;
  // The product of two 16-bit operands, 128 of it a texel in 10.5.
  const auto clipped = [](int32_t coordinate, int32_t start, int32_t step) {
    if (coordinate >= 0)
      return start;
    const int32_t d = static_cast<int16_t>(step) * static_cast<int16_t>(coordinate);
    return start - ((step < 0 ? std::max(d, 0) : d) >> 7);
  };
  const auto u12 = [](int32_t v) { return static_cast<uint16_t>(v & 0xFFF); };
  gfx_append(rdram,
             gbi::texture_rectangle(
                 {static_cast<uint8_t>(tile & 7), u12(std::max(ulx, 0)), u12(std::max(uly, 0)), u12(lrx), u12(lry)},
                 {static_cast<int16_t>(clipped(ulx, s, dsdx)), static_cast<int16_t>(clipped(uly, t, dtdy)),
                  static_cast<int16_t>(dsdx), static_cast<int16_t>(dtdy)}));
}

}  // namespace game::menus
