// The trail some transitions leave: the previous frame buffer drawn as a 16-bit texture
// over the frame being built, in strips of six rows, with an alpha.

#include <algorithm>
#include <utility>

#include "calls/messages_items.h"
#include "calls/vivezuzor.h"
#include "game_data/display_list.h"
#include "gbi/commands.h"
#include "guest/arith.h"
#include "guest/resident_sections.h"
#include "messages_items/screen_overlays.h"
#include "system_library/frame_buffers.h"

namespace game {

namespace {

constexpr int32_t kScreenWidth = 320, kScreenHeight = 240;
// Six rows of 320 16-bit pixels take 3840 bytes and fit the 4096 bytes of texture memory; seven
// would need 4480.
constexpr int32_t kStripRows = 6;
// Colour = texel, alpha = primitive alpha.
constexpr uint64_t kCombineTexelColourPrimAlpha = 0xFFFFFF'FFFCF67Bull;
constexpr uint32_t kRenderModeBlendedSurface = 0x00504340;

// The buffer listed before the current one, cyclically; 0 when the current one is not listed.
guest::addr_t previous_frame_buffer(guest::Rdram rdram) {
  const uint32_t count = data::frame_buffer_count(rdram);
  const guest::addr_t list = data::frame_buffer_list(rdram);
  // Adding count before subtracting 1 keeps the unsigned index from wrapping: in a list of three,
  // entry 0 gives (0 + 2) % 3 = 2. An empty list skips the loop, so there is no division by 0.
  for (uint32_t i = 0; i < count; ++i)
    if (guest::load<uint32_t>(rdram, list + 4 * i) == data::drawn_frame_buffer(rdram))
      return guest::load<uint32_t>(rdram, list + 4 * ((i + count - 1) % count));
  return 0;
}

}  // namespace

void copy_previous_frame_strips(guest::Rdram rdram, int32_t x0, int32_t y0, int32_t x1, int32_t y1, float alpha) {
  // The columns widen to whole groups of four, which are 8 bytes of 16-bit pixels: 5 to 10 becomes
  // 4 up to, but not including, 12. Row y1, in contrast to column x1, is not drawn.
  const int32_t left = x0 & ~3, right = (x1 & ~3) + 4;
  const int32_t rows = y1 - y0;
  const guest::addr_t previous = previous_frame_buffer(rdram);
  // This state holds for all strips and is set once. The alpha loses its fraction and keeps its
  // low 8 bits, so 127.9 is drawn as 127.
  gfx_append(rdram, {{gbi::set_cycle_type(gbi::CycleType::OneCycle), gbi::set_combine(kCombineTexelColourPrimAlpha),
                      gbi::set_render_mode(kRenderModeBlendedSurface), gbi::set_other_mode_h(gbi::kColorDither, 0xC0),
                      gbi::set_other_mode_h(gbi::kAlphaDither, gbi::kAlphaDither.value(2)),
                      gbi::set_texture_filter(gbi::TextureFilter::Point), gbi::set_texture_perspective(false),
                      gbi::texture({0, 0, 1, 0xFFFF, 0xFFFF}), gbi::set_texture_lut(gbi::TlutType::None),
                      gbi::set_other_mode_h(gbi::kTextureDetail, 0), gbi::set_other_mode_h(gbi::kTextureLod, 0),
                      gbi::set_prim_color(0xFFFFFF00u | static_cast<uint8_t>(guest::trunc_w(alpha)))}});
  // Row length in 64-bit words: the full width of 320 gives 80.
  const uint16_t line = static_cast<uint16_t>((right * 2 - left * 2 + 7) / 8);
  for (int32_t top = y0; top < y0 + rows; top += kStripRows) {
    // The last row of the strip, inclusive. For rows 0 to 7 the strips are 0 to 5 and a shorter
    // one of 6 to 7.
    const int32_t bottom = std::min(top + kStripRows, y0 + rows) - 1;
    const gbi::TileFields area{0, static_cast<uint16_t>(left * 4), static_cast<uint16_t>(top * 4),
                               static_cast<uint16_t>((right - 1) * 4), static_cast<uint16_t>(bottom * 4)};
    // Tile 7 loads the strip and tile 0 draws it. Both keep the coordinates of the whole screen,
    // so each pixel takes its texel from the same place in the previous frame.
    gbi::TileFields load = area;
    load.tile = 7;
    const gbi::SetTileFields tile{gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, line, 0, 0};
    gbi::SetTileFields load_tile = tile;
    load_tile.tile = 7;
    gfx_append(rdram, gbi::set_texture_image(gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, kScreenWidth,
                                             call::osVirtualToPhysical_recomp(rdram, previous)));
    gfx_append(rdram, {{gbi::set_tile(load_tile), gbi::load_sync(), gbi::load_tile(load), gbi::pipe_sync(),
                        gbi::set_tile(tile), gbi::set_tile_size(area)}});
    // The rectangle is in quarter pixels with its far edges exclusive. The texture start is in
    // 1/32 texels, so a left edge of 4 becomes 128, and 0x400 steps one texel per pixel.
    gfx_append(rdram,
               gbi::texture_rectangle({0, static_cast<uint16_t>(left * 4), static_cast<uint16_t>(top * 4),
                                       static_cast<uint16_t>(right * 4), static_cast<uint16_t>((bottom + 1) * 4)},
                                      {static_cast<int16_t>(left * 32), static_cast<int16_t>(top * 32), 0x400, 0x400}));
  }
}
GUEST_FUNCTION(guest::kSection2, 0x80138740, copy_previous_frame_strips)

void draw_previous_frame_rect(guest::Rdram rdram, int32_t x0, int32_t y0, int32_t x1, int32_t y1, float alpha) {
  // Corners may come in either order; the strip code needs the smaller one first.
  if (x1 < x0)
    std::swap(x0, x1);
  if (y1 < y0)
    std::swap(y0, y1);
  if (x0 == x1 || y0 == y1)
    return;
  const auto clamp = [](int32_t v, int32_t limit) { return v < 0 ? 0 : v >= limit ? limit - 1 : v; };
  x0 = clamp(x0, kScreenWidth);
  x1 = clamp(x1, kScreenWidth);
  y0 = clamp(y0, kScreenHeight);
  y1 = clamp(y1, kScreenHeight);
  // Checked again because clamping can collapse a rectangle that lies off the screen: columns 330
  // to 400 both become 319, and nothing is drawn.
  if (x0 == x1 || y0 == y1)
    return;
  call::copy_previous_frame_strips(rdram, x0, y0, x1, y1, alpha);
}
GUEST_FUNCTION(guest::kSection2, 0x80138D88, draw_previous_frame_rect)

}  // namespace game
