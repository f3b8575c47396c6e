// The pause menu's images: the clipped textured rectangle its page drawers share, the
// nine caption labels and the frames of the map's scroll-arrow strip.

#include "../menu_texrect.h"
#include "calls/pause_file_menus.h"
#include "game_data/display_list.h"
#include "gbi/commands.h"
#include "pause_file_menus/pause_menu.h"

namespace game {

namespace {

// One height serves all nine labels; only the width depends on the label.
inline constexpr int32_t kLabelHeight = 16;
inline constexpr int32_t kArrowSize = 16;
inline constexpr int32_t kOneTexelPerPixel = 0x400;  // 5.10
inline constexpr int32_t kArrowRow = 512;            // 16 texel rows in 10.5

// Labels 0 to 2 and 7, like a number outside the table, fall to the default of 64 pixels.
int32_t label_width(int32_t label) {
  switch (label) {
    case 3:
    case 4:
    case 5:
      return 48;
    case 6:
      return 160;
    case 8:
      return 128;
    default:
      return 64;
  }
}

}  // namespace

// The corners are in quarter pixels, so callers multiply pixel positions by 4 first.
void pause_draw_texrect(guest::Rdram rdram, int32_t ulx, int32_t uly, int32_t lrx, int32_t lry, int32_t tile, int32_t s,
                        int32_t t, int32_t dsdx, int32_t dtdy) {
  menus::draw_clipped_texrect(rdram, ulx, uly, lrx, lry, tile, s, t, dsdx, dtdy);
}
GUEST_FUNCTION(kPauseMenuSection, 0x80244858, pause_draw_texrect)

void pause_draw_menu_label(guest::Rdram rdram, int32_t label, int32_t x, int32_t y) {
  const int32_t width = label_width(label);
  // The label indexes a table of 4-byte display list addresses: label 3 reads at byte 12. The list
  // is appended before the rectangle, so its state is in force when that is drawn.
  gfx_append(rdram, gbi::call_list(
                        guest::load<uint32_t>(rdram, data::pause_label_lists.address + 4 * static_cast<uint32_t>(label))));
  // Label 3 at x 10 is 48 wide and spans 40 to 232 in quarter pixels.
  call::pause_draw_texrect(rdram, x * 4, y * 4, (x + width) * 4, (y + kLabelHeight) * 4, 0, 0, 0, kOneTexelPerPixel,
                           kOneTexelPerPixel);
}
GUEST_FUNCTION(kPauseMenuSection, 0x8024EE94, pause_draw_menu_label)

void pause_map_draw_arrow(guest::Rdram rdram, int32_t direction, int32_t x, int32_t y) {
  // Directions 0 to 2 pick their own frame; every other value, negatives included, picks frame 3.
  const int32_t row = direction >= 0 && direction < 3 ? direction : 3;
  // No texture is set up here, so the caller must already have the strip on tile 0. Direction 2
  // starts at t 1024, which is texel row 32.
  call::pause_draw_texrect(rdram, x * 4, y * 4, (x + kArrowSize) * 4, (y + kArrowSize) * 4, 0, 0, row * kArrowRow,
                           kOneTexelPerPixel, kOneTexelPerPixel);
}
GUEST_FUNCTION(kPauseMenuSection, 0x8024DA28, pause_map_draw_arrow)

}  // namespace game
