// The horizontal screen offset: a camera with the screen-offset flag shifts its
// picture toward the side the stick points to, never carrying the view past the edge
// of the camera zone the focus point stands in.

#include <cmath>
#include <optional>

#include "boot_core/camera.h"
#include "boot_core/trigonometry.h"
#include "boot_core/utilities.h"
#include "calls/boot_core.h"
#include "calls/system_library.h"
#include "camera_geometry.h"
#include "game_data/collision.h"
#include "game_data/partner_action.h"
#include "game_data/player_record.h"
#include "guest/frame.h"
#include "recomp/main_section.h"
#include "system_library/matrix.h"
#include "system_library/projection.h"

namespace game {

using guest::addr_t;

namespace {

constexpr float kPi = 3.141592f;  // as the guest writes it
constexpr float kLeadStep = 50.0f, kLeadLimit = 300.0f;
constexpr float kMaxStep = 3.0f;
constexpr float kNoCrossing = 1000000.0f;  // a squared distance

// Settings types whose zones are the edges the offset must not cross.
bool is_rail(CameraZoneSettings s) { return s.type() == 2 || s.type() == 5; }

// The stick's side: the player's, or the partner's while the player rides it.
int32_t stick_side_value(guest::Rdram rdram) {
  const PlayerRecord player = player_record_ptr(rdram);
  if ((player.flags2() & PlayerRecord::kRidingPartner) != 0)
    return partner_action(rdram).stick_x();
  return player.stick_x();
}

// The side of the picture the focus point crossed the zone edge on, from the last
// frame's movement relative to the camera yaw.
int32_t motion_side(guest::Rdram rdram, CameraRecord c) {
  const Vec3f f = c.focus();
  const float dx = f.x() - c.edge_check_x(), dz = f.z() - c.edge_check_z();
  const float q = -call::sine_degrees(rdram, c.yaw()) * dz - call::cosine_degrees(rdram, c.yaw()) * dx;
  if (q > 0.0f)
    return -1;
  if (q < 0.0f)
    return 1;
  return 0;
}

// The side of the picture the focus point is on now, from the camera's own projection
// rebuilt as the update builds it.
int32_t projected_side(guest::Rdram rdram, CameraRecord c) {
  call::mtx_f_perspective(rdram, c.projection(), c.perspective_norm().address(), c.fov_y(),
                          static_cast<float>(c.screen_width()) / static_cast<float>(c.screen_height()),
                          static_cast<float>(c.near_clip()), static_cast<float>(c.far_clip()), 1.0f);
  call::mtx_f_multiply(rdram, c.view(), c.projection(), c.projection());
  guest::Frame frame(rdram);
  const addr_t out = frame.bytes(16);
  const Vec3f f = c.focus();
  call::transform_point_homogeneous(rdram, c.projection(), f.x(), f.y(), f.z(), 1.0f, out, out + 4, out + 8, out + 12);
  float w = guest::load<float>(rdram, out + 12);
  if (w == 0.0f)
    w = 1.0f;
  const float x = guest::load<float>(rdram, out) * (1.0f / w);
  if (x > 0.0f)
    return 1;
  if (x < 0.0f)
    return -1;
  return 0;
}

// At a zone edge: the offset drops to 0 when it points to the side the focus point is on.
void limit_at_edge(guest::Rdram rdram, CameraRecord c, addr_t here, int32_t span_side) {
  if (c.screen_offset_first_run() != 0) {
    c.edge_side() = projected_side(rdram, c);
    c.screen_offset_first_run() = 0;
  } else {
    const CameraZoneSettings last(rdram, c.edge_check_settings());
    if (last.is_null())
      c.edge_side() = motion_side(rdram, c);
    else if (!is_rail(last) && call::camera_segment_span_side(rdram, last, c.edge_check_x(), c.edge_check_z()) == 0)
      c.edge_side() = span_side != 0 ? span_side : motion_side(rdram, c);
  }
  const float o = c.screen_offset();
  if ((o > 0.0f && c.edge_side() > 0) || (o < 0.0f && c.edge_side() < 0)) {
    c.screen_offset_speed() = 0.0f;
    c.screen_offset() = 0.0f;
  }
  const Vec3f f = c.focus();
  c.edge_check_x() = f.x();
  c.edge_check_z() = f.z();
  c.edge_check_settings() = here;
}

// The nearest crossing (squared distance from the focus point) of the stretch from the
// focus point to the offset point with the zone's edges: the lines square to a
// segment zone at its ends, or every triangle edge of the zone entry.
float nearest_crossing(guest::Rdram rdram, CameraZoneSettings here, ColliderEntry entry, float fx, float fz, float px,
                       float pz) {
  guest::Frame frame(rdram);
  const addr_t out = frame.bytes(12);
  float best = kNoCrossing;
  const auto consider = [&](int32_t found) {
    if (found != 0 && guest::load<float>(rdram, out + 8) < best)
      best = guest::load<float>(rdram, out + 8);
  };
  if (!here.is_null() && here.type() == 6) {
    const Vec3f a = here.point_a(), b = here.point_b();
    const float nx = -(b.z() - a.z()), nz = b.x() - a.x();
    for (const Vec3f end : {a, b}) {
      consider(call::line_crosses_segment(rdram, end.x(), end.z(), end.x() + nx, end.z() + nz, fx, fz, px, pz, out,
                                          out + 4, out + 8));
    }
    return best;
  }
  for (int32_t k = 0; k < entry.triangle_count(); ++k) {
    const ColliderTriangle tri = entry.triangle(k);
    const Vec3f corners[3] = {tri.p1(), tri.p2(), tri.p3()};
    for (int32_t e = 0; e < 3; ++e) {
      const Vec3f from = corners[e], to = corners[(e + 1) % 3];
      consider(call::segments_cross(rdram, from.x(), from.z(), to.x(), to.z(), fx, fz, px, pz, out, out + 4, out + 8));
    }
  }
  return best;
}

struct Crossing {
  float x, z;
};

// Where the line P1 P2 meets the line P3 P4, when P3 and P4 lie on different sides of
// (or one on) the first line.
std::optional<Crossing> crossing(guest::Rdram rdram, float x1, float z1, float x2, float z2, float x3, float z3,
                                 float x4, float z4) {
  if ((x1 == x2 && z1 == z2) || (x3 == x4 && z3 == z4))
    return std::nullopt;
  const float s3 = call::float_sign(rdram, (x2 - x1) * (z3 - z1) - (z2 - z1) * (x3 - x1));
  const float s4 = call::float_sign(rdram, (x2 - x1) * (z4 - z1) - (z2 - z1) * (x4 - x1));
  if (s3 == s4)
    return std::nullopt;
  if (std::fabs(x4 - x3) < std::fabs(x2 - x1)) {
    const float u = (x1 * (z2 - z1) - z1 * (x2 - x1) + z3 * (x2 - x1) - x3 * (z2 - z1)) /
                    ((z2 - z1) * (x4 - x3) - (z4 - z3) * (x2 - x1));
    const float t = (u * (x4 - x3) + x3 - x1) / (x2 - x1);
    return Crossing{t * (x2 - x1) + x1, t * (z2 - z1) + z1};
  }
  const float t = (x1 * (z4 - z3) - z1 * (x4 - x3) + z3 * (x4 - x3) - x3 * (z4 - z3)) /
                  ((x4 - x3) * (z2 - z1) - (z4 - z3) * (x2 - x1));
  const float u = (t * (x2 - x1) + x1 - x3) / (x4 - x3);
  return Crossing{u * (x4 - x3) + x3, u * (z4 - z3) + z3};
}

void store_crossing(guest::Rdram rdram, Crossing c, float x3, float z3, addr_t cross_x, addr_t cross_z,
                    addr_t distance) {
  guest::store<float>(rdram, cross_x, c.x);
  guest::store<float>(rdram, cross_z, c.z);
  guest::store<float>(rdram, distance, (c.x - x3) * (c.x - x3) + (c.z - z3) * (c.z - z3));
}

}  // namespace

void update_camera_screen_offset(guest::Rdram rdram, CameraRecord c) {
  const Vec3f eye = c.eye(), at = c.look_at();
  const float dx = at.x() - eye.x(), dy = at.y() - eye.y(), dz = at.z() - eye.z();
  const float d = std::sqrt((dx * dx + dy * dy) + dz * dz);
  const float h = ((c.fov_y() * 0.5f) / 180.0f) * kPi;
  const float w = call::sine_radians(rdram, h) * d / call::cosine_radians(rdram, h) *
                  static_cast<float>(c.screen_width()) / static_cast<float>(c.screen_height()) *
                  c.screen_offset_strength();
  call::step_camera_screen_offset_lead(rdram, c, w);
  call::limit_camera_screen_offset(rdram, c);
  call::mtx_f_translate(rdram, c.screen_offset_matrix(), -c.screen_offset(), 0.0f, 0.0f);
}
GUEST_FUNCTION(guest::kMainSection, 0x80033394, update_camera_screen_offset)

// The stick has to keep its sign for six frames before the goal changes side; each
// change of side restarts the speed ramp.
void step_camera_screen_offset_lead(guest::Rdram rdram, CameraRecord c, float width) {
  const CameraZoneSettings current(rdram, static_cast<addr_t>(c.current_settings()));
  const bool centred = (c.flags() & kCameraCentred) != 0 || (!current.is_null() && current.type() == 4);
  float lead = 0.0f;
  if (centred) {
    c.screen_offset_moving() = 1;
    c.screen_offset_speed() = 1.0f;
    c.screen_offset_goal() = 0.0f;
  } else {
    const int32_t v = stick_side_value(rdram);
    lead = v > 0 ? kLeadStep : (v < 0 ? -kLeadStep : 0.0f);
  }
  if (lead < 0.0f) {
    c.screen_offset_lead() = c.screen_offset_lead() > 0.0f ? lead : c.screen_offset_lead() + lead;
    if (c.screen_offset_lead() <= -kLeadLimit) {
      c.screen_offset_moving() = 1;
      if (c.screen_offset_goal() > 0.0f)
        c.screen_offset_speed() = 0.0f;
      c.screen_offset_goal() = -width;
      c.screen_offset_lead() = -kLeadLimit;
    }
  } else if (lead > 0.0f) {
    c.screen_offset_lead() = c.screen_offset_lead() < 0.0f ? lead : c.screen_offset_lead() + lead;
    if (c.screen_offset_lead() >= kLeadLimit) {
      c.screen_offset_moving() = 1;
      if (c.screen_offset_goal() < 0.0f)
        c.screen_offset_speed() = 0.0f;
      c.screen_offset_goal() = width;
      c.screen_offset_lead() = kLeadLimit;
    }
  }
  if (c.screen_offset_moving() != 0) {
    float speed = c.screen_offset_speed() + 0.01f;
    if (speed > 1.0f)
      speed = 1.0f;
    c.screen_offset_speed() = speed;
  }
  if (c.screen_offset_goal() - c.screen_offset() == 0.0f) {
    c.screen_offset_speed() = 0.0f;
    c.screen_offset_moving() = 0;
  }
  const float delta = c.screen_offset_goal() - c.screen_offset();
  float step = delta * c.screen_offset_speed();
  if (delta > 0.0f) {
    if (static_cast<double>(delta) < data::screen_offset_snap_positive(rdram))
      step = delta;
    if (step > kMaxStep)
      step = kMaxStep;
  } else {
    if (static_cast<double>(delta) > data::screen_offset_snap_negative(rdram))
      step = delta;
    if (step < -kMaxStep)
      step = -kMaxStep;
  }
  if (lead != 0.0f || centred)
    c.screen_offset() = c.screen_offset() + step;
  else
    c.screen_offset_speed() = 0.0f;
}
GUEST_FUNCTION(guest::kMainSection, 0x80032970, step_camera_screen_offset_lead)

void limit_camera_screen_offset(guest::Rdram rdram, CameraRecord c) {
  const Vec3f f = c.focus();
  const float r = c.mode_yaw() / 180.0f * kPi;
  const float o = c.screen_offset();
  const addr_t here_address = call::get_camera_zone_settings_and_entry(rdram, f.x(), f.y() + 10.0f, f.z(), 0);
  const CameraZoneSettings here(rdram, here_address);
  if (!here.is_null()) {
    const int32_t span_side = is_rail(here) ? 0 : call::camera_segment_span_side(rdram, here, f.x(), f.z());
    if (is_rail(here) || span_side != 0) {
      limit_at_edge(rdram, c, here_address, span_side);
      return;
    }
  }
  c.edge_side() = 0;
  c.edge_check_settings() = here_address;
  c.edge_check_x() = f.x();
  c.edge_check_z() = f.z();
  const float px = f.x() + o * call::cosine_radians(rdram, r), pz = f.z() + o * call::sine_radians(rdram, r);
  guest::Frame frame(rdram);
  const addr_t entry_word = frame.bytes(4);
  const CameraZoneSettings there(rdram,
                                 call::get_camera_zone_settings_and_entry(rdram, px, f.y() + 10.0f, pz, entry_word));
  if (there.is_null())
    return;
  if (!is_rail(there) && call::camera_segment_span_side(rdram, here, px, pz) == 0)
    return;
  const ColliderEntry entry(rdram, guest::load<uint32_t>(rdram, entry_word));
  const float best = nearest_crossing(rdram, here, entry, f.x(), f.z(), px, pz);
  if (best == kNoCrossing || best == 0.0f)
    c.screen_offset() = 0.0f;
  else
    c.screen_offset() = o > 0.0f ? std::sqrt(best) : -std::sqrt(best);
  c.screen_offset_speed() = 0.0f;
}
GUEST_FUNCTION(guest::kMainSection, 0x80032C64, limit_camera_screen_offset)

guest::addr_t get_camera_zone_settings_and_entry(guest::Rdram rdram, float x, float y, float z, addr_t entry) {
  const int32_t zone = camera_geometry::zone_below(rdram, x, y, z);
  if (zone < 0)
    return 0;
  const ColliderEntry hit = zone_set(rdram).entry(zone);
  if (entry != 0)
    guest::store<uint32_t>(rdram, entry, hit.address());
  return hit.box();
}
GUEST_FUNCTION(guest::kMainSection, 0x80032210, get_camera_zone_settings_and_entry)

// -1 before A, 1 past B, 0 beside the segment, for a segment zone (type 6) only.
int32_t camera_segment_span_side(guest::Rdram, CameraZoneSettings s, float x, float z) {
  if (s.is_null() || s.type() != 6)
    return 0;
  const Vec3f a = s.point_a(), b = s.point_b();
  const float ux = b.x() - a.x(), uz = b.z() - a.z();
  const float d1 = (x - a.x()) * ux + (z - a.z()) * uz;
  const float d2 = (x - b.x()) * ux + (z - b.z()) * uz;
  if (d1 < 0.0f && d2 < 0.0f)
    return -1;
  if (d1 > 0.0f && d2 > 0.0f)
    return 1;
  return 0;
}
GUEST_FUNCTION(guest::kMainSection, 0x800328A4, camera_segment_span_side)

// The crossing of the line P1 P2 with the segment P3 P4, and its squared distance
// from P3.
int32_t line_crosses_segment(guest::Rdram rdram, float x1, float z1, float x2, float z2, float x3, float z3, float x4,
                             float z4, addr_t cross_x, addr_t cross_z, addr_t distance) {
  const std::optional<Crossing> c = crossing(rdram, x1, z1, x2, z2, x3, z3, x4, z4);
  if (!c)
    return 0;
  store_crossing(rdram, *c, x3, z3, cross_x, cross_z, distance);
  return 1;
}
GUEST_FUNCTION(guest::kMainSection, 0x800325E4, line_crosses_segment)

// As line_crosses_segment, with the crossing also on the segment P1 P2.
int32_t segments_cross(guest::Rdram rdram, float x1, float z1, float x2, float z2, float x3, float z3, float x4,
                       float z4, addr_t cross_x, addr_t cross_z, addr_t distance) {
  const std::optional<Crossing> c = crossing(rdram, x1, z1, x2, z2, x3, z3, x4, z4);
  if (!c || (c->x - x1) * (c->x - x2) + (c->z - z1) * (c->z - z2) > 0.0f)
    return 0;
  store_crossing(rdram, *c, x3, z3, cross_x, cross_z, distance);
  return 1;
}
GUEST_FUNCTION(guest::kMainSection, 0x800322DC, segments_cross)

}  // namespace game
