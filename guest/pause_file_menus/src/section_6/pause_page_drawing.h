#pragma once

// What the pages' window drawers share: the clip box of a page's area on the screen, a
// 1:1 textured rectangle in screen pixels through the menu's clipped rectangle, and the
// load of whole rows of a colour-indexed image.

#include <optional>

#include "guest/frame.h"

#include "calls/pause_file_menus.h"
#include "calls/system_library.h"
#include "game_data/display_list.h"
#include "game_data/matrix.h"
#include "gbi/commands.h"

namespace game::pause_page_drawing {

// (x0, y0)-(x1, y1) with the left and top edges raised to 1 and the right and bottom
// lowered to 319 and 239; none when nothing of it is left on the screen.
inline std::optional<ScreenBox> clip_box(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  const ScreenBox b{x0 < 1 ? 1 : x0, y0 < 1 ? 1 : y0, x1 > 319 ? 319 : x1, y1 > 239 ? 239 : y1};
  if (b.x0 >= b.x1 || b.y0 >= b.y1)
    return std::nullopt;
  return b;
}
inline void scissor(guest::Rdram rdram, const ScreenBox& b) {
  gfx_append(rdram, gbi::set_scissor({0, static_cast<uint16_t>(4 * b.x0), static_cast<uint16_t>(4 * b.y0),
                                      static_cast<uint16_t>(4 * b.x1), static_cast<uint16_t>(4 * b.y1)}));
}

// A rectangle of `tile` from (x0, y0) to (x1, y1), its first texel (s, t), one texel a pixel.
inline void texrect(guest::Rdram rdram, int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t tile, int32_t s,
                    int32_t t) {
  call::pause_draw_texrect(rdram, 4 * x0, 4 * y0, 4 * x1, 4 * y1, tile, s * 32, t * 32, 1024, 1024);
}

// Rows `first` to `first + rows - 1` of a colour-indexed image `width` texels wide into
// render tile 0 (texel size `size`, palette `palette`), with the clamp or mirror modes given.
struct RowLoad {
  uint32_t image;
  uint16_t width;
  gbi::TexelSize size;
  int32_t first, rows;
  uint8_t palette = 0;
  uint8_t cms = 0, masks = 0;
};
inline void load_rows(guest::Rdram rdram, const RowLoad& l) {
  const uint32_t row_bytes =
      l.size == gbi::TexelSize::Bits4 ? l.width / 2u : l.width * (1u << (static_cast<uint32_t>(l.size) - 1));
  const auto line = static_cast<uint16_t>((row_bytes + 7) / 8);
  // 4-bit images are loaded as 8-bit ones of half the width.
  const bool half = l.size == gbi::TexelSize::Bits4;
  const uint16_t load_width = half ? static_cast<uint16_t>(l.width / 2) : l.width;
  const gbi::TexelSize load_size = half ? gbi::TexelSize::Bits8 : l.size;
  const auto ult = static_cast<uint16_t>(4 * l.first), lrt = static_cast<uint16_t>(4 * (l.first + l.rows - 1));
  gfx_append(rdram, gbi::set_texture_image(gbi::TexelFormat::Ci, load_size, load_width, l.image));
  gfx_append(rdram, gbi::set_tile({.format = gbi::TexelFormat::Ci, .size = load_size, .line = line, .tile = 7}));
  gfx_append(rdram, gbi::load_sync());
  gfx_append(rdram, gbi::load_tile({7, 0, ult, static_cast<uint16_t>(4 * (load_width - 1)), lrt}));
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::set_tile({.format = gbi::TexelFormat::Ci,
                                   .size = l.size,
                                   .line = line,
                                   .tile = 0,
                                   .palette = l.palette,
                                   .cms = l.cms,
                                   .masks = l.masks}));
  gfx_append(rdram, gbi::set_tile_size({0, 0, ult, static_cast<uint16_t>(4 * (l.width - 1)), lrt}));
}

// A 256-colour palette of 16-bit colours into the upper half of texture memory.
inline void load_palette(guest::Rdram rdram, uint32_t palette) {
  gfx_append(rdram, gbi::set_texture_image(gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, 1, palette));
  gfx_append(rdram, gbi::set_tile({.tmem = 256, .tile = 7}));
  gfx_append(rdram, gbi::load_sync());
  gfx_append(rdram, gbi::load_tlut({7, 0, 0, 255 << 2, 0}));
  gfx_append(rdram, gbi::pipe_sync());
}

// The frame's next matrix slot holding a float matrix, as the renderer reads it.
inline guest::addr_t fixed_matrix(guest::Rdram rdram, FloatMatrix m) {
  const guest::addr_t slot = take_matrix_slot(rdram);
  call::mtx_f_to_fixed(rdram, m, FixedMatrix(rdram, slot));
  return slot;
}

// An orthographic projection of the 320 x 240 screen with the given depth range, and an
// identity modelview pushed, for sprites placed by their own model matrices.
inline void screen_projection(guest::Rdram rdram, guest::Frame& frame, float near, float far) {
  const FloatMatrix projection = frame.alloc<FloatMatrix>(), view = frame.alloc<FloatMatrix>();
  call::mtx_f_ortho(rdram, projection, 0.0f, 320.0f, 240.0f, 0.0f, near, far, 1.0f);
  gfx_append(rdram, gbi::matrix(gbi::kMatrixProjection | gbi::kMatrixLoad | gbi::kMatrixNoPush,
                                fixed_matrix(rdram, projection)));
  call::mtx_f_translate(rdram, view, 0.0f, 0.0f, 0.0f);
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fixed_matrix(rdram, view)));
}

}  // namespace game::pause_page_drawing
