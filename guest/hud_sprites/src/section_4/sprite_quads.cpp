// The quad cache and the flat drawing of a raster: a quad of four vertices depends only
// on the raster's size, so 22 of them, kept across frames, serve every raster of the
// sizes drawn lately; the draw loads the raster's palette and image into texture memory
// and draws the quad, plain or shaded, optionally after a dark silhouette.

#include <algorithm>

#include "boot_core/heap.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "data/hud_sprites.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "gbi/commands.h"
#include "guest/resident_sections.h"
#include "hud_sprites/sprite_shading.h"
#include "hud_sprites/sprites.h"

namespace game {

namespace {

using gbi::TexelFormat;
using gbi::TexelSize;

constexpr uint16_t kTexelOrigin = 256 * 4;   // tiles start at texel 256, in 10.2
constexpr int16_t kVertexOrigin = 256 * 32;  // and vertices at texel 256, in 10.5
// Clamp and mask 8 in s and t.
constexpr gbi::SetTileFields kClamped{.cmt = 2, .maskt = 8, .cms = 2, .masks = 8};
constexpr uint8_t kInBattleSpriteViewport = 2;

// Render modes of the second cycle: {alpha 255, below 255}.
struct RenderModes {
  uint32_t opaque, translucent;
  uint32_t pick(int32_t alpha) const { return alpha == 255 ? opaque : translucent; }
};
constexpr RenderModes kPlainSilhouette{0x00553238, 0x00504B50};
constexpr RenderModes kPlainMain{0x00551238, 0x00504B50};
constexpr RenderModes kShadedSilhouette{0x0C191238, 0x0C184B50};
constexpr RenderModes kShadedMain{0x00111238, 0x00104B50};
// Colour 0, alpha = environment x texel 0 in both cycles.
constexpr uint64_t kPlainSilhouetteCombine = 0xFFD3FFFFA7FFFFull;
// Colour 0, alpha = environment x texel 1, the second cycle passing the first.
constexpr uint64_t kShadedSilhouetteCombine = 0xFFD5FFFFFFFFF8ull;
// Colour (shade - environment) x texel 0 + texel 0, alpha primitive x texel 0.
constexpr uint64_t kSilhouetteMainCombine = 0x40B2815564FE7Full;
constexpr uint32_t kSilhouetteMainEnv = 0x646464FF;

gbi::Command tile(TexelFormat format, TexelSize size, uint16_t line, uint16_t tmem, uint8_t n, uint8_t palette,
                  gbi::SetTileFields mode = kClamped) {
  mode.format = format;
  mode.size = size;
  mode.line = line;
  mode.tmem = tmem;
  mode.tile = n;
  mode.palette = palette;
  return gbi::set_tile(mode);
}

// Tile n over texels (256, 256) to (255 + w, 255 + h).
gbi::Command raster_tile_size(uint8_t n, int32_t w, int32_t h) {
  return gbi::set_tile_size({n, kTexelOrigin, kTexelOrigin, static_cast<uint16_t>((w + 255) * 4 & 0xFFF),
                             static_cast<uint16_t>((h + 255) * 4 & 0xFFF)});
}

void append_cached_quad(guest::Rdram rdram, guest::addr_t quad) {
  gfx_append(rdram, gbi::vertex(quad, 4, 0));
  gfx_append(rdram, gbi::two_triangles({0, 2, 1}, {0, 3, 2}));
}

// The viewport the silhouette is drawn through: the battle's offset record, or the
// current camera's shaken viewport.
guest::addr_t silhouette_viewport(guest::Rdram rdram, bool battle) {
  return battle ? data::kSpriteSilhouetteViewport
                : cameras(rdram, data::current_camera_id(rdram)).shaken_viewport().address();
}

void append_silhouette(guest::Rdram rdram, guest::addr_t quad, bool battle, uint32_t mode, uint64_t combine,
                       int32_t alpha) {
  gfx_append(rdram, gbi::viewport(silhouette_viewport(rdram, battle)));
  gfx_append(rdram, gbi::set_render_mode(mode));
  gfx_append(rdram, gbi::set_env_color(static_cast<uint32_t>(alpha)));
  gfx_append(rdram, gbi::set_combine(combine));
  append_cached_quad(rdram, quad);
  gfx_append(rdram, gbi::pipe_sync());
}

}  // namespace

void sprite_quad_cache_init(guest::Rdram rdram) {
  data::sprite_quad_block(rdram) =
      call::heap_alloc_best_fit(rdram, HeapBlockHeader(rdram, data::kSpriteHeap), kSpriteQuads * kSpriteQuadSize);
  for (int32_t i = 0; i < kSpriteQuads; ++i)
    data::sprite_quad_keys(rdram, i) = -1;
}
GUEST_FUNCTION(guest::kSection4, 0x802DBD40, sprite_quad_cache_init)

// Centred on x = 0 with the upper edge at y = height; an odd width gives a quad one
// texel narrower. The y of the lower vertices, every z, flag and colour come from the
// game's template quad.
void sprite_build_quad(guest::Rdram rdram, guest::addr_t quad, int32_t width, int32_t height) {
  for (uint32_t i = 0; i < kSpriteQuadSize; i += 4)
    guest::store<uint32_t>(rdram, quad + i, guest::load<uint32_t>(rdram, data::kSpriteQuadTemplate + i));
  const auto half = static_cast<int16_t>(width / 2);
  const auto s1 = static_cast<int16_t>(width * 32 + kVertexOrigin);
  const auto t1 = static_cast<int16_t>(height * 32 + kVertexOrigin);
  const SpriteVertex v0(rdram, quad), v1 = v0.at(1), v2 = v0.at(2), v3 = v0.at(3);
  v0.x() = static_cast<int16_t>(-half);
  v0.y() = static_cast<int16_t>(height);
  v0.s() = kVertexOrigin;
  v0.t() = kVertexOrigin;
  v1.x() = half;
  v1.y() = static_cast<int16_t>(height);
  v1.s() = s1;
  v1.t() = kVertexOrigin;
  v2.x() = half;
  v2.s() = s1;
  v2.t() = t1;
  v3.x() = static_cast<int16_t>(-half);
  v3.s() = kVertexOrigin;
  v3.t() = t1;
}
GUEST_FUNCTION(guest::kSection4, 0x802DBDBC, sprite_build_quad)

guest::addr_t sprite_quad_cache_take(guest::Rdram rdram, int32_t n) {
  data::sprite_quad_keys(rdram, n) |= 0x1F;
  return data::sprite_quad_block(rdram) + static_cast<uint32_t>(n) * kSpriteQuadSize;
}

// The hint word is tried first, then a quad of the same size, then the first free one,
// which is built for the size. A hint outside the cache counts as none.
guest::addr_t sprite_quad_for_size(guest::Rdram rdram, guest::addr_t hint, int32_t width, int32_t height) {
  if (width * height / 2 > kSpriteQuadMaxBytes)
    return 0;
  const int32_t key =
      static_cast<int32_t>(static_cast<uint32_t>(width) << 24 | static_cast<uint32_t>(height & 0xFF) << 16);
  const auto size_of = [&](int32_t n) { return data::sprite_quad_keys(rdram, n) & static_cast<int32_t>(0xFFFF0000); };
  const guest::Field<int32_t> remembered(rdram, hint);
  if (remembered != -1 && remembered >= 0 && remembered < kSpriteQuads && size_of(remembered) == key)
    return sprite_quad_cache_take(rdram, remembered);
  for (int32_t n = 0; n < kSpriteQuads; ++n) {
    if (size_of(n) == key) {
      remembered = n;
      return sprite_quad_cache_take(rdram, n);
    }
  }
  for (int32_t n = 0; n < kSpriteQuads; ++n) {
    if (data::sprite_quad_keys(rdram, n) != -1)
      continue;
    remembered = n;
    data::sprite_quad_keys(rdram, n) = key;
    const guest::addr_t quad = sprite_quad_cache_take(rdram, n);
    call::sprite_build_quad(rdram, quad, width, height);
    return quad;
  }
  return 0;
}
GUEST_FUNCTION(guest::kSection4, 0x802DBE78, sprite_quad_for_size)

void sprite_quad_cache_age(guest::Rdram rdram) {
  for (int32_t n = 0; n < kSpriteQuads; ++n) {
    const guest::Field<int32_t> key = data::sprite_quad_keys(rdram, n);
    if (key == -1)
      continue;
    key -= 1;
    if ((key & 0xFFFF) == 0)
      key = -1;
  }
}

// Appends the palette and image loads and the quad; the component's matrix and set-up
// list are already in place.
void sprite_draw_raster_flat(guest::Rdram rdram, guest::addr_t quad, guest::addr_t image, guest::addr_t palette,
                             int32_t width, int32_t height, float, guest::addr_t matrix, int32_t alpha) {
  const uint16_t shading = shading_profile_current(rdram).flags();
  const bool silhouette = (shading & ShadingProfile::kSilhouette) != 0;
  const bool battle = game_status(rdram).in_battle() == kInBattleSpriteViewport;
  const int32_t w = width, h = height;
  const auto line = static_cast<uint16_t>(((w >> 1) + 7) >> 3);

  gfx_append(rdram, gbi::set_texture_image(TexelFormat::Rgba, TexelSize::Bits16, 1, palette));
  gfx_append(rdram, gbi::tile_sync());
  gfx_append(rdram, gbi::set_tile({.tmem = kSpritePaletteTmem, .tile = kSpriteLoadTile}));
  gfx_append(rdram, gbi::load_sync());
  gfx_append(rdram, gbi::load_tlut({kSpriteLoadTile, 0, 0, 15 * 4, 0}));
  gfx_append(rdram, gbi::pipe_sync());

  if ((shading & ShadingProfile::kShaded) == 0) {
    gfx_append(rdram, gbi::set_texture_image(TexelFormat::Ci, TexelSize::Bits16, 1, image));
    gfx_append(rdram, tile(TexelFormat::Ci, TexelSize::Bits16, 0, 0, kSpriteLoadTile, 0));
    gfx_append(rdram, gbi::load_sync());
    const int32_t texels = std::min((w * h + 3) / 4 - 1, 0x7FF);
    const int32_t words = w / 16;
    const int32_t dxt = words >= 1 ? (0x7FF + words) / words : 0x800;
    gfx_append(rdram,
               gbi::load_block({kSpriteLoadTile, 0, 0, static_cast<uint16_t>(texels), static_cast<uint16_t>(dxt)}));
    gfx_append(rdram, gbi::pipe_sync());
    gfx_append(rdram, tile(TexelFormat::Ci, TexelSize::Bits4, line, 0, 0, 0));
    gfx_append(rdram, raster_tile_size(0, w, h));
    if (silhouette) {
      append_silhouette(rdram, quad, battle, kPlainSilhouette.pick(alpha), kPlainSilhouetteCombine, alpha);
      gfx_append(rdram, gbi::set_render_mode(kPlainMain.pick(alpha)));
      gfx_append(rdram, gbi::set_env_color(kSilhouetteMainEnv));
      gfx_append(rdram, gbi::set_prim_color(static_cast<uint32_t>(alpha)));
      gfx_append(rdram, gbi::set_combine(kSilhouetteMainCombine));
      gfx_append(rdram, gbi::set_other_mode_h(gbi::kColorDither, 0));
    }
  } else {
    gfx_append(rdram, gbi::set_texture_image(TexelFormat::Ci, TexelSize::Bits8, static_cast<uint32_t>(w >> 1), image));
    gfx_append(rdram, tile(TexelFormat::Ci, TexelSize::Bits8, line, 0, kSpriteLoadTile, 0));
    gfx_append(rdram, gbi::load_sync());
    gfx_append(rdram, gbi::load_tile({kSpriteLoadTile, 0, 0, static_cast<uint16_t>((w - 1) * 2 & 0xFFF),
                                      static_cast<uint16_t>((h - 1) * 4 & 0xFFF)}));
    gfx_append(rdram, gbi::pipe_sync());
    gfx_append(rdram, tile(TexelFormat::Ci, TexelSize::Bits4, line, 0, 1, 0));
    gfx_append(rdram, raster_tile_size(1, w, h));
    gfx_append(rdram, tile(TexelFormat::Ci, TexelSize::Bits4, line, 0, 0, 1));
    // Tile 2: the palette area read as a 64 x 1 texture.
    gfx_append(rdram, gbi::set_tile({TexelFormat::Rgba, TexelSize::Bits16, 4, kSpritePaletteTmem, 2}));
    gfx_append(rdram, gbi::set_tile_size({2, 0, 0, 63 * 4, 0}));
    if (silhouette)
      append_silhouette(rdram, quad, battle, kShadedSilhouette.pick(alpha), kShadedSilhouetteCombine, alpha);
    call::sprite_shading_apply(rdram, matrix, 0, 0, w, h, alpha, kShadedMain.pick(alpha));
  }

  if (silhouette) {
    if (battle) {
      gfx_append(rdram, gbi::viewport(data::kSpriteBattleViewport));
      const CameraViewport from(rdram, data::kSpriteBattleViewport), offset(rdram, data::kSpriteSilhouetteViewport);
      offset.translation(0) = static_cast<int16_t>(from.translation(0) + game_status(rdram).screen_offset_x());
      offset.translation(1) = static_cast<int16_t>(from.translation(1) + game_status(rdram).screen_offset_y());
    } else {
      gfx_append(rdram, gbi::viewport(cameras(rdram, data::current_camera_id(rdram)).viewport().address()));
    }
  }
  append_cached_quad(rdram, quad);
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(guest::kSection4, 0x802DC008, sprite_draw_raster_flat)

}  // namespace game
