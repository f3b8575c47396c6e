#pragma once

// The texture set-ups the kinds' render set-ups emit before their model's own display
// list: a colour-indexed 4-bit texture with its 16-colour palette, and the offset of a
// scrolling tile.

#include <array>

#include "gbi/commands.h"

namespace game::kinds {

// A 4-bit colour-indexed texture of width x height texels at `image` with its palette
// at `palette` (segment addresses), loaded into tile 0 with perspective correction and
// bilinear filtering; the masks are log2 of the sizes.
struct Ci4Texture {
  uint32_t palette, image;
  uint16_t width, height;
  uint8_t cms, cmt, masks, maskt;
};

constexpr std::array<gbi::Command, 21> ci4_texture_setup(const Ci4Texture& t) {
  using gbi::TexelFormat, gbi::TexelSize;
  const uint32_t texels = uint32_t{t.width} * t.height;
  const uint16_t line = static_cast<uint16_t>(t.width / 16);  // 64-bit words a row at 4 bits a texel
  const uint16_t dxt = static_cast<uint16_t>(2048 / line);
  return {gbi::pipe_sync(),
          gbi::set_texture_lut(gbi::TlutType::Rgba16),
          gbi::set_texture_image(TexelFormat::Rgba, TexelSize::Bits16, 1, t.palette),
          gbi::tile_sync(),
          gbi::set_tile({TexelFormat::Rgba, TexelSize::Bits4, 0, 0x100, 7}),
          gbi::load_sync(),
          gbi::load_tlut({7, 0, 0, 15 << 2, 0}),
          gbi::pipe_sync(),
          gbi::texture({0, 0, 1, 0xFFFF, 0xFFFF}),
          gbi::set_combine(0x121824FF33FFFFull),
          gbi::set_other_mode_h(gbi::kTextureDetail, 0),
          gbi::set_other_mode_h(gbi::kTextureLod, 0),
          gbi::set_texture_image(TexelFormat::Ci, TexelSize::Bits16, 1, t.image),
          gbi::set_tile({TexelFormat::Ci, TexelSize::Bits16, 0, 0, 7, 0, t.cmt, t.maskt, 0, t.cms, t.masks, 0}),
          gbi::load_sync(),
          gbi::load_block({7, 0, 0, static_cast<uint16_t>(texels / 4 - 1), dxt}),
          gbi::pipe_sync(),
          gbi::set_tile({TexelFormat::Ci, TexelSize::Bits4, line, 0, 0, 0, t.cmt, t.maskt, 0, t.cms, t.masks, 0}),
          gbi::set_tile_size(
              {0, 0, 0, static_cast<uint16_t>((t.width - 1) << 2), static_cast<uint16_t>((t.height - 1) << 2)}),
          gbi::set_texture_perspective(true),
          gbi::set_texture_filter(gbi::TextureFilter::Bilinear)};
}

// The scrolled tile 0 of those textures: `s` texels along, 124 texels wide, 32 high.
constexpr gbi::Command scrolled_tile(int32_t s) {
  return gbi::set_tile_size(
      {0, static_cast<uint16_t>((s * 4) & 0xFFF), 0, static_cast<uint16_t>(((s + 124) * 4) & 0xFFF), 0x7C});
}

}  // namespace game::kinds
