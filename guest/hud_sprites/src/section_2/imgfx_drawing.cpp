// The commands of an image-effect draw: the shared set-up, filtering, culling and depth,
// the render mode and the combiner of the instance's render type with its colours, then
// the mesh by its kind; and the drawers of keyframe animations and of the overlay pass.

#include <cmath>

#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/system_library.h"
#include "data/hud_sprites.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/matrix.h"
#include "gbi/commands.h"
#include "guest/arith.h"
#include "hud_sprites/imgfx.h"
#include "imgfx_gfx.h"

namespace game {

namespace {

using namespace imgfx_gfx;

// The render mode of an opaque type drawn with the image's own alpha: image colour
// blended over memory by its alpha, in both cycles.
constexpr uint32_t kFadeCycle1 = 0x00404B40, kFadeCycle2 = 0x00104B40;
// Both masks are applied to the two cycle words alike in imgfx_appendGfx_mesh; the clear mask goes
// first, then the set bits are ORed in.
constexpr uint32_t kAlphaCoverageClear = 0x200, kAlphaCoverageSet = 0x2000 | 0x40;
// The choice between these follows the translucent flag as it stands after the fade step, so an
// opaque type drawn faded gets 0x10 and not 0x30. Neither is added when kImgFxNoDepth is set.
constexpr uint32_t kDepthOpaque = 0x30, kDepthTranslucent = 0x10;

// The combiners by render type (the selector words as the set-combine command holds them).
constexpr uint64_t kCombineTexel = 0x00FFFFFFFFFCF279;
constexpr uint64_t kCombineTexelTimesPrim = 0x0011FE23FFFFF3F9;
constexpr uint64_t kCombineTexelAlphaTimesPrim = 0x00FF97FFFF2CFE7F;
constexpr uint64_t kCombineTexelTimesPrimBoth = 0x00119623FF2FFFFF;
constexpr uint64_t kCombineLightenByPrim = 0x0060FEC133FDF2F9;
constexpr uint64_t kCombineAddPrim = 0x006096C1FF2DFEFF;
constexpr uint64_t kCombineTexelTimesShade = 0x00127E24FFFFF3F9;
constexpr uint64_t kCombineAlphaTimesShade = 0x00FF99FFFF30FE7F;
constexpr uint64_t kCombineTexelTimesShadeBoth = 0x00121824FF33FFFF;
constexpr uint64_t kCombineLightenByShade = 0x0060FEC144FE7339;
constexpr uint64_t kCombineLightenByShadeAlpha = 0x006098C144327F3F;
constexpr uint64_t kCombineNoise = 0x007196E3332CFE7F;
constexpr uint64_t kCombineSilhouette = 0x00FFFFFFFFFDF2F9;
constexpr uint64_t kCombineOverlayFaded = 0x00121624FF2FFFFF;

// Each channel keeps only its low 8 bits, so values out of range wrap instead of clamping: 300
// becomes 44 and -1 becomes 255. Callers that can go out of range have to test or cap first.
constexpr uint32_t rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  return (r & 0xFF) << 24 | (g & 0xFF) << 16 | (b & 0xFF) << 8 | (a & 0xFF);
}

// Smooth shading on, lighting off: the vertex colours as they are.
void append_vertex_shading(guest::Rdram rdram) {
  gfx_append(rdram, gbi::set_geometry_mode(gbi::kGeometryShadingSmooth | gbi::kGeometryShade));
  gfx_append(rdram, gbi::clear_geometry_mode(gbi::kGeometryLighting));
}

// Render type 11's two lights follow the camera's yaw.
void append_lights(guest::Rdram rdram) {
  const float yaw = cameras(rdram, data::current_camera_id(rdram)).yaw();
  // The yaw is cut to whole degrees, and the sine of yaw + 90 serves as the cosine. The factor 120
  // keeps both signs within an int8_t. At yaw 0, x is 0 and z is 120, so light 1 points along (0,
  // 120) and light 2 along (0, -120); the two are opposite at every yaw.
  const int32_t x = guest::trunc_w(call::sine_of_int_degrees(rdram, static_cast<int16_t>(guest::trunc_w(yaw))) * 120.0);
  const int32_t z =
      guest::trunc_w(call::sine_of_int_degrees(rdram, static_cast<int16_t>(guest::trunc_w(yaw + 90.0))) * 120.0);
  const ImgFxLights lights = imgfx_lights(rdram);
  lights.light1_dir_x() = static_cast<int8_t>(-x);
  lights.light1_dir_z() = static_cast<int8_t>(z);
  lights.light2_dir_x() = static_cast<int8_t>(x);
  lights.light2_dir_z() = static_cast<int8_t>(-z);
  // The ambient light takes the slot after the two directional ones, hence 3 with a count of 2.
  // The commands carry addresses and not copies, so the light block has to keep its values until
  // the display list has run.
  gfx_append(rdram, gbi::light_count(2));
  gfx_append(rdram, gbi::light(1, lights.address() + ImgFxLights::kLight1));
  gfx_append(rdram, gbi::light(2, lights.address() + ImgFxLights::kLight2));
  gfx_append(rdram, gbi::light(3, lights.address() + ImgFxLights::kAmbient));
}

// Render type 12: noise over the colour, or the alpha dissolved against dither noise.
void append_noise(guest::Rdram rdram, ImgFxInstance instance, int32_t alpha) {
  const uint32_t level = static_cast<uint32_t>(instance.color_param(1).get());
  switch (instance.color_param(0)) {
    case 0:
      gfx_append(rdram, gbi::set_combine(kCombineNoise));
      gfx_append(rdram, gbi::set_prim_color(rgba(level, level, level, static_cast<uint32_t>(alpha))));
      break;
    case 1:
      gfx_append(rdram, gbi::set_combine(kCombineTexelAlphaTimesPrim));
      gfx_append(rdram, gbi::set_prim_color(rgba(0, 0, 0, static_cast<uint32_t>(alpha))));
      // The alpha compare set here, and the dither set in the next case, would outlast this draw;
      // imgfx_appendGfx_mesh puts both back after the mesh when the render type is 12.
      gfx_append(rdram, gbi::set_other_mode_l(gbi::kAlphaCompare, 3));
      break;
    case 2: {
      gfx_append(rdram, gbi::set_combine(kCombineTexelAlphaTimesPrim));
      gfx_append(rdram, gbi::set_other_mode_h(gbi::kAlphaDither, gbi::kAlphaDither.value(2)));
      gfx_append(rdram, gbi::set_other_mode_l(gbi::kAlphaCompare, 1));
      gfx_append(rdram, gbi::set_prim_color(rgba(0, 0, 0, static_cast<uint32_t>(alpha))));
      // The sum is capped because rgba would wrap it: 200 + 100 gives 300, which goes in as 255
      // and not as 44.
      const int32_t threshold = guest::add32(instance.color_param(1), instance.color_param(3));
      gfx_append(rdram, gbi::set_blend_color(rgba(0, 0, 0, static_cast<uint32_t>(threshold > 255 ? 255 : threshold))));
      break;
    }
    default:
      break;
  }
}

// The combiner and colours of a render type; false when the draw ends here (a faded
// type whose alpha is 0 or less).
bool append_combiner(guest::Rdram rdram, ImgFxInstance instance, int32_t mode, int32_t alpha, float image_alpha) {
  // The mode and alpha come from the caller because a fade may have replaced them; they can differ
  // from the instance's render type and its fourth colour parameter. The colour parameters are
  // full words here, and rgba cuts them to bytes.
  const auto r = static_cast<uint32_t>(instance.color_param(0).get());
  const auto g = static_cast<uint32_t>(instance.color_param(1).get());
  const auto b = static_cast<uint32_t>(instance.color_param(2).get());
  const auto a = static_cast<uint32_t>(alpha);
  switch (mode) {
    case 1:
      gfx_append(rdram, gbi::set_combine(kCombineTexelTimesPrim));
      gfx_append(rdram, gbi::set_prim_color(rgba(r, g, b, 0)));
      return true;
    case 2:
      // The test is made on the signed value, before rgba masks it; an alpha of -1 would otherwise
      // be drawn as 255, fully opaque.
      if (alpha <= 0)
        return false;
      gfx_append(rdram, gbi::set_combine(kCombineTexelAlphaTimesPrim));
      gfx_append(rdram, gbi::set_prim_color(rgba(0, 0, 0, a)));
      return true;
    case 3:
      if (alpha <= 0)
        return false;
      gfx_append(rdram, gbi::set_combine(kCombineTexelTimesPrimBoth));
      gfx_append(rdram, gbi::set_prim_color(rgba(r, g, b, a)));
      return true;
    case 4:
      gfx_append(rdram, gbi::set_combine(kCombineLightenByPrim));
      gfx_append(rdram, gbi::set_prim_color(rgba(r, g, b, 0)));
      return true;
    case 5:
      if (alpha <= 0)
        return false;
      gfx_append(rdram, gbi::set_combine(kCombineAddPrim));
      gfx_append(rdram, gbi::set_prim_color(rgba(r, g, b, a)));
      return true;
    case 6:
    case 7:
    case 8:
    case 9:
    case 10: {
      // The table is indexed from type 6, so type 8 takes entry 2, kCombineTexelTimesShadeBoth.
      // These types set no primitive colour and ignore the alpha argument: their colours come from
      // the vertices, such as those written by imgfx_apply_vertex_colours.
      constexpr uint64_t kCombiners[] = {kCombineTexelTimesShade, kCombineAlphaTimesShade, kCombineTexelTimesShadeBoth,
                                         kCombineLightenByShade, kCombineLightenByShadeAlpha};
      gfx_append(rdram, gbi::set_combine(kCombiners[mode - 6]));
      append_vertex_shading(rdram);
      return true;
    }
    case 11:
      // Without the flag the type draws the plain texture. With it, lighting is on, and the
      // hardware then reads the vertices' colour bytes as normals.
      if ((instance.flags() & kImgFxAnimColors) == 0) {
        gfx_append(rdram, gbi::set_combine(kCombineTexel));
        return true;
      }
      gfx_append(rdram, gbi::set_combine(kCombineTexelTimesShade));
      gfx_append(rdram,
                 gbi::set_geometry_mode(gbi::kGeometryShadingSmooth | gbi::kGeometryLighting | gbi::kGeometryShade));
      append_lights(rdram);
      return true;
    case 12:
      // image_alpha is the scaled factor here, not the image's byte. The fourth colour parameter
      // is read from the instance again, so if the caller has just set it to 255 for a fade, that
      // 255 is what gets scaled.
      append_noise(rdram, instance, guest::trunc_w(image_alpha * static_cast<float>(instance.color_param(3).get())));
      return true;
    case 13:
      gfx_append(rdram, gbi::set_combine(kCombineSilhouette));
      gfx_append(rdram, gbi::set_prim_color(rgba(r, g, b, 0)));
      return true;
    case 15:
      gfx_append(rdram, gbi::set_combine(kCombineTexelAlphaTimesPrim));
      // Type 15 takes its opacity from the second colour parameter, because the first one holds
      // the overlay's address. The overlay pass reads the same parameter, so image and overlay
      // share one opacity.
      gfx_append(rdram, gbi::set_prim_color(rgba(0, 0, 0, g)));
      return true;
    default:  // 0, 14, 16
      gfx_append(rdram, gbi::set_combine(kCombineTexel));
      return true;
  }
}

}  // namespace

// Appends one instance's whole draw: a sync, the render state, the mesh of its kind, and a closing
// sync. With kImgFxNoRenderState everything up to the mesh is skipped, fade and zero-alpha exit
// included, and the mesh is drawn in whatever state the list already has.
void imgfx_appendGfx_mesh(guest::Rdram rdram, ImgFxInstance instance, guest::addr_t matrix) {
  gfx_append(rdram, gbi::pipe_sync());
  const uint32_t flags = instance.flags();
  if ((flags & kImgFxNoRenderState) == 0) {
    gfx_append(rdram, gbi::call_list(data::kImgFxSetupList));
    // These switches come after the set-up list, so they hold whatever that list sets. Setting a
    // geometry mode only adds bits, so both cull flags can be in force together.
    if ((flags & kImgFxPointSample) != 0)
      gfx_append(rdram, gbi::set_texture_filter(gbi::TextureFilter::Point));
    if ((flags & kImgFxCullBack) != 0)
      gfx_append(rdram, gbi::set_geometry_mode(gbi::kGeometryCullBack));
    if ((flags & kImgFxCullFront) != 0)
      gfx_append(rdram, gbi::set_geometry_mode(gbi::kGeometryCullFront));
    // Both are local copies, so the fade below can change them while the instance keeps its render
    // type, which the mesh drawers and the final reset still read.
    int32_t mode = instance.render_type(), alpha = instance.color_param(3);
    const ImgFxRenderMode entry = imgfx_render_modes(rdram, mode);
    uint32_t cycle1 = entry.cycle1(), cycle2 = entry.cycle2();
    bool translucent = (entry.flags() & 1) != 0;
    const uint8_t image_alpha = imgfx_current_image(rdram).alpha();
    const auto scale = static_cast<float>(image_alpha / data::imgfx_image_alpha_divisor(rdram));
    // Only opaque types are faded by the image's alpha here; a translucent type goes on using its
    // own fourth colour parameter. The fade also writes 255 into that parameter, and the change
    // stays in the instance after the draw.
    if (!translucent && image_alpha != 255) {
      // An opaque type drawn faded takes the faded form of its combiner.
      instance.color_param(3) = 255;
      if (mode < 12) {
        // Indexed by render type: type 1, the texel times a colour, becomes 3, which applies the
        // alpha too, and type 11 becomes 2 and so loses its lights. Types from 12 up lie past the
        // table and keep their mode.
        constexpr int32_t kFaded[12] = {2, 3, 2, 3, 3, 5, 6, 7, 8, 10, 10, 2};
        mode = kFaded[mode];
      }
      cycle1 = kFadeCycle1;
      cycle2 = kFadeCycle2;
      translucent = true;
      alpha = guest::trunc_w(255.0f * scale);
    }
    // This has to follow the fade step: a faded type counts as translucent by now and must keep
    // its blending words unchanged.
    if ((flags & kImgFxAlphaCoverage) != 0 && !translucent) {
      cycle1 = (cycle1 & ~kAlphaCoverageClear) | kAlphaCoverageSet;
      cycle2 = (cycle2 & ~kAlphaCoverageClear) | kAlphaCoverageSet;
    }
    if ((flags & kImgFxNoDepth) != 0) {
      gfx_append(rdram, gbi::clear_geometry_mode(gbi::kGeometryZBuffer));
    } else {
      gfx_append(rdram, gbi::set_geometry_mode(gbi::kGeometryZBuffer));
      const uint32_t depth = translucent ? kDepthTranslucent : kDepthOpaque;
      cycle1 |= depth;
      cycle2 |= depth;
    }
    // Only the second cycle's word is kept, for the sprite shading in imgfx_draw_anim_mesh, while
    // the command takes both cycles joined. A faded type with depth stores 0x00104B50 and sends
    // 0x00504B50.
    instance.other_mode_l() = cycle2;
    gfx_append(rdram, gbi::set_render_mode(cycle1 | cycle2));
    // Leaving here skips the closing reset of the noise state, which is harmless to type 12: its
    // branch returns true in every case.
    if (!append_combiner(rdram, instance, mode, alpha, scale))
      return;
  }
  switch (instance.mesh_type()) {
    case kImgFxMeshStrips:
      call::imgfx_appendGfx_strips(rdram, instance, matrix);
      break;
    case kImgFxMeshGrid:
      call::imgfx_appendGfx_grid(rdram, instance, matrix);
      break;
    case kImgFxMeshAnimated:
      imgfx_draw_anim_mesh(rdram, instance, matrix);
      break;
    case kImgFxMeshOverlay:
      // The image has to go first, since the overlay is laid over it. The sync between them is
      // needed because the overlay pass changes the render mode and tiles after primitives have
      // been drawn.
      call::imgfx_appendGfx_strips(rdram, instance, matrix);
      gfx_append(rdram, gbi::pipe_sync());
      imgfx_draw_overlay_pass(rdram, instance, matrix);
      break;
    default:
      break;
  }
  gfx_append(rdram, gbi::pipe_sync());
  // The test uses the instance's type and does not look at kImgFxNoRenderState, so the compare and
  // dither modes are put back even when this draw did not set them.
  if (instance.render_type() == 12) {
    gfx_append(rdram, gbi::set_other_mode_l(gbi::kAlphaCompare, 0));
    gfx_append(rdram, gbi::set_other_mode_h(gbi::kAlphaDither, gbi::kAlphaDither.value(3)));
  }
}
GUEST_FUNCTION(guest::kSection2, 0x8013B1B0, imgfx_appendGfx_mesh)

void imgfx_draw_anim_mesh(guest::Rdram rdram, ImgFxInstance instance, guest::addr_t matrix) {
  // The low bit of the pool index picks the same side here as it does for the frame's vertex
  // buffer, so the list being built uses one copy of the animation and leaves the other to the
  // previous list.
  const auto parity = static_cast<int32_t>(data::display_list_pool_index(rdram) & 1);
  // A failed load leaves these words at 0. The return comes before a matrix is pushed, so push and
  // pop stay paired.
  const guest::addr_t vertices = instance.anim_vertices(parity), list = instance.anim_list(parity);
  if (vertices == 0 || list == 0)
    return;
  const guest::addr_t scale = take_matrix_slot(rdram);
  // Keyframe coordinates are in tenths of a unit: a vertex at 500 lands at 50.
  call::mtx_scale(rdram, scale, 0.1f, 0.1f, 0.1f);
  gfx_append(rdram, push_matrix(scale));
  if ((instance.flags() & kImgFxNoTextures) == 0) {
    const ImgFxCurrentImage image = imgfx_current_image(rdram);
    const int32_t w = image.width(), h = image.height();
    // The row length in 64-bit words, rounded up, at two texels a byte: a width of 32 gives 2, and
    // 40 gives 3.
    const auto line = static_cast<uint16_t>(((w / 2) + 7) >> 3);
    append_palette(rdram, image.palette());
    // Tile corners count in quarter texels. A width of 32 is loaded as 16 texels of 8 bits, so the
    // right corner is 62, inside texel 15; a height of 32 gives 124, row 31.
    append_texel_rows(rdram, image.raster(), static_cast<uint32_t>(w), line,
                      {7, 0, 0, static_cast<uint16_t>((w - 1) * 2), static_cast<uint16_t>((h - 1) * 4)});
    // The corners start at texel 256, which is 0x400 in quarter texels; for a 32 by 32 image both
    // far corners come to 1148, texel 287.
    const gbi::TileFields corners{0, 0x400, 0x400, static_cast<uint16_t>((w + 255) * 4),
                                  static_cast<uint16_t>(h * 4 + 0x3FC)};
    const int32_t mode = instance.render_type();
    // Shading needs the profile switched on, the instance's flag and one of these four types. The
    // type tested is the instance's own, not the faded form chosen for the combiner.
    const bool shaded = (shading_flags(rdram) & kShadingOn) != 0 && (instance.flags() & kImgFxShaded) != 0 &&
                        (mode == 0 || mode == 2 || mode == 7 || mode == 11);
    if (!shaded) {
      append_plain_tiles(rdram, line, corners);
    } else {
      append_shaded_tiles(rdram, line, corners);
      const int32_t opacity = mode == 2 ? instance.color_param(3).get() : (mode == 7 ? -1 : 255);
      call::sprite_shading_apply(rdram, matrix, 0, 0, w, h, opacity, instance.other_mode_l().get());
    }
  }
  // The list's vertex loads were pointed at this same side's vertex buffer by patch_vertex_loads,
  // so list and vertices must come from the same parity.
  gfx_append(rdram, gbi::call_list(list));
  gfx_append(rdram, gbi::pop_matrix(1));
}

void imgfx_draw_overlay_pass(guest::Rdram rdram, ImgFxInstance instance, guest::addr_t) {
  // For an overlay the first colour parameter is the guest address of the pattern, not a colour.
  const ImgFxOverlay overlay(rdram, static_cast<uint32_t>(instance.color_param(0).get()));
  if (overlay.is_null())
    return;  // an overlay effect set without its pattern has nothing to lay over the image
  const ImgFxCurrentImage image = imgfx_current_image(rdram);
  const int32_t ow = overlay.width(), oh = overlay.height();
  const auto ms = static_cast<uint32_t>(call::int_log_ceil(rdram, ow, 2));
  const auto mt = static_cast<uint32_t>(call::int_log_ceil(rdram, oh, 2));
  const guest::addr_t scale = take_matrix_slot(rdram);
  // A mesh 100 units wide and high comes out at the image's size: an image 50 wide scales x by
  // 0.5. The divisor is a double, so the fraction is not lost.
  call::mtx_scale(rdram, scale, static_cast<float>(image.width() / 100.0), static_cast<float>(image.height() / 100.0),
                  1.0f);
  gfx_append(rdram, push_matrix(scale));
  // This replaces the whole render mode, so the depth and coverage bits chosen for the image do
  // not carry over to the overlay.
  gfx_append(rdram, gbi::set_render_mode(0x00504E50));
  if (instance.render_type() == 15) {
    gfx_append(rdram, gbi::set_prim_color(rgba(0, 0, 0, static_cast<uint32_t>(instance.color_param(1).get()))));
    gfx_append(rdram, gbi::set_combine(kCombineOverlayFaded));
  } else {
    gfx_append(rdram, gbi::set_combine(kCombineTexelTimesShadeBoth));
  }
  append_palette(rdram, overlay.palette());
  const auto line = static_cast<uint16_t>(((ow / 2) + 7) >> 3);
  // Wrapping tiles, masked to the overlay's power-of-two size.
  gbi::SetTileFields wrap{gbi::TexelFormat::Ci,
                          gbi::TexelSize::Bits8,
                          line,
                          0,
                          7,
                          0,
                          0,
                          static_cast<uint8_t>(mt & 0xF),
                          0,
                          0,
                          static_cast<uint8_t>(ms & 0xF),
                          0};
  gfx_append(rdram, gbi::set_texture_image(gbi::TexelFormat::Ci, gbi::TexelSize::Bits8, static_cast<uint32_t>(ow >> 1),
                                           overlay.raster()));
  gfx_append(rdram, gbi::set_tile(wrap));
  gfx_append(rdram, gbi::load_sync());
  gfx_append(rdram,
             gbi::load_tile({7, 0, 0, static_cast<uint16_t>((ow - 1) * 2), static_cast<uint16_t>((oh - 1) * 4)}));
  gfx_append(rdram, gbi::pipe_sync());
  // The same texels, first loaded through tile 7 as 8-bit, are now shown through tile 0 as 4-bit;
  // row length and masks stay the same.
  wrap.size = gbi::TexelSize::Bits4;
  wrap.tile = 0;
  gfx_append(rdram, gbi::set_tile(wrap));
  gfx_append(rdram, gbi::set_tile_size({0, 0x400, 0x400, static_cast<uint16_t>((ow + 255) * 4),
                                        static_cast<uint16_t>(oh * 4 + 0x3FC)}));
  // The scroll is in quarter texels and moves both corners together: with a width of 32 and s at
  // 10, the tile runs from 10 to 138, and the masks repeat the pattern across the edge.
  const float s = instance.overlay_scroll(0), t = instance.overlay_scroll(1);
  gfx_append(rdram,
             gbi::set_tile_size({0, static_cast<uint16_t>(guest::trunc_w(s)), static_cast<uint16_t>(guest::trunc_w(t)),
                                 static_cast<uint16_t>(guest::trunc_w(static_cast<float>(ow * 4) + s)),
                                 static_cast<uint16_t>(guest::trunc_w(static_cast<float>(oh * 4) + t))}));
  // The scroll wraps at the overlay's size (an overlay of no size does not scroll).
  const auto wrapped = [](int32_t value, int32_t size) { return size == 0 ? 0 : value % size; };
  // The new scroll is stored after the old one has been used, so it shows at the next draw, and it
  // advances once a draw. A width of 32 wraps at 128: 126 plus a step of 4 gives 2. The remainder
  // keeps its sign, so a sum of -4 stays -4.
  instance.overlay_scroll(0) =
      static_cast<float>(wrapped(guest::trunc_w(s + static_cast<float>(overlay.scroll_s().get())), ow * 4));
  instance.overlay_scroll(1) =
      static_cast<float>(wrapped(guest::trunc_w(t + static_cast<float>(overlay.scroll_t().get())), oh * 4));
  gfx_append(rdram, gbi::call_list(overlay.gfx()));
  gfx_append(rdram, gbi::pop_matrix(1));
}

}  // namespace game
