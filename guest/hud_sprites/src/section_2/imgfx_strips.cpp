// The display lists of the regular meshes: bands across the image (strips) and cells of
// a grid. Texture memory holds only part of a large raster, so every band or cell loads
// exactly the texels it shows before its triangles; under sprite shading eligible bands and cells
// are lit, and the strips can first draw a dark silhouette through a second viewport.

#include "calls/hud_sprites.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/game_status.h"
#include "gbi/commands.h"
#include "hud_sprites/imgfx.h"
#include "imgfx_gfx.h"

namespace game {

namespace {

using namespace imgfx_gfx;

ImgFxVertex mesh_vertex(guest::Rdram rdram, uint32_t index) {
  return ImgFxVertex(rdram, data::imgfx_vertex_buffer(rdram) + index * ImgFxVertex::kSize);
}

// A texel column or row of a vertex, without the mesh's 256-texel bias.
int32_t texel_of(int16_t coordinate) { return (coordinate >> 5) - 256; }

// The texel rectangle a band or cell shows, from its top-left and bottom-right vertices.
struct MeshCell {
  int32_t left, top, right, bottom;
  uint16_t line;         // the row of the 4-bit texels loaded as 8-bit ones, in 64-bit words
  gbi::TileFields size;  // tile 0's corners (the grid's come from the raw coordinates)
};

MeshCell cell_of(ImgFxVertex top_left, ImgFxVertex bottom_right, bool raw_corners) {
  MeshCell p{
      texel_of(top_left.s()), texel_of(top_left.t()), texel_of(bottom_right.s()), texel_of(bottom_right.t()), 0, {}};
  p.line = static_cast<uint16_t>(((((p.right - p.left) >> 1) + 7) >> 3) & 0x1FF);
  if (raw_corners) {
    const auto s0 = static_cast<uint16_t>(top_left.s()), t0 = static_cast<uint16_t>(top_left.t());
    const auto s1 = static_cast<uint16_t>(bottom_right.s()), t1 = static_cast<uint16_t>(bottom_right.t());
    p.size = {0, static_cast<uint16_t>((s0 & 0x7FE0) >> 3), static_cast<uint16_t>((t0 >> 3) & 0xFFC),
              static_cast<uint16_t>(4 * (s1 >> 5) - 4), static_cast<uint16_t>(4 * (t1 >> 5) - 4)};
  } else {
    p.size = {0, static_cast<uint16_t>(4 * p.left + 0x400), static_cast<uint16_t>(4 * p.top + 0x400),
              static_cast<uint16_t>(4 * p.right + 0x3FC), static_cast<uint16_t>(4 * p.bottom + 0x3FC)};
  }
  return p;
}

// The band or cell's texels: tile 0 alone, or with the shaded path's tiles.
void append_cell_texels(guest::Rdram rdram, const MeshCell& p, bool shaded) {
  const ImgFxCurrentImage image = imgfx_current_image(rdram);
  append_texel_rows(rdram, image.raster(), image.width(), p.line,
                    {7, static_cast<uint16_t>(2 * p.left), static_cast<uint16_t>(4 * p.top),
                     static_cast<uint16_t>(2 * p.right - 2), static_cast<uint16_t>(4 * p.bottom - 4)});
  if (shaded)
    append_shaded_tiles(rdram, p.line, p.size);
  else
    append_plain_tiles(rdram, p.line, p.size);
}

// The opacity the shading and the environment colours take: -1 takes the texture's alpha.
int32_t cell_opacity(ImgFxInstance instance, bool strips) {
  switch (instance.render_type()) {
    case 2:
      return instance.color_param(3);
    case 15:
      return strips ? instance.color_param(3).get() : 255;
    case 7:
      return -1;
    default:
      return 255;
  }
}

bool shading_eligible(guest::Rdram rdram, ImgFxInstance instance, bool strips) {
  const int32_t type = instance.render_type();
  const bool type_shades = type == 0 || type == 2 || type == 7 || (strips && type == 15);
  // The strips test the instance's own index; the grid the first instance's.
  const uint8_t index = strips ? instance.index().get() : call::imgfx_get_instance(rdram, 0).index().get();
  return (instance.flags() & kImgFxNoTextures) == 0 && (shading_flags(rdram) & kShadingOn) != 0 &&
         (instance.flags() & kImgFxShaded) != 0 && type_shades && index != 0;
}

void append_quad(guest::Rdram rdram, uint32_t first) {
  gfx_append(rdram, gbi::vertex(data::imgfx_vertex_buffer(rdram) + first * ImgFxVertex::kSize, 4, 0));
  gfx_append(rdram, gbi::two_triangles({0, 2, 1}, {1, 2, 3}));
}

// The silhouette pass's viewports: the offset one and the ordinary one.
CameraViewport silhouette_viewport(guest::Rdram rdram) {
  return game_status(rdram).in_battle() == 2 ? imgfx_fixed_silhouette_viewport(rdram)
                                             : cameras(rdram, data::active_camera_index(rdram)).shaken_viewport();
}
void append_main_viewport(guest::Rdram rdram) {
  if (game_status(rdram).in_battle() == 2) {
    const CameraViewport fixed = imgfx_fixed_viewport(rdram), offset = imgfx_fixed_silhouette_viewport(rdram);
    offset.translation(0) = static_cast<int16_t>(fixed.translation(0) + game_status(rdram).screen_offset_x());
    offset.translation(1) = static_cast<int16_t>(fixed.translation(1) + game_status(rdram).screen_offset_y());
    gfx_append(rdram, gbi::viewport(fixed.address()));
  } else {
    gfx_append(rdram, gbi::viewport(cameras(rdram, data::active_camera_index(rdram)).viewport().address()));
  }
}

constexpr uint32_t kSilhouetteShadedMode = 0x0C080000;
constexpr uint32_t kSilhouetteMode = 0x00553078;
constexpr uint32_t kUnshadedFadedMode = 0x00504A50;
constexpr uint64_t kSilhouetteShadedTextureAlpha = 0x00FFC5FFFFFFFFF8;
constexpr uint64_t kSilhouetteShadedEnvAlpha = 0x00FFD5FFFFFFFFF8;
constexpr uint64_t kSilhouetteTextureAlpha = 0x00FFC3FFFF87FFFF;
constexpr uint64_t kSilhouetteEnvAlpha = 0x00FFD3FFFFA7FFFF;
constexpr uint64_t kShadedAfterSilhouette = 0x0040FE8155FCF279;

// The dark silhouette of a band through the second viewport, before the band itself.
void append_silhouette(guest::Rdram rdram, ImgFxInstance instance, uint32_t first, bool shaded, int32_t opacity) {
  gfx_append(rdram, gbi::viewport(silhouette_viewport(rdram).address()));
  const auto env = static_cast<uint32_t>(opacity) & 0xFF;
  if (shaded) {
    gfx_append(rdram, gbi::set_render_mode(instance.other_mode_l() | kSilhouetteShadedMode));
    if (opacity == -1) {
      gfx_append(rdram, gbi::set_combine(kSilhouetteShadedTextureAlpha));
    } else {
      gfx_append(rdram, gbi::set_env_color(env));
      gfx_append(rdram, gbi::set_combine(kSilhouetteShadedEnvAlpha));
    }
    append_quad(rdram, first);
    gfx_append(rdram, gbi::pipe_sync());
    return;
  }
  gfx_append(rdram, gbi::set_render_mode(kSilhouetteMode));
  if (opacity == -1) {
    gfx_append(rdram, gbi::set_combine(kSilhouetteTextureAlpha));
  } else {
    gfx_append(rdram, gbi::set_env_color(env));
    gfx_append(rdram, gbi::set_combine(kSilhouetteEnvAlpha));
  }
  append_quad(rdram, first);
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::set_render_mode(opacity == 255 ? kSilhouetteMode : kUnshadedFadedMode));
  gfx_append(rdram, gbi::set_env_color(0x646464FF));
  gfx_append(rdram, gbi::set_prim_color(env));
  gfx_append(rdram, gbi::set_combine(kShadedAfterSilhouette));
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kColorDither, 0));
}

}  // namespace

void imgfx_appendGfx_strips(guest::Rdram rdram, ImgFxInstance instance, guest::addr_t matrix) {
  const bool textures = (instance.flags() & kImgFxNoTextures) == 0;
  if (textures)
    append_palette(rdram, imgfx_current_image(rdram).palette());
  const bool silhouette = (shading_flags(rdram) & kShadingSilhouette) != 0 &&
                          call::imgfx_get_instance(rdram, 0).index() != 0 && (instance.flags() & kImgFxShaded) != 0;
  const bool shaded = shading_eligible(rdram, instance, true);
  const int32_t opacity = cell_opacity(instance, true);
  for (uint32_t v = instance.first_vertex();; v += 2) {
    const MeshCell p = cell_of(mesh_vertex(rdram, v), mesh_vertex(rdram, v + 3), false);
    if (textures) {
      append_cell_texels(rdram, p, shaded);
      if (silhouette)
        append_silhouette(rdram, instance, v, shaded, opacity);
      if (shaded)
        call::sprite_shading_apply(rdram, matrix, p.left, p.top, p.right, p.bottom, opacity,
                                   instance.other_mode_l().get());
    }
    if (silhouette)
      append_main_viewport(rdram);
    append_quad(rdram, v);
    if (instance.last_vertex() <= v + 3)
      break;
  }
}
GUEST_FUNCTION(guest::kSection2, 0x8013CFA8, imgfx_appendGfx_strips)

void imgfx_appendGfx_grid(guest::Rdram rdram, ImgFxInstance instance, guest::addr_t matrix) {
  const bool textures = (instance.flags() & kImgFxNoTextures) == 0;
  if (textures)
    append_palette(rdram, imgfx_current_image(rdram).palette());
  const uint32_t rows = instance.rows(), cols = instance.columns(), first = instance.first_vertex();
  if (rows == 0 || cols == 0)
    return;
  const bool shaded = shading_eligible(rdram, instance, false);
  const int32_t opacity = cell_opacity(instance, false);
  const guest::addr_t buffer = data::imgfx_vertex_buffer(rdram);
  for (uint32_t r = 0; r < rows; ++r) {
    for (uint32_t c = 0; c < cols; ++c) {
      const uint32_t top_left = first + r * (cols + 1) + c, bottom_left = first + (r + 1) * (cols + 1) + c;
      const MeshCell p = cell_of(mesh_vertex(rdram, top_left), mesh_vertex(rdram, bottom_left + 1), true);
      if (textures) {
        append_cell_texels(rdram, p, shaded);
        if (shaded)
          call::sprite_shading_apply(rdram, matrix, p.left, p.top, p.right, p.bottom, opacity,
                                     instance.other_mode_l().get());
      }
      const uint32_t corners[] = {top_left, top_left + 1, bottom_left, bottom_left + 1};
      for (uint32_t slot = 0; slot < 4; ++slot)
        gfx_append(rdram, gbi::vertex(buffer + corners[slot] * ImgFxVertex::kSize, 1, slot));
      gfx_append(rdram, gbi::two_triangles({0, 2, 1}, {1, 2, 3}));
    }
  }
}
GUEST_FUNCTION(guest::kSection2, 0x8013DAB4, imgfx_appendGfx_grid)

}  // namespace game
