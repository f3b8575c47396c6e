// Images drawn as texture rectangles cut to a clip rectangle, and the integer logarithm.

#include "messages_items/image_blits.h"

#include <cstdlib>

#include "boot_core/display_list.h"
#include "gbi/commands.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

constexpr int32_t kBlockColumns = 64, kBandRows = 32;

// One axis of the block walk: the texels [first, last] of the block, its screen span
// [start, end) and the texels cut away before the clip edge.
struct Span {
  int32_t first, last, start, end, skip;
  bool final;
};

// The next block on one axis from `first` at screen `start`, cut to [clip, clip_end).
Span next_span(int32_t first, int32_t start, int32_t step, int32_t position, int32_t extent, int32_t clip,
               int32_t clip_end, bool first_test) {
  Span s{first, first + step - 1, start, static_cast<int16_t>(start + step), 0, false};
  // Blocks wholly before the clip edge are passed over.
  bool test = first_test ? s.end <= clip : s.end < clip;
  while (test) {
    s.first += step;
    s.start = s.end;
    s.end = static_cast<int16_t>(s.end + step);
    test = s.end < clip;
  }
  s.last = s.first + step - 1;
  if (s.start < clip) {
    s.skip = std::abs(position - clip);
    s.start = clip;
  }
  if (clip_end <= s.end) {
    s.final = true;
    s.last = clip_end - position - 1;
    s.end = clip_end;
  }
  if (static_cast<uint32_t>(s.last + 1) >= static_cast<uint32_t>(extent)) {
    s.final = true;
    s.last = extent - 1;
    s.end = static_cast<int16_t>(position + extent);
  }
  return s;
}

void load_block(guest::Rdram rdram, guest::addr_t raster, int32_t width, int32_t format, int32_t size, const Span& s,
                const Span& t) {
  if (size < 0 || size > 2)
    return;
  const gbi::TexelFormat f = gbi::texel_format(static_cast<uint32_t>(format));
  const gbi::TexelSize render_size = gbi::texel_size(static_cast<uint32_t>(size));
  // 4-bit images are loaded as 8-bit texels of half the width.
  const bool four_bit = size == 0;
  const gbi::TexelSize load_size = four_bit ? gbi::TexelSize::Bits8 : render_size;
  const uint32_t image_width = static_cast<uint32_t>(four_bit ? width >> 1 : width);
  const uint32_t texel_units = four_bit ? 2 : 4;
  const int32_t line = four_bit    ? (((s.last - s.first + 1) >> 1) + 7) >> 3
                       : size == 1 ? (s.last - s.first + 8) >> 3
                                   : ((s.last - s.first) * 2 + 9) >> 3;
  const auto tile = [&](gbi::TexelSize texel_size, uint8_t index) {
    return gbi::SetTileFields{f, texel_size, static_cast<uint16_t>(line & 0x1FF), 0, index, 0, 0, 5, 0, 0, 6, 0};
  };
  const auto u12 = [](uint32_t v) { return static_cast<uint16_t>(v & 0xFFF); };
  const uint16_t ult = u12((static_cast<uint32_t>(t.first) & 0x3FF) << 2);
  const uint16_t lrt = u12((4u * static_cast<uint32_t>(t.last)) & 0xFFC);
  gfx_append(rdram, gbi::set_texture_image(f, load_size, image_width, raster));
  gfx_append(rdram, gbi::set_tile(tile(load_size, 7)));
  gfx_append(rdram, gbi::load_sync());
  gfx_append(rdram,
             gbi::load_tile({7, u12(texel_units * static_cast<uint32_t>(s.first)), ult,
                             u12(texel_units * static_cast<uint32_t>(s.last) & (four_bit ? 0xFFE : 0xFFC)), lrt}));
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::set_tile(tile(render_size, 0)));
  gfx_append(rdram, gbi::set_tile_size({0, u12(4u * static_cast<uint32_t>(s.first)), ult,
                                        u12((4u * static_cast<uint32_t>(s.last)) & 0xFFC),
                                        u12((static_cast<uint32_t>(t.last) & 0x3FF) << 2)}));
}

}  // namespace

void blit_image_clipped(guest::Rdram rdram, guest::addr_t raster, int32_t width, int32_t height, int32_t format,
                        int32_t size, int32_t x16, int32_t y16, int32_t clip_x16, int32_t clip_y16,
                        int32_t clip_width16, int32_t clip_height16) {
  const int16_t x = static_cast<int16_t>(x16), y = static_cast<int16_t>(y16);
  const int16_t cx = static_cast<int16_t>(clip_x16), cy = static_cast<int16_t>(clip_y16);
  const int16_t cx_end = static_cast<int16_t>(cx + static_cast<int16_t>(clip_width16));
  const int16_t cy_end = static_cast<int16_t>(cy + static_cast<int16_t>(clip_height16));
  if (!(x < cx_end && y < cy_end && cx < static_cast<int16_t>(x + width) && cy < static_cast<int16_t>(y + height)))
    return;
  Span t{0, 0, y, 0, 0, false};
  for (bool first_band = true;; first_band = false) {
    t = next_span(t.first, t.start, kBandRows, y, height, cy, cy_end, first_band);
    Span s{0, 0, x, 0, 0, false};
    for (bool first_block = true;; first_block = false) {
      s = next_span(s.first, s.start, kBlockColumns, x, width, cx, cx_end, first_block);
      load_block(rdram, raster, width, format, size, s, t);
      const auto screen = [](int32_t v) { return static_cast<uint16_t>((static_cast<uint32_t>(v) & 0x3FF) << 2); };
      gfx_append(rdram, gbi::texture_rectangle({0, screen(s.start), screen(t.start), screen(s.end), screen(t.end)},
                                               {static_cast<int16_t>(s.skip << 5),
                                                static_cast<int16_t>((t.skip << 5) & 0xFFE0), 1024, 1024}));
      if (s.final)
        break;
      s.first += kBlockColumns;
      s.start = s.end;
    }
    if (t.final)
      return;
    t.first += kBandRows;
    t.start = t.end;
  }
}
GUEST_FUNCTION(guest::kSection2, 0x8012EC94, blit_image_clipped)

void blit_palettized_image(guest::Rdram rdram, guest::addr_t raster, int32_t width, int32_t height, int32_t format,
                           int32_t size, guest::addr_t palette, int32_t x, int32_t y, int32_t clip_x, int32_t clip_y,
                           int32_t clip_width, int32_t clip_height, int32_t opacity) {
  const uint8_t alpha = static_cast<uint8_t>(opacity);
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::set_cycle_type(gbi::CycleType::OneCycle));
  gfx_append(rdram, gbi::set_texture_filter(gbi::TextureFilter::Point));
  gfx_append(rdram, gbi::set_texture_perspective(false));
  if (alpha == 0)
    return;
  if (alpha == 255) {
    gfx_append(rdram, gbi::set_render_mode(0x0F0A7008));
    gfx_append(rdram, gbi::set_combine(0xFFFFFF'FFFCF279));
  } else {
    gfx_append(rdram, gbi::set_render_mode(0x00504240));
    gfx_append(rdram, gbi::set_combine(0xFF97FF'FF2CFE7F));
    gfx_append(rdram, gbi::set_prim_color(alpha));
  }
  if (format == 2) {
    gfx_append(rdram, gbi::set_texture_lut(gbi::TlutType::Rgba16));
    gfx_append(rdram, gbi::set_texture_image(gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, 1, palette));
    gfx_append(rdram, gbi::tile_sync());
    gfx_append(rdram, gbi::set_tile({gbi::TexelFormat::Rgba, gbi::TexelSize::Bits4, 0, 0x100, 7}));
    gfx_append(rdram, gbi::load_sync());
    gfx_append(rdram, gbi::load_tlut({7, 0, 0, static_cast<uint16_t>((size == 0 ? 15 : 255) * 4), 0}));
    gfx_append(rdram, gbi::pipe_sync());
  } else {
    gfx_append(rdram, gbi::set_texture_lut(gbi::TlutType::None));
  }
  blit_image_clipped(rdram, raster, width, height, format, size, x, y, clip_x, clip_y, clip_width, clip_height);
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(guest::kSection2, 0x8012E9A0, blit_palettized_image)

// In single precision, as the guest divides; a base of 0 or 1 never brings the value
// down, so it counts as one division (the guest would loop for ever).
int32_t int_log_ceil(guest::Rdram, int32_t value, uint32_t base) {
  if (base <= 1)
    return 1;
  float v = static_cast<float>(value);
  const float divisor = static_cast<float>(base);
  for (int32_t count = 1;; ++count) {
    v = v / divisor;
    if (static_cast<double>(v) <= 1.0)
      return count;
  }
}
GUEST_FUNCTION(guest::kSection2, 0x8012FE10, int_log_ceil)

}  // namespace game
