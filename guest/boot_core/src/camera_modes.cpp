// Update modes 0, 1, 2 and 4 (fixed, aim at the focus point, orbit, bounded) and the
// eye placement and derived orientation that every mode shares.

#include <cmath>

#include "boot_core/camera.h"
#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "camera_geometry.h"
#include "recomp/main_section.h"

namespace game {

namespace camera_geometry {

Offset eye_offset(guest::Rdram rdram, float pitch, float yaw, float distance) {
  const float p = degrees_to_radians(pitch), y = degrees_to_radians(yaw);
  const float up = distance * call::sine_radians(rdram, p);
  const float along = distance * call::cosine_radians(rdram, p);
  return {-along * call::sine_radians(rdram, y), up, along * call::cosine_radians(rdram, y)};
}

void place_eye(guest::Rdram rdram, CameraRecord c, float pitch, float yaw, float distance) {
  const Offset o = eye_offset(rdram, pitch, yaw, distance);
  const Vec3f at = c.look_at();
  c.eye().set(at.x() + o.x, at.y() + o.y, at.z() + o.z);
}

void derive_orientation(guest::Rdram rdram, CameraRecord c) {
  const Vec3f eye = c.eye(), at = c.look_at();
  c.yaw() = call::angle_to_point(rdram, eye.x(), eye.z(), at.x(), at.z());
  const float dx = at.x() - eye.x(), dz = at.z() - eye.z(), dy = at.y() - eye.y();
  c.negated_yaw() = -call::angle_to_point(rdram, 0.0f, 0.0f, dx, dz);
  const float h = std::sqrt(dx * dx + dz * dz);
  c.pitch() = call::angle_to_point(rdram, 0.0f, 0.0f, dy, -h);
}

}  // namespace camera_geometry

using camera_geometry::derive_orientation;
using camera_geometry::eye_offset;
using camera_geometry::place_eye;

namespace {

// Each component whose magnitude exceeds the cap becomes the cap, its sign kept.
float capped(float v, float cap) {
  if (v > cap)
    return cap;
  if (v < -cap)
    return -cap;
  return v;
}

// Lowered to the limit when above it, then raised to its negation when below that.
float within(float v, float limit) {
  if (v > limit)
    v = limit;
  if (v < -limit)
    v = -limit;
  return v;
}

// The reset of modes 2 and 4 clears the request and their state.
bool take_reset(CameraRecord c) {
  if (c.reset_request() == 0)
    return false;
  c.reset_request() = 0;
  c.mode_state(0) = 0.0f;
  c.mode_state(1) = 0.0f;
  return true;
}

// An s16 setting in units of `unit` / S: the integer product, then the division.
float setting_over_scale(guest::Rdram rdram, CameraRecord c, int32_t setting, int32_t unit) {
  return static_cast<float>(c.setting(setting) * unit) / data::camera_distance_scale(rdram);
}

// An s16 setting in units of S.
float setting_times_scale(guest::Rdram rdram, CameraRecord c, int32_t setting) {
  return static_cast<float>(c.setting(setting)) * data::camera_distance_scale(rdram);
}

// Mode 1's aim from the follow point toward the focus point; nearer than the dead
// radius it keeps the last valid aim.
float aim_yaw(guest::Rdram rdram, CameraRecord c) {
  const Vec3f f = c.follow(), q = c.focus();
  float a = call::angle_to_point(rdram, f.x(), f.z(), q.x(), q.z());
  const float d = call::planar_distance(rdram, f.x(), f.z(), q.x(), q.z());
  if (d < setting_over_scale(rdram, c, 1, 100))
    a = c.mode_yaw();
  else
    c.mode_yaw() = a;
  return a;
}

}  // namespace

// Game code places the eye and look-at point; a reset puts them on the z axis.
void update_camera_mode_fixed(guest::Rdram rdram, CameraRecord c) {
  if (c.reset_request() != 0) {
    c.look_at().set(0.0f, 0.0f, 0.0f);
    const Vec3f at = c.look_at();
    c.eye().set(at.x(), at.y(), at.z() - 1000.0f / data::camera_distance_scale(rdram));
    c.reset_request() = 0;
  }
  derive_orientation(rdram, c);
}
GUEST_FUNCTION(guest::kMainSection, 0x8002F850, update_camera_mode_fixed)

// The look-at point trails the follow point; the eye sits behind it on the line from
// the focus point through the follow point, its yaw eased a tenth of the way per frame
// (and never wrapped back into [0, 360)).
void update_camera_mode_aim_at_focus(guest::Rdram rdram, CameraRecord c) {
  const Vec3f f = c.follow(), at = c.look_at();
  if (c.reset_request() != 0) {
    c.reset_request() = 0;
    c.pitch_setting() = static_cast<float>(c.setting(0));
    c.distance() = setting_over_scale(rdram, c, 2, 100);
    c.height() = setting_over_scale(rdram, c, 3, 20);
    c.eased_yaw() = aim_yaw(rdram, c);
    at.set(f.x(), f.y() + c.height(), f.z());
    place_eye(rdram, c, c.pitch_setting(), c.eased_yaw(), c.distance());
  }
  c.height() = setting_over_scale(rdram, c, 3, 20);
  c.pitch_setting() = static_cast<float>(c.setting(0));
  c.distance() = setting_over_scale(rdram, c, 2, 100);
  const float x = at.x(), y = at.y(), z = at.z();
  at.set(x + (f.x() - x) * 0.5f, y + ((f.y() + c.height()) - y) / 10.0f, z + (f.z() - z) * 0.5f);
  const float a = aim_yaw(rdram, c);
  const float diff = call::signed_angle_difference(rdram, a, c.eased_yaw());
  c.eased_yaw() = c.eased_yaw() - diff / 10.0f;
  place_eye(rdram, c, c.pitch_setting(), c.eased_yaw(), c.distance());
  derive_orientation(rdram, c);
}
GUEST_FUNCTION(guest::kMainSection, 0x8002F290, update_camera_mode_aim_at_focus)

// Fixed pitch, yaw and distance around a trailing look-at point: the look-at point
// moves at most 8 units per axis and frame, the eye at most 16.
void update_camera_mode_orbit(guest::Rdram rdram, CameraRecord c) {
  const Vec3f f = c.follow(), at = c.look_at(), eye = c.eye();
  c.yaw_setting() = c.mode_yaw() = static_cast<float>(c.setting(1));
  c.pitch_setting() = static_cast<float>(c.setting(0));
  c.distance() = setting_times_scale(rdram, c, 2);
  c.height() = setting_times_scale(rdram, c, 3);
  if (take_reset(c)) {
    at.set(f.x(), f.y() + c.height(), f.z());
    place_eye(rdram, c, c.pitch_setting(), c.yaw_setting(), c.distance());
  }
  const float dx = capped(f.x() - at.x(), 16.0f);
  const float dy = capped((f.y() + c.height()) - at.y(), 16.0f);
  const float dz = capped(f.z() - at.z(), 16.0f);
  at.set(at.x() + dx * 0.5f, at.y() + dy * 0.5f, at.z() + dz * 0.5f);

  const camera_geometry::Offset o = eye_offset(rdram, c.pitch_setting(), c.yaw_setting(), c.distance());
  const float wx = at.x() + o.x, wy = at.y() + o.y, wz = at.z() + o.z;  // the wanted eye
  eye.set(eye.x() + capped((wx - eye.x()) * 0.5f, 16.0f), eye.y() + capped((wy - eye.y()) * 0.5f, 16.0f),
          eye.z() + capped((wz - eye.z()) * 0.5f, 16.0f));
  derive_orientation(rdram, c);
}
GUEST_FUNCTION(guest::kMainSection, 0x8002ECF8, update_camera_mode_orbit)

// A view straight along -z whose look-at point follows the focus point inside the
// box of +-setting 0 by +-setting 1.
void update_camera_mode_bounded(guest::Rdram rdram, CameraRecord c) {
  const Vec3f f = c.follow(), q = c.focus(), at = c.look_at();
  f.x() = within(q.x(), static_cast<float>(c.setting(0)));
  f.z() = within(q.z(), static_cast<float>(c.setting(1)));

  c.yaw_setting() = 0.0f;
  c.distance() = setting_times_scale(rdram, c, 2);
  c.height() = setting_times_scale(rdram, c, 3);
  c.pitch_setting() = 0.0f;
  c.mode_yaw() = c.yaw_setting();
  take_reset(c);  // the placement below is the same with or without it
  at.set(f.x(), f.y() + c.height(), f.z());
  place_eye(rdram, c, c.pitch_setting(), c.yaw_setting(), c.distance());
  derive_orientation(rdram, c);
}
GUEST_FUNCTION(guest::kMainSection, 0x8002E910, update_camera_mode_bounded)

}  // namespace game
