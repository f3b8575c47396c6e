// Whether a point is visible: projected with the current camera, and compared with the
// depth pixel under it that an earlier frame's copy left in the caller's slot; the
// copy for the next frames is appended to the frame's display list.

#include "entities_models/depth_visibility.h"

#include "boot_core/graphics.h"
#include "boot_core/utilities.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/vivezuzor.h"
#include "entities_models/models.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "gbi/commands.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "system_library/frame_buffers.h"

namespace game {

namespace {

using gbi::TexelFormat;
using gbi::TexelSize;

// Projects a point with the current camera, writes its screen position to the caller's two
// addresses and returns 1 if it counts as visible, 0 if not. The comparison uses a single depth
// pixel that an earlier display list copied into the given slot, and an on-screen test also
// appends the copy for later ones. A caller should therefore keep the same slot for the same point
// from frame to frame.
constexpr int32_t kScreenWidth = 320;
constexpr int32_t kScreenHeight = 240;
constexpr uint32_t kDepthCopyRenderMode = 0x0F0A4000;
constexpr uint64_t kDepthCopyCombine = 0xFFFFFFFFFFFCF279ull;
constexpr float kDepthScale = 32704.0f;

// Display list coordinates are 12-bit fields in quarter pixels, so pixel 100 goes in as 400.
uint16_t q(int32_t v) { return static_cast<uint16_t>(v & 0xFFF); }

// Copies depth pixel (px, py) into slot k when the frame's list is drawn.
void append_depth_copy(guest::Rdram rdram, CameraRecord camera, int32_t px, int32_t py, int32_t k) {
  const gbi::SetTileFields tile{.format = TexelFormat::Rgba, .size = TexelSize::Bits16, .line = 1, .masks = 9};
  gbi::SetTileFields load_tile_fields = tile;
  load_tile_fields.tile = 7;
  const uint32_t row = call::osVirtualToPhysical_recomp(
      rdram, data::depth_buffer(rdram) + 2u * kScreenWidth * static_cast<uint32_t>(py));
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::set_texture_image(TexelFormat::Rgba, TexelSize::Bits16, kScreenWidth, row));
  gfx_append(rdram, gbi::set_tile(load_tile_fields));
  gfx_append(rdram, gbi::load_sync());
  // Four 16-bit texels fill one 64-bit line of texture memory; for px 100 they are pixels 100 to
  // 103.
  gfx_append(rdram, gbi::load_tile({.tile = 7, .uls = q(4 * px), .lrs = q(4 * (px + 3))}));
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::set_tile(tile));
  gfx_append(rdram, gbi::set_tile_size({.tile = 0, .uls = q(4 * px), .lrs = q(4 * (px + 3))}));
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram,
             gbi::set_color_image(TexelFormat::Rgba, TexelSize::Bits16, kScreenWidth, data::depth_copy_slots.address));
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::set_cycle_type(gbi::CycleType::OneCycle));
  gfx_append(rdram, gbi::set_render_mode(kDepthCopyRenderMode));
  gfx_append(rdram, gbi::set_combine(kDepthCopyCombine));
  gfx_append(rdram, gbi::set_texture_filter(gbi::TextureFilter::Point));
  gfx_append(rdram, gbi::set_texture_perspective(false));
  gfx_append(rdram, gbi::texture({.tile = 0, .level = 0, .on = 1, .scale_s = 0xFFFF, .scale_t = 0xFFFF}));
  gfx_append(rdram, gbi::set_texture_lut(gbi::TlutType::None));
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kTextureDetail, 0));
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kTextureLod, 0));
  // Limits drawing to that one pixel, so the other slots keep their depth.
  gfx_append(rdram, gbi::set_scissor({.ulx = q(guest::trunc_w(4.0f * static_cast<float>(k))),
                                      .lrx = q(guest::trunc_w(4.0f * static_cast<float>(k + 1))),
                                      .lry = 4}));
  for (const gbi::Command& c : gbi::texture_rectangle(
           {.ulx = q(4 * k), .lrx = 16, .lry = 4}, {.s = static_cast<int16_t>(px << 5), .dsdx = 0x400, .dtdy = 0x400}))
    gfx_append(rdram, c);
  gfx_append(rdram, gbi::pipe_sync());
  // Puts back the frame's colour image and, below, the camera's scissor, so that later drawing
  // reaches the screen again. The modes changed above stay as they are.
  gfx_append(rdram, frame_color_image(call::osVirtualToPhysical_recomp(rdram, data::drawn_frame_buffer(rdram))));
  gfx_append(rdram, gbi::pipe_sync());
  const float vl = camera.screen_x(), vt = camera.screen_y(), vw = camera.screen_width(), vh = camera.screen_height();
  gfx_append(rdram, gbi::set_scissor({.ulx = q(guest::trunc_w(4.0f * vl)),
                                      .uly = q(guest::trunc_w(4.0f * vt)),
                                      .lrx = q(guest::trunc_w(4.0f * (vl + vw))),
                                      .lry = q(guest::trunc_w(4.0f * (vt + vh)))}));
}

// The test of both entry points on a point already found.
int32_t point_visible(guest::Rdram rdram, float x, float y, float z, int32_t slot, guest::addr_t out_x,
                      guest::addr_t out_y) {
  if (slot > 15)
    return 0;
  const CameraRecord camera = cameras(rdram, data::current_camera_id(rdram));
  guest::Frame frame(rdram);
  const guest::addr_t out = frame.bytes(16);
  call::transform_point_homogeneous(rdram, camera.projection(), x, y, z, 1.0f, out, out + 4, out + 8, out + 12);
  const float px = guest::load<float>(rdram, out), py = guest::load<float>(rdram, out + 4);
  const float pz = guest::load<float>(rdram, out + 8), pw = guest::load<float>(rdram, out + 12);
  // Nothing can be divided by a w of 0, so the point counts as visible at 0, 0.
  if (pw == 0.0f) {
    guest::store<float>(rdram, out_x, 0.0f);
    guest::store<float>(rdram, out_y, 0.0f);
    return 1;
  }
  const float inv = 1.0f / pw;
  // Maps z / w from -1..1 to 0..1, so 0 becomes 0.5.
  const float depth = static_cast<float>(static_cast<double>(1.0f + inv * pz) * 0.5);
  const float vw = camera.screen_width(), vh = camera.screen_height();
  const float vl = camera.screen_x(), vt = camera.screen_y();
  // The same mapping in pixels: with width 320 and left edge 0, x / w of 0 gives 160. The y below
  // is negated because screen lines count downwards.
  const float sx = static_cast<float>(static_cast<double>(vw * (px * inv) + vw) * 0.5) + vl;
  const float sy = static_cast<float>(static_cast<double>(vh * (-py * inv) + vh) * 0.5) + vt;
  guest::store<float>(rdram, out_x, static_cast<float>(guest::trunc_w(sx)));
  guest::store<float>(rdram, out_y, static_cast<float>(guest::trunc_w(sy)));
  if (slot < 0)
    return depth <= 0.0f ? 1 : 0;
  if (sx >= 0.0f && sy >= 0.0f && sx < static_cast<float>(kScreenWidth) && sy < static_cast<float>(kScreenHeight)) {
    // Only queued here: the slot read next still holds the pixel of an earlier list.
    append_depth_copy(rdram, camera, guest::trunc_w(sx), guest::trunc_w(sy), slot);
    const uint16_t pixel = data::depth_copy_slots(rdram, slot);
    // Splits the pixel into 3 exponent and 11 mantissa bits and drops the low two: 0xFFFC gives 7
    // and 0x7FF. The table then supplies the shift and offset for that exponent.
    const uint32_t exponent = pixel >> 13, mantissa = (pixel >> 2) & 0x7FF;
    const DepthDecodeEntry decode = depth_decode_table(rdram, static_cast<int32_t>(exponent));
    const uint32_t stored = ((mantissa << decode.shift()) + decode.add()) >> 3;
    // Something nearer hides the point. A depth of 0.5 scales to 16352, so a stored 16000 returns
    // 0, while an equal value passes.
    if (stored < static_cast<uint32_t>(guest::trunc_w(depth * kDepthScale)))
      return 0;
  }
  return depth > 0.0f ? 1 : 0;
}

}  // namespace

int32_t is_model_center_visible(guest::Rdram rdram, uint16_t id, int32_t slot, guest::addr_t out_x,
                                guest::addr_t out_y) {
  // The id is first turned into an index, and the model's centre then takes the same test as a
  // plain point.
  const Vec3f center = call::model_lookup(rdram, call::model_index_for_id(rdram, id)).center();
  return point_visible(rdram, center.x(), center.y(), center.z(), slot, out_x, out_y);
}
GUEST_FUNCTION(guest::kSection2, 0x8011C80C, is_model_center_visible)

int32_t is_point_visible(guest::Rdram rdram, float x, float y, float z, int32_t slot, guest::addr_t out_x,
                         guest::addr_t out_y) {
  return point_visible(rdram, x, y, z, slot, out_x, out_y);
}
GUEST_FUNCTION(guest::kSection2, 0x8011CFBC, is_point_visible)

}  // namespace game
