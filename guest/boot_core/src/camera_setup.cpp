// Creating the four cameras, their screen rectangles and viewports, and reading the
// rectangles back.

#include "boot_core/camera.h"
#include "calls/boot_core.h"
#include "game_data/game_status.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "recomp/main_section.h"
#include "system_library/sdk.h"

namespace game {

using guest::addr_t;

namespace {

// Where init_all_cameras puts each camera on the 320 x 240 screen.
struct ScreenCorner {
  int16_t x, y;
};
// Ordered by slot: with all flags cleared, each setup call takes the lowest free slot, so camera 0
// gets the top left quarter, 1 the top right, 2 the bottom left and 3 the bottom right.
constexpr ScreenCorner kInitialCorners[4] = {{0, 0}, {160, 0}, {0, 120}, {160, 120}};

// A scale value as the guest forms it: the float sum of the value with itself,
// truncated back to 16 bits.
int16_t doubled(int16_t v) {
  const float f = static_cast<float>(v);
  // A viewport scale is half the span in quarter pixels, which is twice the span: 160 / 2 * 4 =
  // 320. A value above 16383 no longer fits 16 bits once doubled.
  return static_cast<int16_t>(guest::trunc_w(f + f));
}

// The centre of a span in quarter pixels: the 16-bit sum of its start and half its
// length (rounded toward zero), times 4.
int32_t quarter_centre(int16_t start, int16_t length) { return static_cast<int16_t>(start + length / 2) * 4; }

// Zero flags are what camera_setup_free_slot takes as a free slot, so this releases all four
// cameras; the rest of each record stays until setup rewrites it.
void clear_camera_flags(guest::Rdram rdram) {
  for (int32_t i = 3; i >= 0; --i)
    cameras(rdram, i).flags() = 0;
}

// Needs all four slots free beforehand: each pass claims one, and a slot still in use would leave
// the last pass without any and halt the thread.
void set_up_initial_cameras(guest::Rdram rdram) {
  guest::Frame frame(rdram);
  const CameraSetupParams params = frame.alloc<CameraSetupParams>();
  for (const ScreenCorner& corner : kInitialCorners) {
    // Each camera holds its slot but starts with the disabled flag set.
    params.extra_flags() = kCameraDisabled;
    params.update_mode() = 0;
    params.width() = 160;
    params.height() = 120;
    params.x() = corner.x;
    params.y() = corner.y;
    params.near_clip() = 8;
    params.far_clip() = 0x4000;
    params.fov_y() = 50;
    call::camera_setup_free_slot(rdram, params);
  }
}

}  // namespace

void init_all_cameras(guest::Rdram rdram) {
  // Set only on this path; reinit_all_cameras keeps whatever scale is current.
  data::camera_distance_scale(rdram) = 1.0f;
  clear_camera_flags(rdram);
  set_up_initial_cameras(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x8002DEF4, init_all_cameras)

void reinit_all_cameras(guest::Rdram rdram) {
  clear_camera_flags(rdram);
  set_up_initial_cameras(rdram);
}
GUEST_FUNCTION(guest::kMainSection, 0x8002E038, reinit_all_cameras)

// A fifth camera is the game's fatal halt: the calling thread parks for good.
void camera_setup_free_slot(guest::Rdram rdram, CameraSetupParams params) {
  // The lowest slot with zero flags wins; index 4 means that none is free.
  int32_t index = 0;
  while (index < 4 && cameras(rdram, index).flags() != 0)
    ++index;
  if (index == 4)
    sdk::pause_self(rdram);

  const CameraRecord c = cameras(rdram, index);
  c.mode_control() = 0;
  c.eye().x() = 0.0f;
  c.eye().y() = 0.0f;
  c.eye().z() = 0.0f;
  c.look_at().x() = 0.0f;
  c.look_at().y() = 0.0f;
  c.yaw() = 0.0f;
  c.distance() = 0.0f;
  c.height() = 0.0f;
  c.mode_yaw() = 0.0f;
  c.eased_yaw() = 0.0f;
  c.cleared_08c() = 0.0f;
  // Assigned, not merged, so flags from the slot's earlier use are gone. The in-use bit keeps the
  // next search from taking this slot again.
  c.flags() = static_cast<uint16_t>(params.extra_flags() | kCameraInUse | kCameraScreenOffset);
  c.look_at().z() = -100.0f;
  // Makes the first mode update place the camera afresh. In mode 0 that replaces the eye and
  // look-at point set here, and any written before that update.
  c.reset_request() = 1;
  c.update_mode() = params.update_mode();
  c.near_clip() = params.near_clip();
  c.far_clip() = params.far_clip();
  c.setting(7) = 100;
  c.fov_y() = static_cast<float>(params.fov_y());

  // Looks the record up again by index and fills in the screen rectangle and both viewports.
  call::camera_build_viewport(rdram, static_cast<int16_t>(index), params.x(), params.y(), params.width(),
                              params.height());

  // An empty stack: the first push raises this to entry 0.
  c.stack_top() = -1;
  // No earlier focus position exists yet, so the first edge check takes the side from the
  // projection instead of from movement.
  c.screen_offset_first_run() = 1;
  for (int32_t k = 0; k < 3; ++k)
    c.background_color(k) = 0;
  c.cleared_0c0() = 0.0f;
  // Vec3f refers to the record's own memory, so writing through the loop variable clears the
  // camera's points.
  for (const Vec3f point : {c.follow(), c.focus()}) {
    point.x() = 0.0f;
    point.y() = 0.0f;
    point.z() = 0.0f;
  }
  c.mode_state(0) = 0.0f;
  c.mode_state(1) = 0.0f;
  c.setup_routine() = 0;
  c.after_draw_routine() = 0;
  c.screen_offset() = 0.0f;
  c.screen_offset_goal() = 0.0f;
  c.screen_offset_speed() = 0.0f;
  c.screen_offset_lead() = 0.0f;
  c.screen_offset_moving() = 0;
  c.edge_check_x() = 0.0f;
  c.edge_check_z() = 0.0f;
  c.edge_side() = 0;
  c.edge_check_settings() = 0;
  c.force_settings_change() = 0;
  c.use_own_settings() = 0;
  c.set_0c4() = 1000.0f;
  // The share of the half-width visible at the look-at distance that the picture may shift: with a
  // 50 degree view, a 4:3 rectangle and distance 1000, about 622 * 0.2 = 124 units.
  c.screen_offset_strength() = 0.2f;
  c.next_blend_speed() = 1.0f;
}
GUEST_FUNCTION(guest::kMainSection, 0x8002E16C, camera_setup_free_slot)

// Viewport B carries the game's screen offset (shake) and a depth translation of 512.
void camera_build_viewport(guest::Rdram rdram, int16_t index, int16_t x, int16_t y, int16_t width, int16_t height) {
  const CameraRecord c = cameras(rdram, index);
  c.screen_width() = width;
  c.screen_x() = x;
  c.screen_y() = y;
  c.screen_height() = height;

  // For the bottom right camera: (160 + 80) * 4 = 960 and (120 + 60) * 4 = 720.
  const int32_t centre_x = quarter_centre(x, width), centre_y = quarter_centre(y, height);
  const CameraViewport a = c.viewport();
  a.scale(0) = doubled(width);
  a.scale(1) = doubled(height);
  a.scale(2) = 511;
  a.scale(3) = 0;
  a.translation(0) = static_cast<int16_t>(centre_x);
  a.translation(1) = static_cast<int16_t>(centre_y);
  a.translation(2) = 511;
  a.translation(3) = 0;

  const GameStatusRecord status = game_status(rdram);
  const CameraViewport b = c.shaken_viewport();
  b.scale(0) = doubled(width);
  b.scale(1) = doubled(height);
  b.scale(2) = 511;
  b.scale(3) = 0;
  // The offset is added after the multiplication by 4, so it counts in quarter pixels: 4 moves the
  // picture one pixel. It is sampled at this call; a later change needs another build to show.
  b.translation(0) = static_cast<int16_t>(centre_x + status.screen_offset_x());
  b.translation(1) = static_cast<int16_t>(centre_y + status.screen_offset_y());
  b.translation(2) = 512;
  b.translation(3) = 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8002E314, camera_build_viewport)

void camera_get_viewport(guest::Rdram rdram, int32_t index, addr_t x, addr_t y, addr_t width, addr_t height) {
  const CameraRecord c = cameras(rdram, index);
  // The outputs are 16-bit here, while camera_get_viewport_bounds writes 32-bit words; callers
  // must size their storage to match.
  guest::store<int16_t>(rdram, x, c.screen_x());
  guest::store<int16_t>(rdram, y, c.screen_y());
  guest::store<int16_t>(rdram, width, c.screen_width());
  guest::store<int16_t>(rdram, height, c.screen_height());
}
GUEST_FUNCTION(guest::kMainSection, 0x8002E4E8, camera_get_viewport)

// Both edges count as inside.
int32_t camera_point_outside_viewport(guest::Rdram rdram, int32_t index, int32_t x, int32_t y) {
  const CameraRecord c = cameras(rdram, index);
  const int32_t left = c.screen_x(), top = c.screen_y();
  // Neighbouring cameras share their border: x = 160 is inside both the left and the right initial
  // camera.
  const bool inside = left <= x && x <= left + c.screen_width() && top <= y && y <= top + c.screen_height();
  return inside ? 0 : 1;
}
GUEST_FUNCTION(guest::kMainSection, 0x8002E754, camera_point_outside_viewport)

void camera_get_viewport_bounds(guest::Rdram rdram, int32_t index, addr_t left, addr_t top, addr_t right,
                                addr_t bottom) {
  const CameraRecord c = cameras(rdram, index);
  guest::store<int32_t>(rdram, left, c.screen_x());
  guest::store<int32_t>(rdram, top, c.screen_y());
  // Start plus length, so one past the last pixel column: 160 + 160 = 320 for a right-hand camera.
  guest::store<int32_t>(rdram, right, c.screen_x() + c.screen_width());
  guest::store<int32_t>(rdram, bottom, c.screen_y() + c.screen_height());
}
GUEST_FUNCTION(guest::kMainSection, 0x8002E7CC, camera_get_viewport_bounds)

// A fifth entry halts the calling thread for good, as a fifth camera does.
void camera_push_stack_entry(guest::Rdram rdram, int32_t index, uint32_t word) {
  const CameraRecord c = cameras(rdram, index);
  const int16_t top = static_cast<int16_t>(c.stack_top() + 1);
  // Stored before the limit check, so the top already reads 4 when a fifth push halts; entries 0
  // to 3 are untouched.
  c.stack_top() = top;
  if (top > 3)
    sdk::pause_self(rdram);
  const CameraStackEntry entry = c.stack_entry(top);
  entry.word() = word;
  entry.active() = 1;
  entry.word_copy() = word;
  entry.kind() = 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x8002E82C, camera_push_stack_entry)

}  // namespace game
