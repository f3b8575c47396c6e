// Update mode 5: a side-scrolling view along -z at a fixed pitch and distance that
// follows the focus point at a speed-dependent rate and leads ahead of the player.

#include <cmath>

#include "boot_core/camera.h"
#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "camera_geometry.h"
#include "game_data/player_record.h"
#include "recomp/main_section.h"

namespace game {

namespace {

constexpr float kPitch = 18.0f, kDistance = 690.0f, kHeight = 47.0f;
constexpr float kLead = 35.0f;
constexpr int16_t kSideSwitchFrames = 15;

// One side of the lead: after the player has faced it for the countdown, the lead
// takes its sign.
struct Side {
  float heading;
  int16_t facing;
  float lead;
};
constexpr Side kSides[] = {{90.0f, 0, kLead}, {270.0f, 1, -kLead}};

}  // namespace

void update_camera_mode_side_scroll(guest::Rdram rdram, CameraRecord c) {
  c.pitch_setting() = kPitch;
  c.distance() = kDistance;
  c.height() = kHeight;
  const Vec3f q = c.focus();
  if (c.reset_request() != 0) {
    c.side_scroll_lead() = 0.0f;
    c.yaw_setting() = 0.0f;
    c.mode_yaw() = 0.0f;
    c.reset_request() = 0;
    c.side_scroll_countdown() = 0;
    c.look_at().set(q.x(), q.y() + kHeight, q.z());
    call::side_scroll_camera_follow(rdram, c, 0.0f, 0.0f, 0);
  } else {
    const float v = player_record(rdram).speed();
    c.follow().set(q.x() + c.side_scroll_lead(), q.y() + kHeight, q.z());
    call::side_scroll_camera_update_lead(rdram, c);
    const int32_t freeze = (c.mode_control() & kCameraHoldVerticalFollow) != 0 ? 1 : 0;
    call::side_scroll_camera_follow(rdram, c, 0.05f + v * 0.05f, 1.0f + v * 1.5f, freeze);
  }
  camera_geometry::derive_orientation(rdram, c);
}
GUEST_FUNCTION(guest::kMainSection, 0x80030000, update_camera_mode_side_scroll)

// x follows at most `cap` units a frame, z without a cap, y an eighth of the way
// unless frozen (only the low 16 bits of `freeze` count).
void side_scroll_camera_follow(guest::Rdram rdram, CameraRecord c, float rate, float cap, int32_t freeze) {
  const Vec3f f = c.follow(), at = c.look_at(), eye = c.eye();
  float s = (f.x() - at.x()) * rate;
  if (s < -cap)
    s = -cap;
  if (s > cap)
    s = cap;
  at.x() = at.x() + s;
  eye.x() = at.x();
  const float p = degrees_to_radians(c.pitch_setting());
  at.z() = at.z() + (f.z() - at.z()) * rate;
  eye.z() = at.z() + c.distance() * call::cosine_radians(rdram, p);
  if (static_cast<int16_t>(freeze) == 0) {
    at.y() = at.y() + (f.y() - at.y()) * 0.125f;
    eye.y() = at.y() + c.distance() * call::sine_radians(rdram, p);
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x80030210, side_scroll_camera_follow)

// Facing toward +-z pauses the countdown and keeps the lead.
void side_scroll_camera_update_lead(guest::Rdram rdram, CameraRecord c) {
  const float yaw = player_record(rdram).yaw();
  for (const Side& side : kSides) {
    if (std::fabs(call::signed_angle_difference(rdram, yaw, side.heading)) >= 45.0f)
      continue;
    if (c.side_scroll_facing() != side.facing) {
      c.side_scroll_countdown() = kSideSwitchFrames;
      c.side_scroll_facing() = side.facing;
    } else if (c.side_scroll_countdown() < 1) {
      c.side_scroll_lead() = side.lead;
    } else {
      c.side_scroll_countdown() -= 1;
    }
    return;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8003034C, side_scroll_camera_update_lead)

}  // namespace game
