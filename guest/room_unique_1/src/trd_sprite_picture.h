#pragma once

// The trd rooms' sprite picture drawn in the world: the render state, a float matrix of
// the picture's place, turns and scale loaded into the frame's next matrix slot, and a
// player sprite's raster (its image through the raster cache) drawn through the
// picture's image effect.

#include <array>
#include <span>

#include "calls/hud_sprites.h"
#include "calls/system_library.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "game_data/matrix.h"
#include "guest/frame.h"
#include "hud_sprites/imgfx.h"
#include "hud_sprites/sprites.h"

namespace game::trd_sprite_picture {

constexpr gbi::Command kRenderState[] = {
    gbi::pipe_sync(),
    gbi::set_cycle_type(gbi::CycleType::OneCycle),
    gbi::clear_geometry_mode(gbi::kGeometryShade | gbi::kGeometryCullFront | gbi::kGeometryCullBack |
                             gbi::kGeometryFog | gbi::kGeometryLighting | gbi::kGeometryTextureGen |
                             gbi::kGeometryTextureGenLinear | gbi::kGeometryLod | gbi::kGeometryShadingSmooth),
    gbi::set_geometry_mode(gbi::kGeometryZBuffer | gbi::kGeometryShade | gbi::kGeometryShadingSmooth),
    gbi::texture({.on = 1, .scale_s = 0xFFFF, .scale_t = 0xFFFF}),
    gbi::set_other_mode_h(gbi::kTextureLod, 0),
    gbi::set_texture_perspective(true),
    gbi::set_texture_filter(gbi::TextureFilter::Bilinear),
    gbi::set_other_mode_h(gbi::kColorDither, gbi::kColorDither.value(3)),  // no dither
    gbi::set_other_mode_h(gbi::kTextureDetail, 0),
    gbi::set_other_mode_h(gbi::kTextureConvert, gbi::kTextureConvert.value(6)),  // no conversion
    gbi::set_other_mode_h(gbi::kCombineKey, 0),
    gbi::set_other_mode_l(gbi::kAlphaCompare, 0),
};
// The cycle of rasters shown, one a frame by the frame counter's low two bits.
constexpr int32_t kCycleSprite = 8;
constexpr int32_t kCycleRasters[4] = {37, 38, 39, 36};

struct Turn {
  float degrees, x, y, z;  // about the axis (x, y, z)
};
struct Picture {
  uint32_t imgfx;
  std::array<float, 3> pos, scale;
  std::array<Turn, 3> turns;  // in the room's order
  int32_t sprite_id, raster;
};

inline int32_t cycle_raster(guest::Rdram rdram) { return kCycleRasters[game_status(rdram).step_counter() & 3]; }

// Draws the picture; the raster's width and height.
inline std::array<uint16_t, 2> draw(guest::Rdram rdram, const Picture& p) {
  gfx_append(rdram, kRenderState);
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  call::mtx_f_translate(rdram, m, p.pos[0], p.pos[1], p.pos[2]);
  for (const Turn& t : p.turns) {
    call::mtx_f_rotate_axis(rdram, step, t.degrees, t.x, t.y, t.z);
    call::mtx_f_multiply(rdram, step, m, m);
  }
  call::mtx_f_scale(rdram, step, p.scale[0], p.scale[1], p.scale[2]);
  call::mtx_f_multiply(rdram, step, m, m);
  const FixedMatrix slot(rdram, take_matrix_slot(rdram));
  call::mtx_f_to_fixed(rdram, m, slot);
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, gfx_physical(slot.address())));
  const SpriteRasterInfo info = frame.alloc<SpriteRasterInfo>();
  call::player_sprite_get_raster_info(rdram, info, p.sprite_id, p.raster);
  const ImgFxRasterDesc image = frame.alloc<ImgFxRasterDesc>();
  const uint16_t width = static_cast<uint16_t>(info.width()), height = static_cast<uint16_t>(info.height());
  image.raster() = info.image();
  image.palette() = info.palette();
  image.width() = width;
  image.height() = height;
  image.x() = static_cast<int16_t>(-(width / 2));
  image.y() = static_cast<int16_t>(height / 2);
  image.alpha() = 255;
  call::imgfx_render_image(rdram, p.imgfx, image, 0, m.address());
  gfx_append(rdram, gbi::pop_matrix(1));
  return {width, height};
}

}  // namespace game::trd_sprite_picture
