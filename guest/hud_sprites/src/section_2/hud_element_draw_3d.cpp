// HUD elements with a transform, drawn as textured quads of a 3D scene through camera 3
// (camera 1 for the camera-1 elements) with an orthographic projection of the screen:
// the camera's set-up, the per-camera pass, the explicit draws and the commands of one
// element (an intensity-alpha quad, or a colour-indexed image through an image effect).

#include <array>

#include "boot_core/graphics.h"
#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "calls/system_library.h"
#include "calls/vivezuzor.h"
#include "data/hud_sprites.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "game_data/matrix.h"
#include "gbi/commands.h"
#include "guest/data.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "hud_gfx.h"
#include "hud_sprites/hud_elements.h"
#include "hud_sprites/imgfx.h"
#include "system_library/frame_buffers.h"

namespace game {

namespace {

// Camera 3 is the one this code sets up and aims for the HUD. Camera 1 belongs to the elements
// that carry the kCamera1 flag.
constexpr int16_t kHudCamera = 3, kCamera1 = 1;
// The quad every element's vertices start from, and the scene's light set (game data).
GUEST_DATA(guest::kSection2, 0x8014F0C8, kHudQuadTemplate, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x8014F108, kHudAmbientLight, guest::addr_t)
GUEST_DATA(guest::kSection2, 0x8014F110, kHudLight, guest::addr_t)
constexpr uint32_t kQuadBytes = 64;

constexpr uint32_t kLitGeometry =
    gbi::kGeometryZBuffer | gbi::kGeometryShade | gbi::kGeometryLighting | gbi::kGeometryShadingSmooth;
constexpr uint32_t kKeepNoGeometry = 0xC0F9FA;  // the bits no microcode mode uses
constexpr gbi::Command kTextureOn = gbi::texture({0, 0, 1, 0xFFFF, 0xFFFF});
constexpr uint64_t kCombineShade = 0x00FFFFFFFFFE793Cull;
// Starts at bit 4 and is 18 bits wide, so it ends at bit 21. The pipeline mode lies above it and
// is not changed by a write to this field.
constexpr gbi::OtherModeField kHighModeBits4To21{4, 18};

// The scene's lit 3D state, common to the explicit draws and the pass.
constexpr std::array<gbi::Command, 6> kLitScene = {
    gbi::geometry_mode(kKeepNoGeometry, 0), gbi::set_geometry_mode(kLitGeometry),  gbi::light_count(1),
    gbi::light(1, data::kHudLight),         gbi::light(2, data::kHudAmbientLight), kTextureOn,
};

// Set-up list 1: depth cleared over the camera's viewport.
void append_depth_clear(guest::Rdram rdram, CameraRecord camera) {
  gfx_append(rdram, gbi::viewport(camera.viewport().address()));
  gfx_append(rdram, gbi::geometry_mode(kKeepNoGeometry | gbi::kGeometryZBuffer, 0));
  gfx_append(rdram, gbi::texture({}));
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kPipelineMode, 0));
  gfx_append(rdram, gbi::set_texture_lut(gbi::TlutType::None));
  gfx_append(rdram, gbi::set_texture_filter(gbi::TextureFilter::Bilinear));
  gfx_append(rdram, gbi::set_combine(kCombineShade));
  gfx_append(rdram, gbi::set_render_mode(0x0F0A4000));
  gfx_append(rdram, gbi::clip_ratio(2));
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::set_cycle_type(gbi::CycleType::Fill));
  // The fill rectangle can write nowhere but the current colour image, so the depth buffer is made
  // the colour image for the clear. The drawn frame buffer must be put back afterwards, or the
  // quads would be drawn into depth.
  gfx_append(rdram, frame_color_image(call::osVirtualToPhysical_recomp(rdram, data::depth_buffer(rdram))));
  // Fill mode writes 32 bits at a time and a depth value takes 16, hence 0xFFFC twice in the word.
  gfx_append(rdram, gbi::set_fill_color(0xFFFCFFFC));
  const int32_t x = camera.screen_x(), y = camera.screen_y();
  const int32_t w = camera.screen_width(), h = camera.screen_height();
  // Rectangle corners are in quarter pixels and the lower right one is inclusive. With x 0 and
  // width 320 the right edge is (0 + 320 - 1) * 4 = 1276.
  gfx_append(rdram,
             gbi::fill_rectangle(static_cast<uint32_t>(x * 4), static_cast<uint32_t>(y * 4),
                                 static_cast<uint32_t>((x + w - 1) * 4), static_cast<uint32_t>((y + h - 1) * 4)));
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, frame_color_image(call::osVirtualToPhysical_recomp(rdram, data::drawn_frame_buffer(rdram))));
}

// Set-up list 2: the camera's projection and the lit, textured state of the scene.
void append_scene_state(guest::Rdram rdram, int32_t camera) {
  // Projections lie in the display list pool as 64-byte fixed matrices indexed by camera, so
  // camera 3 is 192 bytes into the block. The caller writes that slot before the list is drawn.
  gfx_append(rdram, load_projection(data::display_list_pool(rdram) + kPoolCameraProjection + 64u * camera));
  gfx_append(rdram, kHudScissor);
  gfx_append(rdram, gbi::pipe_sync());
  // The depth clear left the pipeline in fill mode, which cannot draw textured triangles.
  gfx_append(rdram, gbi::set_cycle_type(gbi::CycleType::OneCycle));
  gfx_append(rdram, kLitScene);
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kTextureLod, 0));
  gfx_append(rdram, gbi::set_texture_perspective(true));
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kColorDither, gbi::kColorDither.value(3)));
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kTextureDetail, 0));
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kTextureConvert, gbi::kTextureConvert.value(6)));
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kCombineKey, 0));
  gfx_append(rdram, gbi::set_other_mode_l(gbi::kAlphaCompare, 0));
}

// Set-up list 3: the pass's state, the high mode bits in one command.
void append_pass_state(guest::Rdram rdram) {
  gfx_append(rdram, kHudScissor);
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, kLitScene);
  gfx_append(rdram, gbi::set_other_mode_l(gbi::kAlphaCompare, 0));
  gfx_append(rdram, gbi::set_other_mode_h(kHighModeBits4To21, 0x82CF0));
}

// Writes position and texture coordinates and leaves bytes 6-7 and 12-15 as the template had them.
// With lighting on, the last four hold the normal and alpha, so the template has to be copied
// before this is called.
void store_quad_vertex(guest::Rdram rdram, guest::addr_t at, int32_t x, int32_t y, int32_t s, int32_t t) {
  guest::store<int16_t>(rdram, at, static_cast<int16_t>(x));
  guest::store<int16_t>(rdram, at + 2, static_cast<int16_t>(y));
  guest::store<int16_t>(rdram, at + 4, 0);
  guest::store<int16_t>(rdram, at + 8, static_cast<int16_t>(s));
  guest::store<int16_t>(rdram, at + 10, static_cast<int16_t>(t));
}

// The intensity-alpha image as a quad of the frame's vertex set.
void append_quad(guest::Rdram rdram, HudElement e, HudElementTransform t, int32_t w, int32_t h) {
  // The frame counter picks one of the transform's 64-byte vertex sets: a counter of 1 uses bytes
  // 64 to 127. The display list keeps the address and is read later, so a set must stay intact
  // until its frame is drawn.
  const guest::addr_t v = t.address() + HudElementTransform::kVertexSets + kQuadBytes * data::hud_frame_counter(rdram);
  for (uint32_t i = 0; i < kQuadBytes; i += 4)
    guest::store<uint32_t>(rdram, v + i, guest::load<uint32_t>(rdram, data::kHudQuadTemplate + i));
  // Corners run counter-clockwise from the bottom left around the centre, y pointing up. Texture
  // coordinates are in 1/32 texel and t grows downwards, so the bottom edge gets h * 32. A 32 by
  // 32 image spans -16 to 15 and its coordinates reach 1024.
  store_quad_vertex(rdram, v, -(w / 2), -(h / 2), 0, h * 32);
  store_quad_vertex(rdram, v + 16, w / 2 - 1, -(h / 2), w * 32, h * 32);
  store_quad_vertex(rdram, v + 32, w / 2 - 1, h / 2 - 1, w * 32, 0);
  store_quad_vertex(rdram, v + 48, -(w / 2), h / 2 - 1, 0, 0);

  const uint32_t colour =
      uint32_t{e.tintR()} << 24 | uint32_t{e.tintG()} << 16 | uint32_t{e.tintB()} << 8 | e.opacity();
  // One byte per texel makes w / 8 the 64-bit words of a row, held to at least 1 so that the
  // division below is defined. The row step dxt is 2048 / line rounded up: width 32 gives 4 words
  // and 512, width 24 gives 3 words and 683.
  int32_t line = w / 8;
  if (line < 1)
    line = 1;
  const int32_t dxt = (2048 + line - 1) / line;
  // The block is loaded as 16-bit texels, two image bytes in each, and the command takes the index
  // of the last one: 32 by 32 gives 512 - 1 = 511. The cap of 0x7FF is 2048 such texels, the 4096
  // bytes of texture memory.
  int32_t count = ((w * h + 1) >> 1) - 1;
  if (count > 0x7FF)
    count = 0x7FF;
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::set_combine(kCombineIntensityAlpha));
  gfx_append(rdram, gbi::set_prim_color(colour));
  gfx_append(rdram, gbi::set_render_mode(hud_tinted_render_mode(e.flags())));
  gfx_append(rdram, gbi::set_texture_image(gbi::TexelFormat::Ia, gbi::TexelSize::Bits16, 1, e.raster()));
  gfx_append(rdram, gbi::set_tile({gbi::TexelFormat::Ia, gbi::TexelSize::Bits16, 0, 0, 7}));
  gfx_append(rdram, gbi::load_sync());
  gfx_append(rdram, gbi::load_block({7, 0, 0, static_cast<uint16_t>(count), static_cast<uint16_t>(dxt)}));
  gfx_append(rdram, gbi::pipe_sync());
  // Tile 7 served the load as 16-bit data. Tile 0 now describes the same texture memory as 8-bit
  // texels for drawing, with its row length in 64-bit words.
  gfx_append(rdram, gbi::set_tile({gbi::TexelFormat::Ia, gbi::TexelSize::Bits8, static_cast<uint16_t>((w + 7) >> 3)}));
  gfx_append(rdram,
             gbi::set_tile_size({0, 0, 0, static_cast<uint16_t>((w - 1) * 4), static_cast<uint16_t>((h - 1) * 4)}));
  gfx_append(rdram, gbi::set_texture_lut(gbi::TlutType::None));
  gfx_append(rdram, gbi::vertex(v, 4, 0));
  gfx_append(rdram, gbi::triangle(0, 1, 2));
  gfx_append(rdram, gbi::triangle(0, 2, 3));
}

// The element's 3D-drawable state: live, shown, with a transform, sized, explicit.
bool drawn_explicitly(HudElement e) {
  // Requires kManual, which draw_pass excludes, so one element cannot qualify for both routes. The
  // transform flag matters too, because hud_element_emit_3d reads the transform without testing
  // for it.
  const uint32_t flags = e.flags();
  constexpr uint32_t kNotDrawn =
      HudElement::kFrozen | HudElement::kHidden | HudElement::kMasked | HudElement::kLatePass;
  return flags != 0 && (flags & kNotDrawn) == 0 && (flags & HudElement::kHasTransform) != 0 && e.drawPreset() >= 0 &&
         (flags & HudElement::kManual) != 0;
}

void draw_pass(guest::Rdram rdram, int16_t camera) {
  constexpr uint32_t kSkipped =
      HudElement::kFrozen | HudElement::kHidden | HudElement::kMasked | HudElement::kLatePass | HudElement::kManual;
  // The wanted value of the kCamera1 bit: set for camera 1, clear for camera 3. Comparing the
  // masked flags with it sorts the elements between the two cameras.
  const uint32_t camera1 = camera == kCamera1 ? HudElement::kCamera1 : 0;
  std::array<int32_t, kHudElementSlots> list;
  const int32_t n = collect_sorted(rdram, list, [&](uint32_t flags) {
    return (flags & kSkipped) == 0 && (flags & HudElement::kHasTransform) != 0 &&
           (flags & HudElement::kCamera1) == camera1;
  });
  // With nothing to draw, no state commands are spent on the list.
  if (n == 0)
    return;
  append_pass_state(rdram);
  for (int32_t i = 0; i < n; ++i)
    hud_element_emit_3d(rdram, hud_element_of(rdram, list[static_cast<size_t>(i)]));
}

}  // namespace

void hud_camera_setup(guest::Rdram rdram) {
  call::camera_build_viewport(rdram, kHudCamera, 0, 0, 319, 239);
  const CameraRecord c = cameras(rdram, kHudCamera);
  // Clears bits 1 and 2. Bit 1 has to be clear, and the flags as a whole not zero, for
  // hud_element_draw_3d_on to accept the camera.
  c.flags() = static_cast<uint16_t>(c.flags() & ~0x0006);
  c.update_mode() = 2;
  c.reset_request() = 1;
  c.near_clip() = 16;
  c.far_clip() = 0x4000;
  c.fov_y() = 1.0f;
  c.setting(0) = 0;
  c.setting(1) = 0;
  c.setting(2) = 0x3CBF;
  c.setting(3) = 0;
  c.background_color(0) = 0;
  c.background_color(1) = 0;
  c.background_color(2) = 0;
  // The middle of the scene: the orthographic projection spans x 0 to 320 and y -240 to 0.
  c.follow().set(160.0f, -120.0f, 0.0f);
}
GUEST_FUNCTION(guest::kSection2, 0x801413F8, hud_camera_setup)

void hud_element_emit_3d(guest::Rdram rdram, HudElement e) {
  // The caller must have checked kHasTransform and set up the scene state. This adds the texture
  // filter, the element's matrix and the drawing commands of its format.
  const uint32_t flags = e.flags();
  const HudElementTransform t(rdram, e.transform());
  gfx_append(rdram, gbi::set_texture_filter((flags & HudElement::kFilterAverage) != 0 ? gbi::TextureFilter::Average
                                                                                      : gbi::TextureFilter::Point));
  int32_t w, h;
  if ((flags & HudElement::kCustomSize) != 0) {
    w = e.customTexW();
    h = e.customTexH();
  } else {
    const HudSizePreset image = hud_size_presets(rdram, e.texPreset());
    w = image.width();
    h = image.height();
  }
  // The factors come to tween size over image size, since the quad is built at image size. An
  // image 32 wide with a tween width of 48 is scaled by 1.5.
  float fx = 1.0f, fy = 1.0f;
  if ((flags & HudElement::kSizeTween) != 0) {
    fx = 1.0f / (static_cast<float>(w) / e.tweenW());
    fy = 1.0f / (static_cast<float>(h) / e.tweenH());
  }

  guest::Frame frame(rdram);
  const FloatMatrix p = frame.alloc<FloatMatrix>(), q = frame.alloc<FloatMatrix>(), tr = frame.alloc<FloatMatrix>(),
                    s = frame.alloc<FloatMatrix>(), ry = frame.alloc<FloatMatrix>(), rz = frame.alloc<FloatMatrix>(),
                    rx = frame.alloc<FloatMatrix>(), a = frame.alloc<FloatMatrix>(), b = frame.alloc<FloatMatrix>(),
                    m = frame.alloc<FloatMatrix>();
  // P carries the pivot to the origin before the rotation and Q carries it back after. Pivot y is
  // given downwards and the scene's y points up, hence the opposite signs. The point (-pivot_x,
  // pivot_y) of the scaled image is the one that rotation leaves in place.
  const float pivot_x = t.pivot_x(), pivot_y = t.pivot_y();
  call::mtx_f_translate(rdram, p, pivot_x, -pivot_y, 0.0f);
  call::mtx_f_translate(rdram, q, -pivot_x, pivot_y, 0.0f);
  // Screen y and the nudge count downwards and are subtracted, while extraOffsetY and the
  // transform's position already count upwards. Screen y 100 with a nudge of 2 gives -102 before
  // those are added.
  const float x = static_cast<float>(e.screenX() + e.nudgeX() + e.extraOffsetX()) + t.position_x();
  const float y = static_cast<float>(e.extraOffsetY() - e.nudgeY() - e.screenY()) + t.position_y();
  // Draw order becomes depth in tenths of a unit: order 25 lowers z by 2.5, so the depth buffer
  // can separate elements that overlap.
  const float z = static_cast<float>(static_cast<double>(t.position_z()) - e.drawOrder() / 10.0);
  call::mtx_f_translate(rdram, tr, x, y, z);
  call::mtx_f_scale(rdram, s, e.scale() * fx * t.scale_x(), e.scale() * fy * t.scale_y(), t.scale_z());
  call::mtx_f_rotate_axis(rdram, ry, t.rotation_y(), 0.0f, 1.0f, 0.0f);
  call::mtx_f_rotate_axis(rdram, rz, t.rotation_z(), 0.0f, 0.0f, 1.0f);
  call::mtx_f_rotate_axis(rdram, rx, t.rotation_x(), 1.0f, 0.0f, 0.0f);
  // M = ((((S P) ((Rz Rx) Ry)) Q) T)
  call::mtx_f_multiply(rdram, s, p, a);
  call::mtx_f_multiply(rdram, rz, rx, b);
  call::mtx_f_multiply(rdram, b, ry, m);
  call::mtx_f_multiply(rdram, a, m, b);
  call::mtx_f_multiply(rdram, b, q, a);
  call::mtx_f_multiply(rdram, a, tr, m);

  // The display list refers to this matrix after the function has returned, so it goes into a slot
  // taken for the purpose and not into the local frame.
  const FixedMatrix fixed(rdram, take_matrix_slot(rdram));
  call::mtx_f_to_fixed(rdram, m, fixed);
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, gfx_physical(fixed.address())));

  // IA8 is tested first and wins if both format flags are set. With neither set, the matrix is
  // loaded and popped with no drawing between.
  if ((flags & HudElement::kFormatIA8) != 0) {
    append_quad(rdram, e, t, w, h);
  } else if ((flags & HudElement::kFormatCI4) != 0) {
    // Instance 0 serves elements flagged as having no effect instance of their own. The effect is
    // set before the image is rendered: reset for an opaque element, or a white tint with the
    // element's opacity as its alpha.
    const uint32_t instance = (flags & HudElement::kNoFxInstance) == 0 ? static_cast<uint32_t>(t.imgfx_index()) : 0;
    if ((flags & HudElement::kTranslucent) == 0)
      call::imgfx_update(rdram, instance, kImgFxReset, 0, 0, 0, 0, 0);
    else
      call::imgfx_update(rdram, instance, kImgFxTint2, 255, 255, 255, e.opacity(), 0);
    const ImgFxImage image = frame.alloc<ImgFxImage>();
    image.raster() = e.raster();
    image.palette() = e.palette();
    image.width() = static_cast<uint16_t>(w);
    image.height() = static_cast<uint16_t>(h);
    // The image is placed by its top left corner with y up, so a 32 by 32 image starts at (-16,
    // 16) and is centred on the origin like the quad.
    image.x() = static_cast<int16_t>(-(w / 2));
    image.y() = static_cast<int16_t>(h / 2);
    image.alpha() = 255;
    call::imgfx_render_image(rdram, instance, image.address(), 0x40, m.address());
  }
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
}

void hud_elements_draw_3d_pass(guest::Rdram rdram) {
  // For any active camera other than 3 and 1 the pass draws nothing.
  if (data::active_camera_index(rdram) == kHudCamera)
    draw_pass(rdram, kHudCamera);
  if (data::active_camera_index(rdram) == kCamera1)
    draw_pass(rdram, kCamera1);
}
GUEST_FUNCTION(guest::kSection2, 0x801436B4, hud_elements_draw_3d_pass)

void hud_element_draw_3d_on(guest::Rdram rdram, int32_t id, int32_t setup, int32_t camera) {
  // A setup of 1 or more prepares the camera and scene. With 0 the element relies on the state an
  // earlier call left in the list, and the camera argument is not read.
  if (setup >= 1) {
    const CameraRecord c = cameras(rdram, camera);
    // A camera that is unused or has bit 1 set drops the whole call, the element included.
    if (c.flags() == 0 || (c.flags() & 0x2) != 0)
      return;
    data::active_camera_index(rdram) = static_cast<int16_t>(camera);
    append_depth_clear(rdram, c);
    // One unit is one pixel of a 320 by 240 screen, with y from 0 at the top down to -240. The
    // float matrix is then converted into the pool slot that append_scene_state loads.
    call::mtx_f_ortho(rdram, c.projection(), 0.0f, 320.0f, -240.0f, 0.0f, -1000.0f, 1000.0f, 1.0f);
    call::mtx_f_to_fixed(rdram, c.projection(),
                         FixedMatrix(rdram, data::display_list_pool(rdram) + kPoolCameraProjection + 64u * camera));
    append_scene_state(rdram, camera);
  }
  // A negative id with setup on prepares the scene alone, so batched calls can follow it.
  if (id < 0)
    return;
  const guest::addr_t record = call::hud_element_get_record(rdram, id);
  if (record == 0 || !drawn_explicitly(HudElement(rdram, record)))
    return;
  hud_element_emit_3d(rdram, HudElement(rdram, record));
}
GUEST_FUNCTION(guest::kSection2, 0x80143C48, hud_element_draw_3d_on)

void hud_element_draw_3d(guest::Rdram rdram, int32_t id) { call::hud_element_draw_3d_on(rdram, id, 1, kHudCamera); }
GUEST_FUNCTION(guest::kSection2, 0x80144218, hud_element_draw_3d)

void hud_element_draw_3d_batched(guest::Rdram rdram, int32_t id) {
  // Must follow a call with setup in the same display list, since it adds no projection or scene
  // state.
  call::hud_element_draw_3d_on(rdram, id, 0, kHudCamera);
}
GUEST_FUNCTION(guest::kSection2, 0x80144238, hud_element_draw_3d_batched)

void hud_element_draw_3d_cam1(guest::Rdram rdram, int32_t id) { call::hud_element_draw_3d_on(rdram, id, 1, kCamera1); }

// With setup 0 the camera number has no effect, so the element lands in whichever scene was set up
// last, just as with hud_element_draw_3d_batched.
void hud_element_draw_3d_cam1_batched(guest::Rdram rdram, int32_t id) {
  call::hud_element_draw_3d_on(rdram, id, 0, kCamera1);
}

}  // namespace game
