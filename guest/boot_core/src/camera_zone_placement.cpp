// The zone-driven mode's placements: where a zone's settings put the camera's target
// and from which angles and distance they frame it, and the zone look-up below a point.

#include <cmath>

#include "boot_core/camera.h"
#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "calls/effects_maps.h"
#include "camera_geometry.h"
#include "guest/frame.h"
#include "recomp/main_section.h"

namespace game {

using guest::addr_t;

namespace {

struct Ground {
  float x, z;
};

// Types 2 and 5 read their six floats as three ground points A, M and B.
struct GroundPoints {
  Ground a, m, b;
};
GroundPoints ground_points(CameraZoneSettings s) {
  return {{s.point_a().x(), s.point_a().z()}, {s.point_a().y(), s.point_b().y()}, {s.point_b().x(), s.point_b().z()}};
}

Ground ground_a(CameraZoneSettings s) { return {s.point_a().x(), s.point_a().z()}; }
Ground ground_b(CameraZoneSettings s) { return {s.point_b().x(), s.point_b().z()}; }

void set_target(CameraPlacement p, float x, float y, float z) { p.target().set(x, y, z); }

void set_target_ground(CameraPlacement p, Ground g, float y) { set_target(p, g.x, y, g.z); }

// Yaw from the ground direction (dx, dz), the given distance, pitch and view pitch
// from the settings.
void set_angles(guest::Rdram rdram, CameraPlacement p, CameraZoneSettings s, float dx, float dz, float distance) {
  p.yaw() = call::angle_to_point(rdram, 0.0f, 0.0f, dx, dz);
  p.distance() = distance;
  p.pitch() = s.pitch();
  p.view_pitch() = s.view_pitch();
}

// "Angles from A to B".
void set_angles_along(guest::Rdram rdram, CameraPlacement p, CameraZoneSettings s) {
  const Ground a = ground_a(s), b = ground_b(s);
  set_angles(rdram, p, s, b.x - a.x, b.z - a.z, std::fabs(s.distance()));
}

// The distance's sign picks the direction: from `base` toward `point` for a negative
// distance (whose magnitude is taken), from `point` toward `base` for a positive one.
void set_angles_signed(guest::Rdram rdram, CameraPlacement p, CameraZoneSettings s, Ground base, Ground point) {
  if (s.distance() < 0.0f)
    set_angles(rdram, p, s, point.x - base.x, point.z - base.z, -s.distance());
  else
    set_angles(rdram, p, s, base.x - point.x, base.z - point.z, s.distance());
}

// Type 0 with its flag: the point moved onto the line through B square to A -> B.
void target_on_cross_line(CameraPlacement p, CameraZoneSettings s, float x, float y, float z) {
  const Ground a = ground_a(s), b = ground_b(s);
  const Ground e = {b.x - (a.z - b.z), b.z + (a.x - b.x)};
  const Ground d = {a.z - b.z, b.x - a.x};
  const float t = ((x - e.x) * d.x + (z - e.z) * d.z) / (d.x * d.x + d.z * d.z);
  set_target(p, e.x + t * d.x, y, e.z + t * d.z);
}

// Type 1 with its flag: the point moved radially onto the circle about A through B;
// the point A itself leaves the target as it is.
void target_on_circle(guest::Rdram rdram, CameraPlacement p, CameraZoneSettings s, float x, float y, float z) {
  const Ground a = ground_a(s), b = ground_b(s);
  const float rx = x - a.x, rz = z - a.z;
  const float r2 = rx * rx + rz * rz;
  if (r2 == 0.0f)
    return;
  const float bx = b.x - a.x, bz = b.z - a.z;
  const float radius = call::square_root_f(rdram, bx * bx + bz * bz);
  const float k = radius / call::square_root_f(rdram, r2);
  set_target(p, a.x + k * rx, y, a.z + k * rz);
}

// Type 6: the point clamped to the segment A -> B; without the flag the offset
// across the segment remains.
void target_on_segment(CameraPlacement p, CameraZoneSettings s, float x, float y, float z) {
  const Ground a = ground_a(s), b = ground_b(s);
  const float ux = b.x - a.x, uz = b.z - a.z;
  const float t = ((x - a.x) * ux + (z - a.z) * uz) / (ux * ux + uz * uz);
  const Ground q = {a.x + t * ux, a.z + t * uz};
  const float qx = q.x - a.x, qz = q.z - a.z;
  Ground clamped = q;
  if (qx * ux + qz * uz < 0.0f)
    clamped = a;
  else if (qx * qx + qz * qz > ux * ux + uz * uz)
    clamped = b;
  if (s.constraint() == 0)
    set_target(p, clamped.x + (x - q.x), y, clamped.z + (z - q.z));
  else
    set_target_ground(p, clamped, y);
}

// The target of types 0, 1 and 6, the same on both sides.
void constrained_target(guest::Rdram rdram, CameraPlacement p, CameraZoneSettings s, float x, float y, float z) {
  switch (s.type()) {
    case 0:
      if (s.constraint() == 0)
        set_target(p, x, y, z);
      else
        target_on_cross_line(p, s, x, y, z);
      break;
    case 1:
      if (s.constraint() == 0)
        set_target(p, x, y, z);
      else
        target_on_circle(rdram, p, s, x, y, z);
      break;
    case 6:
      target_on_segment(p, s, x, y, z);
      break;
    default:
      break;
  }
}

bool is_address(int32_t settings) {
  return settings != 0 && settings != kSettingsUntracked && settings != kSettingsLeaveAlone;
}

// The previous side: only the target moves; the angles and distance keep the
// snapshot taken when the change started.
void place_previous(guest::Rdram rdram, CameraPlacement p, addr_t settings_word, float x, float y, float z) {
  const int32_t settings = guest::load<int32_t>(rdram, settings_word);
  if (settings == kSettingsUntracked || settings == kSettingsLeaveAlone)
    return;
  if (settings == 0) {
    set_target(p, x, y, z);
    return;
  }
  const CameraZoneSettings s(rdram, static_cast<addr_t>(settings));
  switch (s.type()) {
    case 0:
    case 1:
    case 6:
      constrained_target(rdram, p, s, x, y, z);
      break;
    case 2:
    case 5:
      guest::store<int32_t>(rdram, settings_word, kSettingsUntracked);
      break;
    case 3:
      set_target(p, x, y, z);
      break;
    default:
      break;
  }
}

// Type 2 without its flag: the point moved along the line square to P1 -> B onto the
// line through M and B (P1 is A, or M when A and B coincide on the ground).
void target_on_rail(CameraPlacement p, GroundPoints g, float x, float y, float z) {
  const Ground p1 = (g.a.x == g.b.x && g.a.z == g.b.z) ? g.m : g.a;
  const Ground b = g.b, m = g.m;
  if (b.x != m.x) {
    const float q = (b.x - x) * (b.z - m.z) / (b.x - m.x) + (z - b.z);
    const float r = (b.z - m.z) * (p1.z - b.z) / (b.x - m.x) - (b.x - p1.x);
    set_target(p, x + q * (p1.z - b.z) / r, y, z + (b.x - p1.x) * q / r);
  } else {
    set_target(p, x + (x - b.x) * (p1.z - b.z) / (b.z - p1.z), y, z + (b.x - p1.x) * (x - b.x) / (b.z - p1.z));
  }
}

// Type 5 without its flag: the point projected onto the line through M and B, seen
// from A.
void target_on_line_from_a(guest::Rdram rdram, CameraPlacement p, CameraZoneSettings s, float x, float y, float z) {
  const GroundPoints g = ground_points(s);
  const float ux = g.b.x - g.m.x, uz = g.b.z - g.m.z;
  const float t = ((x - g.m.x) * ux + (z - g.m.z) * uz) / (ux * ux + uz * uz);
  const Ground target = {g.m.x + t * ux, g.m.z + t * uz};
  set_target_ground(p, target, y);
  set_angles_signed(rdram, p, s, g.a, target);
}

void place_current(guest::Rdram rdram, CameraPlacement p, CameraPlacement previous, addr_t previous_word,
                   CameraZoneSettings s, float x, float y, float z, bool reset, bool changed) {
  switch (s.type()) {
    case 0:
      set_angles_along(rdram, p, s);
      constrained_target(rdram, p, s, x, y, z);
      break;
    case 1:
      set_angles_signed(rdram, p, s, ground_a(s), {x, z});
      constrained_target(rdram, p, s, x, y, z);
      break;
    case 2:
      if (s.constraint() == 0) {
        target_on_rail(p, ground_points(s), x, y, z);
        if (reset)
          set_angles_along(rdram, p, s);
      } else {
        if (reset) {
          set_angles_along(rdram, p, s);
          set_target_ground(p, ground_b(s), y);
        } else if (changed) {
          set_target(p, previous.target().x(), y, previous.target().z());
        }
        p.target().y() = y;
      }
      guest::store<int32_t>(rdram, previous_word, kSettingsUntracked);
      break;
    case 3:
      set_target(p, x, y, z);
      break;
    case 4:
      set_angles_along(rdram, p, s);
      set_target(p, s.point_b().x(), s.point_b().y(), s.point_b().z());
      guest::store<int32_t>(rdram, previous_word, kSettingsLeaveAlone);
      break;
    case 5:
      if (s.constraint() == 0) {
        target_on_line_from_a(rdram, p, s, x, y, z);
      } else {
        const Ground a = ground_a(s), b = ground_b(s);
        if (reset)
          set_angles_signed(rdram, p, s, a, b);
        if (reset || changed)
          set_target_ground(p, b, y);
        p.target().y() = y;
      }
      guest::store<int32_t>(rdram, previous_word, kSettingsUntracked);
      break;
    case 6: {
      const Ground a = ground_a(s), b = ground_b(s);
      set_angles(rdram, p, s, b.z - a.z, a.x - b.x, std::fabs(s.distance()));
      constrained_target(rdram, p, s, x, y, z);
      break;
    }
    default:
      break;
  }
}

// Two records of one type that differ only in their flag switch at once.
bool is_quick_switch(guest::Rdram rdram, CameraZoneSettings s, int32_t previous_word, float t) {
  if ((s.type() != 0 && s.type() != 1 && s.type() != 6) || t == 1.0f || !is_address(previous_word))
    return false;
  const CameraZoneSettings o(rdram, static_cast<addr_t>(previous_word));
  if (o.type() != s.type() || o.distance() != s.distance() || o.pitch() != s.pitch() ||
      o.view_pitch() != s.view_pitch() || o.constraint() == s.constraint())
    return false;
  return s.type() != 1 || (o.point_a().x() == s.point_a().x() && o.point_a().z() == s.point_a().z());
}

bool is_close_enough(CameraPlacement previous, CameraPlacement current, CameraZoneSettings s) {
  if (s.type() != 5 && previous.yaw() == current.yaw())
    return false;
  const Vec3f a = previous.target(), b = current.target();
  return std::fabs(previous.yaw() - current.yaw()) < 3.0f &&
         std::fabs(previous.distance() - current.distance()) < 10.0f &&
         std::fabs(previous.pitch() - current.pitch()) < 1.0f &&
         std::fabs(previous.view_pitch() - current.view_pitch()) < 1.0f && std::fabs(a.x() - b.x()) < 10.0f &&
         std::fabs(a.y() - b.y()) < 10.0f && std::fabs(a.z() - b.z()) < 10.0f;
}

}  // namespace

void update_camera_from_controller(guest::Rdram rdram, CameraRecord, CameraPlacement previous, addr_t previous_settings,
                                   CameraPlacement current, addr_t current_settings, float previous_x, float previous_y,
                                   float previous_z, float current_x, float current_y, float current_z, int32_t reset,
                                   addr_t blend_weight, int32_t changed) {
  place_previous(rdram, previous, previous_settings, previous_x, previous_y, previous_z);

  const int32_t settings = guest::load<int32_t>(rdram, current_settings);
  const CameraZoneSettings s(rdram, static_cast<addr_t>(settings));
  if (settings == 0) {
    set_target(current, current_x, current_y, current_z);
  } else {
    place_current(rdram, current, previous, previous_settings, s, current_x, current_y, current_z, reset != 0,
                  changed != 0);
  }

  if (changed != 0) {
    if (settings != 0 && is_quick_switch(rdram, s, guest::load<int32_t>(rdram, previous_settings),
                                         guest::load<float>(rdram, blend_weight)))
      guest::store<float>(rdram, blend_weight, 1.0f);
    if (settings != 0 && is_close_enough(previous, current, s))
      guest::store<float>(rdram, blend_weight, 1.0f);
  }

  if (guest::load<int32_t>(rdram, previous_settings) == kSettingsUntracked) {
    const Vec3f offset = zone_untracked_offset(rdram), from = previous.target(), to = current.target();
    if (changed != 0)
      offset.set(from.x() - to.x(), from.y() - to.y(), from.z() - to.z());
    from.set(to.x() + offset.x(), to.y() + offset.y(), to.z() + offset.z());
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x800304FC, update_camera_from_controller)

namespace camera_geometry {

int32_t zone_below(guest::Rdram rdram, float x, float y, float z) {
  guest::Frame frame(rdram);
  const addr_t out = frame.bytes(28);  // hit x, y, z, distance, normal x, y, z
  guest::store<float>(rdram, out + 12, 32767.0f);
  return call::raycast_zones(rdram, x, y, z, 0.0f, -1.0f, 0.0f, out, out + 4, out + 8, out + 12, out + 16, out + 20,
                             out + 24);
}

}  // namespace camera_geometry

guest::addr_t get_camera_zone_settings(guest::Rdram rdram, float x, float y, float z) {
  const int32_t zone = camera_geometry::zone_below(rdram, x, y, z);
  if (zone < 0)
    return 0;
  return zone_set(rdram).entry(zone).box();
}
GUEST_FUNCTION(guest::kMainSection, 0x80030458, get_camera_zone_settings)

void camera_controller_noop(guest::Rdram, CameraRecord) {}
GUEST_FUNCTION(guest::kMainSection, 0x80030450, camera_controller_noop)

}  // namespace game
