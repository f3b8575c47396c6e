#pragma once

// The command sequences the image effects' drawers share: the palette load, the load of
// a 4-bit raster's texels (read as 8-bit texels of half the width into tile 7, shown by
// tile 0 as 4-bit colour-indexed texels at the 256-texel bias), and the tiles of the
// shaded path (tile 1 the texels again, tile 0 with the shaded palette, tile 2 the
// palette the shading renders).

#include "game_data/display_list.h"
#include "gbi/commands.h"
#include "hud_sprites/imgfx.h"

namespace game::imgfx_gfx {

using gbi::TexelFormat;
using gbi::TexelSize;

// Clamped in s and t, masks of 8.
inline gbi::SetTileFields clamped_tile(TexelSize size, uint16_t line, uint8_t tile, uint8_t palette) {
  return {TexelFormat::Ci, size, line, 0, tile, palette, 2, 8, 0, 2, 8, 0};
}

inline void append_palette(guest::Rdram rdram, uint32_t palette) {
  const gbi::Command commands[] = {
      gbi::set_texture_lut(gbi::TlutType::Rgba16),
      gbi::set_texture_image(TexelFormat::Rgba, TexelSize::Bits16, 1, palette),
      gbi::tile_sync(),
      gbi::set_tile({TexelFormat::Rgba, TexelSize::Bits4, 0, 0x100, 7, 0, 0, 0, 0, 0, 0, 0}),
      gbi::load_sync(),
      gbi::load_tlut({7, 0, 0, 15 * 4, 0}),
      gbi::pipe_sync(),
  };
  gfx_append(rdram, commands);
}

// The rows of a raster `width` texels wide between the load tile's corners, the first
// five commands of every texel load.
inline void append_texel_rows(guest::Rdram rdram, uint32_t raster, uint32_t width, uint16_t line,
                              gbi::TileFields load) {
  load.tile = 7;
  const gbi::Command commands[] = {
      gbi::set_texture_image(TexelFormat::Ci, TexelSize::Bits8, width >> 1, raster),
      gbi::set_tile(clamped_tile(TexelSize::Bits8, line, 7, 0)),
      gbi::load_sync(),
      gbi::load_tile(load),
      gbi::pipe_sync(),
  };
  gfx_append(rdram, commands);
}

// Tile 0 over the texels, at `size` (tile 0's corners).
inline void append_plain_tiles(guest::Rdram rdram, uint16_t line, gbi::TileFields size) {
  size.tile = 0;
  gfx_append(rdram, gbi::set_tile(clamped_tile(TexelSize::Bits4, line, 0, 0)));
  gfx_append(rdram, gbi::set_tile_size(size));
}

// The shaded path's tiles: the texels in tile 1, tile 0 on palette 1, tile 2 the 16-bit
// palette the shading draws.
inline void append_shaded_tiles(guest::Rdram rdram, uint16_t line, gbi::TileFields size) {
  size.tile = 1;
  const gbi::Command commands[] = {
      gbi::set_tile(clamped_tile(TexelSize::Bits4, line, 1, 0)),
      gbi::set_tile_size(size),
      gbi::set_tile(clamped_tile(TexelSize::Bits4, line, 0, 1)),
      gbi::set_tile({TexelFormat::Rgba, TexelSize::Bits16, 4, 0x100, 2, 0, 0, 0, 0, 0, 0, 0}),
      gbi::set_tile_size({2, 0, 0, 0xFC, 0}),
  };
  gfx_append(rdram, commands);
}

// A matrix pushed and multiplied onto the model view.
inline gbi::Command push_matrix(guest::addr_t matrix) { return gbi::matrix(0, gfx_physical(matrix)); }

// The current sprite shading profile's flags (0 when no profile is selected).
inline uint16_t shading_flags(guest::Rdram rdram) {
  const ShadingProfile profile = shading_profile_current(rdram);
  return profile ? profile.flags().get() : 0;
}

}  // namespace game::imgfx_gfx
