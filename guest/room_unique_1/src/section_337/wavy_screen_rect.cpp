// Room s337's wavy copy of a screen rectangle: strips of the frame buffer loaded as a
// texture and drawn back shifted through the render tile's 512-texel wrap.

#include "room_unique_1/room_s337.h"

#include <algorithm>

#include "calls/boot_core.h"
#include "calls/vivezuzor.h"
#include "data/system_library.h"
#include "game_data/display_list.h"
#include "gbi/commands.h"
#include "guest/arith.h"

namespace game {

namespace room_s337_wave {

// Redraws a rectangle of the screen in strips of six rows, each shifted sideways by a sine, so
// that the picture waves. For every strip the rows are loaded from the frame buffer into texture
// memory, the render tile's window is moved, and a textured rectangle is drawn over the same
// place. The phase lives in room data and moves on with each call, even when the rectangle turns
// out empty.
constexpr int32_t kScreenRight = 319, kScreenBottom = 239;
// Six rows fit in the 4 KB of texture memory even at full width: 320 texels of 2 bytes are 640
// bytes a row, or 3840 in all.
constexpr int32_t kStripRows = 6;
// Strips lie 30 degrees apart, so the wave repeats every 12 strips, or 72 rows. At 5 degrees a
// call it takes 72 calls to run through.
constexpr int32_t kPhaseStep = 5, kStripPhase = 30;
constexpr uint32_t kScreenWidth = 320;
constexpr uint8_t kLoadTile = 7, kRenderTile = 0, kWrapMask = 9;  // S wraps at 512 texels
constexpr int16_t kOneTexel = 0x400;                              // a texel a pixel, 5.10

uint16_t x_field(int32_t x) { return static_cast<uint16_t>((x & 0x3FF) * 4); }
uint16_t field(int32_t v) { return static_cast<uint16_t>(v & 0xFFF); }

// Loads the rows [top, top + rows) of the rectangle's columns into the texture memory
// and sets the render tile's window on them; `shift` (quarter texels) moves the window.
void load_strip(guest::Rdram rdram, guest::addr_t buffer, int32_t x0, int32_t x1, int32_t top, int32_t last_row4,
                uint16_t line) {
  gfx_append(rdram, gbi::set_texture_image(gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, kScreenWidth,
                                           call::osVirtualToPhysical_recomp(rdram, buffer)));
  gfx_append(rdram, gbi::set_tile({.format = gbi::TexelFormat::Rgba,
                                   .size = gbi::TexelSize::Bits16,
                                   .line = line,
                                   .tile = kLoadTile,
                                   .masks = kWrapMask}));
  // Every strip reuses the same texture memory, so the load has to wait until the drawing of the
  // strip before it is done with it.
  gfx_append(rdram, gbi::load_sync());
  // Tile bounds are in quarter texels and include the last texel, hence the 4 taken off the right
  // edge.
  const gbi::TileFields window{kLoadTile, x_field(x0), field(top * 4), field(x_field(x1) - 4), field(last_row4)};
  gfx_append(rdram, gbi::load_tile(window));
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::set_tile({.format = gbi::TexelFormat::Rgba,
                                   .size = gbi::TexelSize::Bits16,
                                   .line = line,
                                   .tile = kRenderTile,
                                   .masks = kWrapMask}));
  gfx_append(rdram, gbi::set_tile_size({kRenderTile, window.uls, window.ult, window.lrs, window.lrt}));
}

void draw_strip(guest::Rdram rdram, int32_t x0, int32_t x1, int32_t top, int32_t bottom) {
  const gbi::RectangleFields rect{kRenderTile, x_field(x0), field(top * 4), x_field(x1), field(bottom * 4)};
  // Texture coordinates start at the screen position itself, in 1/32 texels, so an unshifted
  // window gives each pixel its own texel back.
  const gbi::TextureRectangleSteps steps{static_cast<int16_t>(x0 << 5), static_cast<int16_t>(top << 5), kOneTexel,
                                         kOneTexel};
  for (const gbi::Command c : gbi::texture_rectangle(rect, steps))
    gfx_append(rdram, c);
}

}  // namespace room_s337_wave

void room_s337_draw_wavy_screen_rect(guest::Rdram rdram, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                                     int32_t amplitude) {
  using namespace room_s337_wave;
  const int32_t phase = data::room_s337_wave_phase(rdram) + kPhaseStep;
  data::room_s337_wave_phase(rdram) = phase;
  if (x0 >= x1 || y0 >= y1)
    return;
  x0 = std::clamp(x0, 0, kScreenRight), x1 = std::clamp(x1, 0, kScreenRight);
  y0 = std::clamp(y0, 0, kScreenBottom), y1 = std::clamp(y1, 0, kScreenBottom);
  if (x1 == x0 || y1 == y0)
    return;
  // The left edge goes down to a multiple of 4 and the right edge up past its own: 13 to 50
  // becomes 12 to 52, and 319 becomes 320.
  x0 = x0 / 4 * 4;
  x1 = x1 / 4 * 4 + 4;
  // A row's length in 64-bit words, rounded up: 40 texels are 80 bytes, which gives 10.
  const auto line = static_cast<uint16_t>(((x1 * 2 - x0 * 2 + 7) >> 3) & 0x1FF);
  const int32_t strips = (y1 - y0) / kStripRows, rest = (y1 - y0) - kStripRows * strips;
  const guest::addr_t buffer = data::drawn_frame_buffer(rdram);
  gfx_append(rdram, gbi::set_prim_color(0xFFFFFFFF));
  for (int32_t k = 0; k < strips; ++k) {
    const int32_t y = y0 + kStripRows * k;
    const float s = call::sine_degrees(rdram, static_cast<float>(phase + kStripPhase * k));
    // The sine is cut to whole quarters before it is multiplied: amplitude 3 at sine 0.5 gives 3 *
    // 2, or 6 quarter texels.
    const int32_t shift =
        static_cast<int32_t>(static_cast<uint32_t>(amplitude) * static_cast<uint32_t>(guest::trunc_w(s * 4.0f)));
    // Adding 512 texels is one full wrap, so it picks the same columns while keeping the window's
    // start above zero for a moderate negative shift.
    const int32_t left = (x0 + 512) * 4 + shift;
    load_strip(rdram, buffer, x0, x1, y, y * 4 + 20, line);
    // This replaces the unshifted window that load_strip has just set, so it must stand between
    // the load and the drawing.
    gfx_append(rdram,
               gbi::set_tile_size({kRenderTile, field(left), field(y * 4), field(left - 2048), field(y * 4 + 20)}));
    draw_strip(rdram, x0, x1, y, y + kStripRows);
  }
  // The one to five rows left over are drawn with load_strip's own window, so they aren't shifted.
  if (rest != 0) {
    const int32_t y = y0 + kStripRows * strips;
    load_strip(rdram, buffer, x0, x1, y, y1 * 4 - 4, line);
    draw_strip(rdram, x0, x1, y, y1);
  }
}
GUEST_FUNCTION(kRoomS337Section, 0x80240160, room_s337_draw_wavy_screen_rect)

}  // namespace game
