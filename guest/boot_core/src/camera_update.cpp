// The per-frame camera update (mode, view and projection matrices, the focus point on
// the screen) and the world-to-screen projection that the whole game calls.

#include "boot_core/camera.h"
#include "boot_core/utilities.h"
#include "calls/boot_core.h"
#include "calls/system_library.h"
#include "game_data/display_list.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "recomp/main_section.h"
#include "system_library/matrix.h"
#include "system_library/projection.h"
#include "system_library/view_matrix.h"

namespace game {

using guest::addr_t;

namespace {

// By update mode, each called through the lookup at its address; every value outside
// the table (negative ones included, as the guest compares unsigned) runs the zoom orbit.
constexpr addr_t kModeRoutines[] = {
    call::update_camera_mode_fixed.address,      call::update_camera_mode_aim_at_focus.address,
    call::update_camera_mode_orbit.address,      call::update_camera_mode_controller.address,
    call::update_camera_mode_bounded.address,    call::update_camera_mode_side_scroll.address,
    call::update_camera_mode_zoom_orbit.address,
};
constexpr uint32_t kModeCount = sizeof kModeRoutines / sizeof kModeRoutines[0];

void run_update_mode(guest::Rdram rdram, CameraRecord c) {
  const uint32_t mode = static_cast<uint32_t>(static_cast<int32_t>(c.update_mode()));
  guest::call_pointer<void(CameraRecord)>(rdram, kModeRoutines[mode < kModeCount ? mode : kModeCount - 1], c);
}

void build_projection(guest::Rdram rdram, CameraRecord c) {
  const int16_t w = c.screen_width(), h = c.screen_height();
  if ((c.flags() & kCameraOrthographic) != 0) {
    call::mtx_f_ortho(rdram, c.projection(), static_cast<float>(-w * 0.5), static_cast<float>(w * 0.5),
                      static_cast<float>(-h * 0.5), static_cast<float>(h * 0.5), -1000.0f, 1000.0f, 1.0f);
    return;
  }
  if ((c.flags() & kCameraScreenOffset) != 0)
    call::update_camera_screen_offset(rdram, c);
  call::mtx_f_perspective(rdram, c.projection(), c.perspective_norm().address(), c.fov_y(),
                          static_cast<float>(w) / static_cast<float>(h), static_cast<float>(c.near_clip()),
                          static_cast<float>(c.far_clip()), 1.0f);
  if ((c.flags() & kCameraExtraMatrix) != 0)
    call::mtx_f_multiply(rdram, c.extra_matrix(), c.projection(), c.projection());
  if ((c.flags() & kCameraScreenOffset) != 0)
    call::mtx_f_multiply(rdram, c.screen_offset_matrix(), c.projection(), c.projection());
  call::mtx_f_multiply(rdram, c.view(), c.projection(), c.projection());
}

// The focus point as camera 0 sees it, whichever camera is being updated.
void project_focus(guest::Rdram rdram, CameraRecord c) {
  guest::Frame frame(rdram);
  const addr_t screen = frame.bytes(12);
  const Vec3f q = c.focus();
  call::project_to_screen(rdram, 0, q.x(), q.y(), q.z(), screen, screen + 4, screen + 8);
  for (int32_t k = 0; k < 3; ++k)
    c.focus_on_screen(k) = static_cast<int16_t>(guest::load<int32_t>(rdram, screen + 4u * static_cast<addr_t>(k)));
}

}  // namespace

// Every camera writes the same view-axis record at the start of the frame's graphics
// memory, so the last camera updated leaves its axes there.
void update_cameras(guest::Rdram rdram) {
  for (int16_t i = 0; i < 4; ++i) {
    const CameraRecord c = cameras(rdram, i);
    const uint16_t flags = c.flags();
    if (flags == 0 || (flags & kCameraDisabled) != 0)
      continue;
    data::active_camera_index(rdram) = i;
    run_update_mode(rdram, c);
    const Vec3f eye = c.eye(), at = c.look_at();
    call::mtx_f_look_at_axes(rdram, c.view(), ViewAxisLights(rdram, data::display_list_pool(rdram)), eye.x(), eye.y(),
                             eye.z(), at.x(), at.y(), at.z(), 0.0f, 1.0f, 0.0f);
    build_projection(rdram, c);
    project_focus(rdram, c);
  }
  data::active_camera_index(rdram) = 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8002D400, update_cameras)

// Depth is oz + 5000 clamped to 0..10000; a point whose w lies inside the band the
// game's data gives (around 0) lands at (0, 0) with depth 0.
void project_to_screen(guest::Rdram rdram, int32_t index, float x, float y, float z, addr_t screen_x, addr_t screen_y,
                       addr_t depth) {
  const CameraRecord c = cameras(rdram, index);
  guest::Frame frame(rdram);
  const addr_t out = frame.bytes(16);
  call::transform_point_homogeneous(rdram, c.projection(), x, y, z, 1.0f, out, out + 4, out + 8, out + 12);
  const float ox = guest::load<float>(rdram, out), oy = guest::load<float>(rdram, out + 4);
  const float oz = guest::load<float>(rdram, out + 8), ow = guest::load<float>(rdram, out + 12);

  const int32_t d = guest::trunc_w(oz + 5000.0f);
  guest::store<int32_t>(rdram, depth, d);
  if (d < 0)
    guest::store<int32_t>(rdram, depth, 0);
  if (d > 10000)
    guest::store<int32_t>(rdram, depth, 10000);

  const double wide_w = ow;
  if (data::unprojectable_lower(rdram) < wide_w && wide_w < data::unprojectable_upper(rdram)) {
    guest::store<int32_t>(rdram, screen_x, 0);
    guest::store<int32_t>(rdram, screen_y, 0);
    guest::store<int32_t>(rdram, depth, 0);
    return;
  }
  const float inv = 1.0f / ow;
  const int16_t w = c.screen_width(), h = c.screen_height();
  const float sx = static_cast<float>(w / 2) + ((inv * ox) * static_cast<float>(w)) * 0.5f;
  const float sy = static_cast<float>(h / 2) - ((oy * inv) * static_cast<float>(h)) * 0.5f;
  guest::store<int32_t>(rdram, screen_x, guest::trunc_w(sx) + c.screen_x());
  guest::store<int32_t>(rdram, screen_y, guest::trunc_w(sy) + c.screen_y());
}
GUEST_FUNCTION(guest::kMainSection, 0x8002E538, project_to_screen)

}  // namespace game
