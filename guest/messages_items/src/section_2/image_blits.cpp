// Images drawn as texture rectangles cut to a clip rectangle, and the integer logarithm.

#include "messages_items/image_blits.h"

#include <algorithm>
#include <cstdlib>

#include "calls/messages_items.h"
#include "game_data/display_list.h"
#include "gbi/commands.h"
#include "guest/arith.h"
#include "guest/resident_sections.h"

namespace game {

namespace {

// Draws images larger than texture memory by cutting them into pieces, appending for a piece the
// commands that load its texels and then a texture rectangle that shows them inside the clip
// rectangle. The unscaled path walks blocks of 64 by 32 texels; the scaled paths walk either the
// same blocks or bands as wide as the image, and return 1 when the image was drawn and 0 when it
// was turned down. The palettized entry sets the drawing state and loads the palette before it
// hands over to the unscaled walk. The other blits append no render mode, combiner or palette, so
// these must already be in the display list when they are called.
constexpr int32_t kBlockColumns = 64, kBandRows = 32;

// One axis of the block walk: the texels [first, last] of the block, its screen span
// [start, end) and the texels cut away before the clip edge.
struct Span {
  // `skip` counts from the start of the image, not of the block, and stays 0 for a block the clip
  // edge does not cut.
  int32_t first, last, start, end, skip;
  // Set when the image or the clip rectangle ends in this block, which stops the caller's walk on
  // this axis.
  bool final;
};

// The next block on one axis from `first` at screen `start`, cut to [clip, clip_end).
Span next_span(int32_t first, int32_t start, int32_t step, int32_t position, int32_t extent, int32_t clip,
               int32_t clip_end, bool first_test) {
  // Example: an image 200 wide at -100, clipped to 0..320, in steps of 64. The first block ends at
  // -36 and is passed over; the next holds texels 64 to 127 and spans -36 to 28, which is cut to 0
  // to 28 with a skip of 100. The walk ends with texels 192 to 199 on screen 92 to 100.
  Span s{first, first + step - 1, start, static_cast<int16_t>(start + step), 0, false};
  // Blocks wholly before the clip edge are passed over.
  bool test = first_test ? s.end <= clip : s.end < clip;
  // The first block is also passed over when it ends exactly on the clip edge; a later one that
  // ends there is kept, and its start then equals its end.
  while (test) {
    s.first += step;
    s.start = s.end;
    s.end = static_cast<int16_t>(s.end + step);
    test = s.end < clip;
  }
  // Recomputed because the loop above may have moved `first`.
  s.last = s.first + step - 1;
  if (s.start < clip) {
    s.skip = std::abs(position - clip);
    s.start = clip;
  }
  // The clip end is applied before the image end. If the clip ends beyond the image but inside
  // this block, `last` falls past the image here and the next test brings it back.
  if (clip_end <= s.end) {
    s.final = true;
    s.last = clip_end - position - 1;
    s.end = clip_end;
  }
  // Image end: with 50 texels at 0 and a clip end of 60, the step above gives a last texel of 59,
  // and this one corrects it to 49 and the end to 50.
  if (static_cast<uint32_t>(s.last + 1) >= static_cast<uint32_t>(extent)) {
    s.final = true;
    s.last = extent - 1;
    s.end = static_cast<int16_t>(position + extent);
  }
  return s;
}

// Loads one block to the start of texture memory through tile 7 and describes it for drawing as
// tile 0. A full block of 16-bit texels takes 64 * 32 * 2 = 4096 bytes, all of texture memory, so
// neither block dimension can grow for that size.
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
  // Tile coordinates are in quarter texels. An 8-bit texel holds two 4-bit ones, so a 4-bit column
  // counts 2 units in the load instead of 4.
  const uint32_t texel_units = four_bit ? 2 : 4;
  // Row length in 64-bit words, rounded up: 64 columns take 4 words at 4 bits, 8 at 8 bits and 16
  // at 16 bits.
  const int32_t line = four_bit    ? (((s.last - s.first + 1) >> 1) + 7) >> 3
                       : size == 1 ? (s.last - s.first + 8) >> 3
                                   : ((s.last - s.first) * 2 + 9) >> 3;
  const auto tile = [&](gbi::TexelSize texel_size, uint8_t index) {
    // The masks 5 and 6 wrap T every 32 rows and S every 64 columns, the size of a block. That is
    // why a rectangle can start at coordinate 0 or at an offset from the image's start: block
    // origins are multiples of 32 and 64, so the difference wraps to the right texel. Changing the
    // block size means changing these masks too.
    return gbi::SetTileFields{f, texel_size, static_cast<uint16_t>(line & 0x1FF), 0, index, 0, 0, 5, 0, 0, 6, 0};
  };
  const auto u12 = [](uint32_t v) { return static_cast<uint16_t>(v & 0xFFF); };
  const uint16_t ult = u12((static_cast<uint32_t>(t.first) & 0x3FF) << 2);
  const uint16_t lrt = u12((4u * static_cast<uint32_t>(t.last)) & 0xFFC);
  // The order matters: the load tile is set before the load, and the pipe sync separates the load
  // from the tile changes that follow it.
  gfx_append(rdram, gbi::set_texture_image(f, load_size, image_width, raster));
  gfx_append(rdram, gbi::set_tile(tile(load_size, 7)));
  gfx_append(rdram, gbi::load_sync());
  gfx_append(rdram,
             gbi::load_tile({7, u12(texel_units * static_cast<uint32_t>(s.first)), ult,
                             u12(texel_units * static_cast<uint32_t>(s.last) & (four_bit ? 0xFFE : 0xFFC)), lrt}));
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::set_tile(tile(render_size, 0)));
  // The drawing tile uses quarter texels of the image's real size, also for 4-bit images, unlike
  // the load above.
  gfx_append(rdram, gbi::set_tile_size({0, u12(4u * static_cast<uint32_t>(s.first)), ult,
                                        u12((4u * static_cast<uint32_t>(s.last)) & 0xFFC),
                                        u12((static_cast<uint32_t>(t.last) & 0x3FF) << 2)}));
}

}  // namespace

// Positions, clip origin and clip size are taken as signed 16-bit values, and sums wrap at that
// width. The outer loop walks bands downwards, the inner one blocks from left to right.
void blit_image_clipped(guest::Rdram rdram, guest::addr_t raster, int32_t width, int32_t height, int32_t format,
                        int32_t size, int32_t x16, int32_t y16, int32_t clip_x16, int32_t clip_y16,
                        int32_t clip_width16, int32_t clip_height16) {
  const int16_t x = static_cast<int16_t>(x16), y = static_cast<int16_t>(y16);
  const int16_t cx = static_cast<int16_t>(clip_x16), cy = static_cast<int16_t>(clip_y16);
  const int16_t cx_end = static_cast<int16_t>(cx + static_cast<int16_t>(clip_width16));
  const int16_t cy_end = static_cast<int16_t>(cy + static_cast<int16_t>(clip_height16));
  // Turns down an image that misses the clip rectangle or merely touches it. The walk relies on
  // this: it has no other stop for an image wholly before the clip edge than reaching the image's
  // end.
  if (!(x < cx_end && y < cy_end && cx < static_cast<int16_t>(x + width) && cy < static_cast<int16_t>(y + height)))
    return;
  // Only `first` and `start` carry over from one call of next_span to the next; the other fields
  // are computed afresh.
  Span t{0, 0, y, 0, 0, false};
  for (bool first_band = true;; first_band = false) {
    t = next_span(t.first, t.start, kBandRows, y, height, cy, cy_end, first_band);
    Span s{0, 0, x, 0, 0, false};
    for (bool first_block = true;; first_block = false) {
      s = next_span(s.first, s.start, kBlockColumns, x, width, cx, cx_end, first_block);
      load_block(rdram, raster, width, format, size, s, t);
      const auto screen = [](int32_t v) { return static_cast<uint16_t>((static_cast<uint32_t>(v) & 0x3FF) << 2); };
      // Screen corners are in quarter pixels and texture coordinates in 1/32 texel, so a skip of
      // 100 texels becomes 3200. A step of 1024 is one texel per pixel.
      gfx_append(rdram, gbi::texture_rectangle({0, screen(s.start), screen(t.start), screen(s.end), screen(t.end)},
                                               {static_cast<int16_t>(s.skip << 5),
                                                static_cast<int16_t>((t.skip << 5) & 0xFFE0), 1024, 1024}));
      if (s.final)
        break;
      // The next block starts at the screen column where this one ended, so neighbours meet
      // without a gap.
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
  // Only the low byte counts: an opacity of 256 becomes 0 and draws nothing.
  const uint8_t alpha = static_cast<uint8_t>(opacity);
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::set_cycle_type(gbi::CycleType::OneCycle));
  gfx_append(rdram, gbi::set_texture_filter(gbi::TextureFilter::Point));
  gfx_append(rdram, gbi::set_texture_perspective(false));
  // The state commands above are already in the display list at this point, so even a fully
  // transparent image changes the cycle type, filter and perspective setting.
  if (alpha == 0)
    return;
  // Full opacity takes a mode of its own and leaves the primitive colour alone; the other one
  // passes the opacity in through the primitive colour.
  if (alpha == 255) {
    gfx_append(rdram, gbi::set_render_mode(0x0F0A7008));
    gfx_append(rdram, gbi::set_combine(0xFFFFFF'FFFCF279));
  } else {
    gfx_append(rdram, gbi::set_render_mode(0x00504240));
    gfx_append(rdram, gbi::set_combine(0xFF97FF'FF2CFE7F));
    gfx_append(rdram, gbi::set_prim_color(alpha));
  }
  // Format 2 is colour-indexed, the one case in which `palette` is read.
  if (format == 2) {
    gfx_append(rdram, gbi::set_texture_lut(gbi::TlutType::Rgba16));
    gfx_append(rdram, gbi::set_texture_image(gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, 1, palette));
    gfx_append(rdram, gbi::tile_sync());
    // The palette goes to word 0x100, the upper half of texture memory. The blocks loaded later
    // stay below it: a full 8-bit block takes 8 words by 32 rows, exactly 0x100 words.
    gfx_append(rdram, gbi::set_tile({gbi::TexelFormat::Rgba, gbi::TexelSize::Bits4, 0, 0x100, 7}));
    gfx_append(rdram, gbi::load_sync());
    // The last entry's index in quarter units: 60 for the 16 colours of a 4-bit image, 1020 for
    // 256 colours.
    gfx_append(rdram, gbi::load_tlut({7, 0, 0, static_cast<uint16_t>((size == 0 ? 15 : 255) * 4), 0}));
    gfx_append(rdram, gbi::pipe_sync());
  } else {
    // Turned off explicitly, since a lookup left on by earlier drawing would also apply to this
    // image.
    gfx_append(rdram, gbi::set_texture_lut(gbi::TlutType::None));
  }
  call::blit_image_clipped(rdram, raster, width, height, format, size, x, y, clip_x, clip_y, clip_width, clip_height);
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
  // Counts the divisions until the value is 1 or less: 64 in base 2 gives 6, and 65 gives 7. The
  // result is at least 1, even for a value of 1 or below.
  for (int32_t count = 1;; ++count) {
    v = v / divisor;
    if (static_cast<double>(v) <= 1.0)
      return count;
  }
}
GUEST_FUNCTION(guest::kSection2, 0x8012FE10, int_log_ceil)

}  // namespace game

namespace game {

namespace {

// The screen rectangle and texture coordinate steps of one scaled piece.
void scaled_rectangle(guest::Rdram rdram, int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t s_offset,
                      int32_t t_offset, float scale_x, float scale_y) {
  const auto screen = [](int32_t v) { return static_cast<uint16_t>((static_cast<uint32_t>(v) & 0x3FF) << 2); };
  // Texels per pixel with 1024 as one: a scale of 2 gives 512, a scale of 0.5 gives 2048. At 1/32
  // the step reaches 32768 and no longer fits the signed 16 bits below, and a scale of 0 would
  // divide by zero, so the scales have to be checked first.
  const int32_t dsdx = guest::trunc_w(1.0f / scale_x * 1024.0f), dtdy = guest::trunc_w(1.0f / scale_y * 1024.0f);
  gfx_append(rdram, gbi::texture_rectangle({0, screen(left), screen(top), screen(right), screen(bottom)},
                                           {static_cast<int16_t>(s_offset), static_cast<int16_t>(t_offset),
                                            static_cast<int16_t>(dsdx), static_cast<int16_t>(dtdy)}));
}

// The texels cut away before a clip edge, in 10.5 fixed point.
int32_t clip_offset(int32_t position, int32_t clip, float scale) {
  // Example: an image at -20 with the clip edge at 0 and a scale of 2 has lost 10 texels, which
  // gives 320. As in the unscaled walk, the distance is from the image's start, not from the
  // piece's.
  return guest::trunc_w(static_cast<float>(std::abs(position - clip)) / scale * 32.0f);
}

// The rejection test both scaled blits start with.
bool scaled_visible(int16_t x, int16_t y, int16_t cx, int16_t cy, int16_t cx_end, int16_t cy_end, int32_t width,
                    int32_t height, float scale_x, float scale_y, double min_scale) {
  // Tested before the division by the scale that the drawing does later; the smallest scale comes
  // from the game's data and differs between the two blits.
  if (static_cast<double>(scale_x) < min_scale || static_cast<double>(scale_y) < min_scale)
    return false;
  if (x >= cx_end || y >= cy_end)
    return false;
  const auto end = [](int32_t extent, float scale, int16_t at) {
    // The scaled end is truncated to a whole pixel, so an image whose last partial pixel alone
    // would reach past the clip edge counts as outside.
    return static_cast<int16_t>(
        guest::trunc_w(static_cast<float>(static_cast<uint32_t>(extent)) * scale + static_cast<float>(at)));
  };
  return end(width, scale_x, x) > cx && end(height, scale_y, y) > cy;
}

// A scaled blit's image and its horizontal placement, for the blocks of each band.
struct ScaledRow {
  // Constant for the whole image: the bands differ only in the rows and offsets passed to
  // blit_band beside it.
  guest::addr_t raster;
  int32_t width, format;
  uint8_t texel_size;
  int16_t x, cx, cx_end;
  float scale_x, scale_y;
  // `block_width` is the screen width of 64 texels with `term` already added; `term` is kept as
  // well because the image's right end is computed separately.
  double block_width, term;
};

// The blocks of one band (texel rows t0 to t1, screen rows top to bottom), left to right;
// false for a scale too small to move a pixel a block, which is no image at all.
bool blit_band(guest::Rdram rdram, const ScaledRow& r, int32_t t0, int32_t t1, int32_t top, int32_t bottom,
               int32_t t_offset) {
  int32_t s0 = 0, left = r.x;
  for (;;) {
    int32_t s1 = s0 + kBlockColumns - 1, s_offset = 0;
    int32_t right = guest::trunc_w(left + r.block_width);
    // Passes over blocks left of the clip edge, moving `s0` and `left` together so that texels and
    // screen stay matched.
    if (right <= r.cx) {
      do {
        const int32_t next = guest::trunc_w(static_cast<float>(right) + 64.0f * r.scale_x);
        // With a scale below 1/64 a block is less than a pixel wide and truncation can leave
        // `right` where it was; without this test the loop would not end.
        if (next <= right)
          return false;
        s0 += kBlockColumns;
        left = right;
        right = next;
      } while (right < r.cx);
      s1 = s0 + kBlockColumns - 1;
    }
    if (left < r.cx) {
      s_offset = clip_offset(r.x, r.cx, r.scale_x);
      left = r.cx;
    }
    bool last_block = false;
    if (static_cast<uint32_t>(s1 + 1) >= static_cast<uint32_t>(r.width)) {
      last_block = true;
      s1 = r.width - 1;
      // The image's end is computed from its origin instead of from `left`, so the truncation of
      // earlier blocks does not add up in the right edge.
      right = guest::trunc_w(
          static_cast<double>(static_cast<float>(r.x + static_cast<int16_t>(guest::trunc_w(
                                                           static_cast<float>(r.width - 1) * r.scale_x))) +
                              r.scale_x) +
          r.term);
    }
    // Comes after the image-end test because that test replaces `right`, which may then lie beyond
    // the clip.
    if (right > r.cx_end) {
      right = r.cx_end;
      last_block = true;
    }
    if (r.texel_size == 0 || r.texel_size == 2)
      load_block(rdram, r.raster, r.width, r.format, r.texel_size, {s0, s1, 0, 0, 0, false}, {t0, t1, 0, 0, 0, false});
    // The last block is drawn one pixel narrower, whether the image or the clip rectangle ended
    // it.
    scaled_rectangle(rdram, left, top, right - (last_block ? 1 : 0), bottom, s_offset, t_offset, r.scale_x, r.scale_y);
    if (last_block)
      return true;
    s0 += kBlockColumns;
    left = right;
  }
}

}  // namespace

// Walks the bands from top to bottom and lets blit_band draw the blocks of each. Vertical
// placement is worked out here once per band, horizontal placement again in every band from the
// same `row`.
int32_t blit_image_scaled_blocks(guest::Rdram rdram, guest::addr_t raster, int32_t width, int32_t height,
                                 int32_t format, int32_t size, int32_t x16, int32_t y16, int32_t clip_x16,
                                 int32_t clip_y16, int32_t clip_width16, int32_t clip_height16, float scale_x,
                                 float scale_y) {
  const int16_t x = static_cast<int16_t>(x16), y = static_cast<int16_t>(y16);
  const int16_t cx = static_cast<int16_t>(clip_x16), cy = static_cast<int16_t>(clip_y16);
  const int16_t cx_end = static_cast<int16_t>(cx + static_cast<int16_t>(clip_width16));
  const int16_t cy_end = static_cast<int16_t>(cy + static_cast<int16_t>(clip_height16));
  if (!scaled_visible(x, y, cx, cy, cx_end, cy_end, width, height, scale_x, scale_y,
                      data::scaled_blocks_min_scale(rdram)))
    return 0;
  const double term = data::scaled_blocks_width_term(rdram);
  // The half makes the truncation below round to the nearest pixel: at a scale of 1.02 a band is
  // 32.64 pixels high, and 33.14 truncates to 33.
  const double band_height = 32.0 * static_cast<double>(scale_y) + 0.5;
  const ScaledRow row{raster,  width,
                      format,  static_cast<uint8_t>(size),
                      x,       cx,
                      cx_end,  scale_x,
                      scale_y, 64.0 * static_cast<double>(scale_x) + term,
                      term};
  int32_t t0 = 0, top = y;
  for (;;) {
    int32_t t1 = t0 + kBandRows - 1, t_offset = 0;
    int32_t bottom = guest::trunc_w(top + band_height);
    if (bottom <= cy) {
      // Bands wholly above the clip edge are passed over; a scale too small to move
      // down a pixel a band is no image at all.
      do {
        const int32_t next = guest::trunc_w(static_cast<float>(bottom) + 32.0f * scale_y);
        if (next <= bottom)
          return 0;
        t0 += kBandRows;
        top = bottom;
        bottom = next;
      } while (bottom < cy);
      t1 = t0 + kBandRows - 1;
    }
    if (top < cy) {
      t_offset = clip_offset(y, cy, scale_y);
      top = cy;
    }
    bool last_band = false;
    if (static_cast<uint32_t>(t1 + 1) >= static_cast<uint32_t>(height)) {
      last_band = true;
      t1 = height - 1;
      // Measured from the image's top, as with the right end in blit_band. With y = 10, 50 rows
      // and a scale of 1.5: 49 * 1.5 truncates to 73, and 10 + 73 + 1.5 truncates to 84.
      bottom = guest::trunc_w(
          static_cast<float>(y + static_cast<int16_t>(guest::trunc_w(static_cast<float>(height - 1) * scale_y))) +
          scale_y);
    }
    if (bottom > cy_end) {
      bottom = cy_end;
      last_band = true;
    }
    if (!blit_band(rdram, row, t0, t1, top, bottom, t_offset))
      return 0;
    if (last_band)
      return 1;
    t0 += kBandRows;
    // The next band starts on the row where this one was rounded to end, so rounding leaves no
    // seam between bands.
    top = bottom;
  }
}
GUEST_FUNCTION(guest::kSection2, 0x8012F500, blit_image_scaled_blocks)

namespace {

// Texels a band may hold in texture memory by texel size and format; 0 for an image
// kind the banded blit does not draw.
uint32_t band_budget(uint8_t size, uint8_t format) {
  // Texture memory is 4096 bytes: 8192 texels of 4 bits, 4096 of 8, 2048 of 16 or 1024 of 32.
  // Colour-indexed images (format 2) get half, because their palette occupies the upper half.
  switch (size) {
    case 0:
      return format == 3 || format == 4 ? 8192 : format == 2 ? 4096 : 0;
    case 1:
      return format == 3 || format == 4 ? 4096 : format == 2 ? 2048 : 0;
    case 2:
      return format == 0 || format == 3 ? 2048 : 0;
    case 3:
      return format == 0 ? 1024 : 0;
    default:
      return 0;
  }
}

// Like load_block, but the piece spans the full width, so S starts at 0, and the wrap masks come
// from the caller, who derives them from the size of the whole image.
void load_band(guest::Rdram rdram, guest::addr_t raster, int32_t width, uint8_t format, uint8_t size, int32_t t0,
               int32_t t1, uint32_t masks_t, uint32_t masks_s) {
  const gbi::TexelFormat f = gbi::texel_format(format);
  const bool four_bit = size == 0;
  const gbi::TexelSize render_size = gbi::texel_size(size);
  const gbi::TexelSize load_size = four_bit ? gbi::TexelSize::Bits8 : render_size;
  const int32_t line = four_bit    ? ((width >> 1) + 7) >> 3
                       : size == 1 ? (width - 1 + 8) >> 3
                                   : ((width - 1) * 2 + 9) >> 3;
  const auto tile = [&](gbi::TexelSize texel_size, uint8_t index) {
    return gbi::SetTileFields{
        f, texel_size, static_cast<uint16_t>(line & 0x1FF), 0, index, 0, 0, static_cast<uint8_t>(masks_t & 15),
        0, 0,          static_cast<uint8_t>(masks_s & 15),  0};
  };
  const auto u12 = [](int32_t v) { return static_cast<uint16_t>(static_cast<uint32_t>(v) & 0xFFF); };
  const uint16_t ult = u12((t0 & 0x3FF) << 2);
  gfx_append(rdram, gbi::set_texture_image(f, load_size, static_cast<uint32_t>(four_bit ? width >> 1 : width), raster));
  gfx_append(rdram, gbi::set_tile(tile(load_size, 7)));
  gfx_append(rdram, gbi::load_sync());
  gfx_append(rdram, gbi::load_tile({7, 0, ult, u12((four_bit ? 2 : 4) * (width - 1)), u12(4 * t1)}));
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::set_tile(tile(render_size, 0)));
  gfx_append(rdram, gbi::set_tile_size({0, 0, ult, u12(4 * (width - 1)), u12((t1 & 0x3FF) << 2)}));
}

}  // namespace

// A width of 0 or less (the guest would divide by zero) is rejected like an image
// outside the clip rectangle; an overlap as deep as the band is cut to leave every band
// one new row, where the guest would walk back up the image for ever.
int32_t blit_image_scaled_bands(guest::Rdram rdram, guest::addr_t raster, int32_t width, int32_t height, int32_t format,
                                int32_t size, int32_t x16, int32_t y16, int32_t clip_x16, int32_t clip_y16,
                                int32_t clip_width16, int32_t clip_height16, float scale_x, float scale_y) {
  const int16_t x = static_cast<int16_t>(x16), y = static_cast<int16_t>(y16);
  const int16_t cx = static_cast<int16_t>(clip_x16), cy = static_cast<int16_t>(clip_y16);
  const int16_t cx_end = static_cast<int16_t>(cx + static_cast<int16_t>(clip_width16));
  const int16_t cy_end = static_cast<int16_t>(cy + static_cast<int16_t>(clip_height16));
  if (!scaled_visible(x, y, cx, cy, cx_end, cy_end, width, height, scale_x, scale_y,
                      data::scaled_bands_min_scale(rdram)))
    return 0;
  const uint8_t texel_format = static_cast<uint8_t>(format), texel_size = static_cast<uint8_t>(size);
  const uint32_t budget = band_budget(texel_size, texel_format);
  if (budget == 0 || width <= 0)
    return 0;
  // Rows that fit in texture memory at once: an 8-bit colour-indexed image 100 wide gives 2048 /
  // 100 = 20.
  int32_t n = static_cast<int16_t>(budget / static_cast<uint32_t>(width));
  if (height < n)
    n = height;
  else if (n < 2)
    return 0;
  // Enlarged bands share rows with the next one, as many as the whole part of the scale: 2 at a
  // scale of 2.5. The limit of n - 1 keeps `t0` moving forward.
  const int32_t overlap = scale_y > 1.0f ? std::min(guest::trunc_w(scale_y), n - 1) : 0;
  // The smallest power of two that covers the dimension, as a wrap mask: a width of 100 gives 7,
  // for 128 texels.
  const uint32_t ms = static_cast<uint32_t>(call::int_log_ceil(rdram, width, 2));
  const uint32_t mt = static_cast<uint32_t>(call::int_log_ceil(rdram, height, 2));
  const float band_height = static_cast<float>(n) * scale_y;
  int32_t t0 = 0, top = y;
  for (;;) {
    int32_t t1 = t0 + n - 1, s_offset = 0, t_offset = 0;
    int32_t bottom = guest::trunc_w(static_cast<float>(top) + band_height);
    int32_t right = static_cast<int16_t>(
        guest::trunc_w(static_cast<float>(static_cast<uint32_t>(width)) * scale_x + static_cast<float>(x)));
    // Passed-over bands advance by all `n` rows without the overlap, which matters only between
    // bands that are drawn.
    if (bottom <= cy) {
      do {
        const int32_t next = guest::trunc_w(static_cast<float>(bottom) + band_height);
        if (next <= bottom)
          return 0;
        t0 += n;
        top = bottom;
        bottom = next;
      } while (bottom < cy);
      t1 = t0 + n - 1;
    }
    if (top < cy) {
      t_offset = clip_offset(y, cy, scale_y);
      top = cy;
    }
    bool last_band = false;
    // A band that ends exactly with the image keeps its computed bottom; one that runs past it is
    // shortened, and its bottom is taken from the image's full scaled height.
    if (t1 + 1 == height) {
      last_band = true;
    } else if (static_cast<uint32_t>(t1 + 1) > static_cast<uint32_t>(height)) {
      t1 = height - 1;
      last_band = true;
      bottom = guest::trunc_w(static_cast<float>(static_cast<uint32_t>(height)) * scale_y + static_cast<float>(y));
    }
    if (cy_end <= bottom) {
      bottom = cy_end;
      last_band = true;
    }
    int32_t left = x;
    if (x < cx) {
      s_offset = clip_offset(x, cx, scale_x);
      left = cx;
    }
    right = std::min<int32_t>(right, cx_end);
    load_band(rdram, raster, width, texel_format, texel_size, t0, t1, mt, ms);
    scaled_rectangle(rdram, left, top, right, bottom, s_offset, t_offset, scale_x, scale_y);
    if (last_band)
      return 1;
    // Steps back by the overlap in texels and in pixels alike. With 20 rows, a scale of 2.5 and y
    // = 0, the first band ends at 50; the next starts at row 18 and pixel 50 - 5 = 45, which is 18
    // * 2.5.
    t0 += n - overlap;
    top = guest::trunc_w(static_cast<float>(bottom) - static_cast<float>(overlap) * scale_y);
  }
}
GUEST_FUNCTION(guest::kSection2, 0x8012FE78, blit_image_scaled_bands)

}  // namespace game
