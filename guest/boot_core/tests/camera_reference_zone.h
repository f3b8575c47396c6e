/*
 * Computes where a zone-driven camera stands and looks, and how far its picture is shifted
 * sideways. mode_zone smooths the followed height, looks up the settings under the focus point,
 * has zone_placements work out an outgoing and an incoming placement, and mixes the two by an
 * eased weight into eye and look-at points. ZoneGlobals carries the last mix and a few offsets
 * from one call to the next, so a change of settings starts from what was shown. screen_offset is
 * a separate step that reads the eye and look-at points: stick input first moves the offset, then
 * zone edges cut it back.
 */
#pragma once

// The model of the zone-driven mode (update mode 3) and of the horizontal screen
// offset, on host state; the zone look-up comes from the World.

#include "camera_reference.h"

namespace game::camera_model {

// State that has to outlive a call to mode_zone. The pitch and yaw offsets are added when the eye
// is placed and are not part of blended, so they do not leak into the start of the next blend.
struct ZoneGlobals {
  Placement blended;
  float pitch_offset = 0, yaw_offset = 0;
  // Previous target minus current target, captured on the call where the settings change and
  // reused on later calls while previous_settings is -1.
  V3 untracked_offset;
};

// 0, -1 and -2 are markers, not addresses, and must not reach World::at. With 0 the target is the
// position itself, with -1 it rides along with the current target, and with -2 it stays frozen.
inline bool is_real(int32_t s) { return s != 0 && s != -1 && s != -2; }

// The first pass: the previous placement's target.
inline void zone_previous_target(const World& w, Camera& m, V3 pos) {
  const int32_t s = m.previous_settings;
  if (s == -1 || s == -2)
    return;
  if (s == 0) {
    m.previous.target = pos;
    return;
  }
  // Types without a case below, such as 4, leave the target as it was.
  const Settings& r = w.at(static_cast<uint32_t>(s));
  const float x = pos.x, y = pos.y, z = pos.z;
  switch (r.type) {
    case 0:
      if (r.constraint == 0) {
        m.previous.target = pos;
      } else {
        // Projects the position onto the line through b that is square to a-b; (ex, ez) is one
        // point on it and (dx, dz) its direction. With a = (0, 0), b = (0, 100) and position (30,
        // 40), t is 0.7 and the target (30, 100). a and b must differ on the ground, or the
        // division is by zero.
        const float ex = r.b.x - (r.a.z - r.b.z), ez = r.b.z + (r.a.x - r.b.x);
        const float dx = r.a.z - r.b.z, dz = r.b.x - r.a.x;
        const float t = ((x - ex) * dx + (z - ez) * dz) / (dx * dx + dz * dz);
        m.previous.target = {ex + t * dx, y, ez + t * dz};
      }
      break;
    case 1:
      if (r.constraint == 0) {
        m.previous.target = pos;
      } else {
        const float r2 = (x - r.a.x) * (x - r.a.x) + (z - r.a.z) * (z - r.a.z);
        // Pushes the position out or in to the circle around a that passes through b. With a = (0,
        // 0), b = (0, 50) and position (3, 4), k is 10 and the target (30, 40). At the centre
        // there is no direction to push in, so the old target stays.
        if (r2 != 0.0f) {
          const float big = std::sqrt((r.b.x - r.a.x) * (r.b.x - r.a.x) + (r.b.z - r.a.z) * (r.b.z - r.a.z));
          const float k = big / std::sqrt(r2);
          m.previous.target = {r.a.x + k * (x - r.a.x), y, r.a.z + k * (z - r.a.z)};
        }
      }
      break;
    case 2:
    case 5:
      // These types are not recomputed for the outgoing side. The marker makes zone_placements
      // carry the target along at a fixed offset from the current one.
      m.previous_settings = -1;
      break;
    case 3:
      m.previous.target = pos;
      break;
    case 6: {
      const float bx = r.b.x - r.a.x, bz = r.b.z - r.a.z;
      // Foot of the position on the line a-b, then clamped to the segment's ends. With a = (0, 0),
      // b = (100, 0) and position (130, 20), the foot is (130, 0) and the clamped point (100, 0).
      // Constraint 0 adds the sideways distance back, giving (100, 20); otherwise the target is
      // (100, 0).
      const float t = ((x - r.a.x) * bx + (z - r.a.z) * bz) / (bx * bx + bz * bz);
      const float qx = r.a.x + t * bx, qz = r.a.z + t * bz;
      float cx = qx, cz = qz;
      if ((qx - r.a.x) * bx + (qz - r.a.z) * bz < 0.0f) {
        cx = r.a.x, cz = r.a.z;
      } else if ((qx - r.a.x) * (qx - r.a.x) + (qz - r.a.z) * (qz - r.a.z) > bx * bx + bz * bz) {
        cx = r.b.x, cz = r.b.z;
      }
      m.previous.target = r.constraint == 0 ? V3{cx + (x - qx), y, cz + (z - qz)} : V3{cx, y, cz};
      break;
    }
    default:
      break;
  }
}

// The second pass, for a non-zero current settings record.
inline void zone_current(const World& w, Camera& m, V3 pos, bool reset, bool changed) {
  // current_settings must be non-zero here, as zone_placements ensures. Fields a case does not set
  // keep their values from earlier calls.
  const Settings& r = w.at(static_cast<uint32_t>(m.current_settings));
  Placement& p = m.current;
  const float x = pos.x, y = pos.y, z = pos.z;
  const auto along = [&] {
    p.yaw = w.heading(0, 0, r.b.x - r.a.x, r.b.z - r.a.z);
    p.distance = std::fabs(r.distance);
    p.pitch = r.pitch;
    p.view_pitch = r.view_pitch;
  };
  // The first pass's target rules applied to the current placement.
  const auto first_pass_target = [&] {
    // Works on a copy so that the real previous placement and its marker stay untouched. Seeding
    // it with the current target matters where the first pass leaves the target alone, as at the
    // centre of a type 1 circle.
    Camera scratch = m;
    scratch.previous_settings = m.current_settings;
    scratch.previous.target = p.target;
    zone_previous_target(w, scratch, pos);
    p.target = scratch.previous.target;
  };
  switch (r.type) {
    case 0:
      along();
      first_pass_target();
      break;
    case 1:
      // The sign of the distance picks the direction of view: negative gives the heading from a to
      // the position, otherwise from the position to a. The stored distance is positive either
      // way.
      if (r.distance < 0.0f) {
        p.yaw = w.heading(0, 0, x - r.a.x, z - r.a.z);
        p.distance = -r.distance;
      } else {
        p.yaw = w.heading(0, 0, r.a.x - x, r.a.z - z);
        p.distance = r.distance;
      }
      p.pitch = r.pitch;
      p.view_pitch = r.view_pitch;
      first_pass_target();
      break;
    case 2: {
      // ground points A, M and B
      const float ax = r.a.x, az = r.a.z, mx = r.a.y, mz = r.b.y, bx = r.b.x, bz = r.b.z;
      if (r.constraint == 0) {
        float p1x = ax, p1z = az;
        if (ax == bx && az == bz)
          p1x = mx, p1z = mz;
        // Moves from the position square to the line P1 B until it meets the line M B. With P1 =
        // (0, 0), B = (100, 0), M = (50, -50) and position (20, 30), q is 110 and rr is -100, so
        // the target is (20, -80). The other branch handles an upright M B, whose slope would
        // divide by zero.
        if (bx != mx) {
          const float q = (bx - x) * (bz - mz) / (bx - mx) + (z - bz);
          const float rr = (bz - mz) * (p1z - bz) / (bx - mx) - (bx - p1x);
          p.target = {x + q * (p1z - bz) / rr, y, z + (bx - p1x) * q / rr};
        } else {
          p.target = {x + (x - bx) * (p1z - bz) / (bz - p1z), y, z + (bx - p1x) * (x - bx) / (bz - p1z)};
        }
        // Without a reset the yaw, pitches and distance stay as the camera had them on entering
        // the zone.
        if (reset)
          along();
      } else {
        // The ground target is held between calls: b on a reset, the outgoing target on a change.
        // Just the height follows the position.
        if (reset) {
          along();
          p.target.x = bx, p.target.z = bz;
        } else if (changed) {
          p.target.x = m.previous.target.x, p.target.z = m.previous.target.z;
        }
        p.target.y = y;
      }
      m.previous_settings = -1;
      break;
    }
    case 3:
      p.target = pos;
      break;
    case 4:
      along();
      p.target = r.b;
      // Freezes the outgoing target where it is, because neither the first pass nor the offset
      // step touches a target marked -2.
      m.previous_settings = -2;
      break;
    case 5: {
      const float ax = r.a.x, az = r.a.z, mx = r.a.y, mz = r.b.y, bx = r.b.x, bz = r.b.z;
      const auto angles_from = [&](float tx, float tz) {
        if (r.distance < 0.0f) {
          p.yaw = w.heading(0, 0, tx - ax, tz - az);
          p.distance = -r.distance;
        } else {
          p.yaw = w.heading(0, 0, ax - tx, az - tz);
          p.distance = r.distance;
        }
        p.pitch = r.pitch;
        p.view_pitch = r.view_pitch;
      };
      // With constraint 0 the target slides along the line through M and B, and the view is aimed
      // from the fixed point a through it. Otherwise the target stays at b and the angles are
      // taken on a reset alone.
      if (r.constraint == 0) {
        const float ux = bx - mx, uz = bz - mz;
        const float t = ((x - mx) * ux + (z - mz) * uz) / (ux * ux + uz * uz);
        p.target = {mx + t * ux, y, mz + t * uz};
        angles_from(p.target.x, p.target.z);
      } else {
        if (reset)
          angles_from(bx, bz);
        if (reset || changed)
          p.target.x = bx, p.target.z = bz;
        p.target.y = y;
      }
      m.previous_settings = -1;
      break;
    }
    case 6:
      // Heading square to the segment a-b, unlike along(), which looks from a to b.
      p.yaw = w.heading(0, 0, r.b.z - r.a.z, r.a.x - r.b.x);
      p.distance = std::fabs(r.distance);
      p.pitch = r.pitch;
      p.view_pitch = r.view_pitch;
      first_pass_target();
      break;
    default:
      break;
  }
}

inline void zone_placements(const World& w, Camera& m, ZoneGlobals& g, V3 previous_pos, V3 current_pos, bool reset,
                            bool changed) {
  // The outgoing side goes first because zone_current may overwrite previous_settings with -1 or
  // -2, and may read the outgoing target. The offset step at the end needs both targets finished.
  zone_previous_target(w, m, previous_pos);
  if (m.current_settings == 0)
    m.current.target = current_pos;
  else
    zone_current(w, m, current_pos, reset, changed);
  if (changed && m.current_settings != 0) {
    const Settings& s = w.at(static_cast<uint32_t>(m.current_settings));
    // Skips the blend between two records that differ in constraint but share type, distance and
    // pitches, and for type 1 the centre too.
    if ((s.type == 0 || s.type == 1 || s.type == 6) && m.weight != 1.0f && is_real(m.previous_settings)) {
      const Settings& o = w.at(static_cast<uint32_t>(m.previous_settings));
      if (o.type == s.type && o.distance == s.distance && o.pitch == s.pitch && o.view_pitch == s.view_pitch &&
          o.constraint != s.constraint && (s.type != 1 || (o.a.x == s.a.x && o.a.z == s.a.z)))
        m.weight = 1.0f;
    }
    const Placement &a = m.previous, &b = m.current;
    // Also skips the blend when both placements nearly coincide. For types other than 5, exactly
    // equal yaws rule this out, so such a change still blends.
    if (!(s.type != 5 && a.yaw == b.yaw) && std::fabs(a.yaw - b.yaw) < 3.0f &&
        std::fabs(a.distance - b.distance) < 10.0f && std::fabs(a.pitch - b.pitch) < 1.0f &&
        std::fabs(a.view_pitch - b.view_pitch) < 1.0f && std::fabs(a.target.x - b.target.x) < 10.0f &&
        std::fabs(a.target.y - b.target.y) < 10.0f && std::fabs(a.target.z - b.target.z) < 10.0f)
      m.weight = 1.0f;
  }
  if (m.previous_settings == -1) {
    // On the change the gap between the targets is stored, and later calls add it back. With
    // targets at x 130 and 100 the offset is 30; when the current target moves to 110, the
    // previous one moves to 140.
    if (changed) {
      g.untracked_offset = {m.previous.target.x - m.current.target.x, m.previous.target.y - m.current.target.y,
                            m.previous.target.z - m.current.target.z};
    }
    m.previous.target = {m.current.target.x + g.untracked_offset.x, m.current.target.y + g.untracked_offset.y,
                         m.current.target.z + g.untracked_offset.z};
  }
}

// Tells whether two records would frame the view the same way, so that crossing between them
// starts no blend. No settings (0) is unlike everything, even another 0.
inline bool settings_alike(const World& w, uint32_t n, uint32_t o) {
  if (n == 0 || o == 0)
    return false;
  const Settings &a = w.at(n), &b = w.at(o);
  if (a.type != b.type || a.constraint != b.constraint || a.distance != b.distance || a.pitch != b.pitch ||
      a.view_pitch != b.view_pitch)
    return false;
  if (a.type == 0 || (a.type == 1 && a.constraint == 1))
    return a.a.x == b.a.x && a.a.z == b.a.z && a.b.x == b.b.x && a.b.z == b.b.z;
  // An unconstrained type 1 does not use b, so the centre alone decides.
  if (a.type == 1)
    return a.constraint == 0 && a.a.x == b.a.x && a.a.z == b.a.z;
  // Here the y fields count too, since types 2 and 5 keep M in them.
  return a.a.x == b.a.x && a.a.z == b.a.z && a.a.y == b.a.y && a.b.y == b.b.y && a.b.x == b.b.x && a.b.z == b.b.z;
}

// Angle gap the short way round: 350 and 10 give 340, hence 20. The angles must lie within 360 of
// each other.
inline float short_gap(float a, float b) {
  const float d = std::fabs(a - b);
  return d > 180.0f ? 360.0f - d : d;
}

// `own_address` is the guest address of the camera's own settings (+0x4D8).
inline void mode_zone(const World& w, Camera& m, ZoneGlobals& g, uint32_t own_address) {
  const V3 f = m.focus;
  // reset2 stays set until the placements are done, because the look-up and zone_current both
  // still read it.
  if (m.reset2 != 0) {
    m.previous_settings = m.current_settings = 0;
    m.progress = 0;
    m.goal_height = 0;
    m.followed_height = f.y;
    m.mode_state = {0, 0};
    m.last_focus = {0, 0, 0};
    m.use_previous_fixed = m.use_current_fixed = 0;
    m.ease_start = 0;
    g.pitch_offset = g.yaw_offset = 0;
    m.weight = 1.0f;
    m.follow_progress = 1.0f;
    m.blend_speed = 1.0f;
  }
  // vertical follow
  if ((m.mode_control & 1) != 0) {
    // While bit 0 is set, the goal height is held and the progress restarts on each call.
    m.follow_progress = 0;
  } else if (m.goal_height != f.y) {
    m.goal_height = f.y;
    m.follow_progress = 0;
  }
  // Matters while bit 0 holds the goal, since the branch above otherwise made it equal to the
  // focus height. A focus that has dropped below the goal, with the followed height not yet under
  // it, is taken up at once.
  if (m.goal_height > f.y && m.followed_height >= f.y) {
    m.goal_height = f.y;
    m.follow_progress = 1.0f;
  }
  // Covers one part in m.follow_rate of the remaining gap, so the progress rises quickly at first
  // and then ever more slowly. m.follow_rate must not be zero.
  m.follow_progress = static_cast<float>((w.k.follow_rate - m.follow_progress) / m.follow_rate + m.follow_progress);
  if (m.follow_progress > 1.0f)
    m.follow_progress = 1.0f;
  if ((m.mode_control & 4) != 0) {
    m.follow_progress = static_cast<float>(m.follow_progress + w.k.fast_follow);
    if (m.follow_progress >= 1.0f)
      m.follow_progress = 1.0f;
  }
  if ((m.mode_control & 2) == 0)
    m.followed_height = (m.goal_height - m.followed_height) * m.follow_progress + m.followed_height;

  // look-up and change
  bool changed = false;
  // The look-up is skipped while the focus point stands still, unless a reset or a forced change
  // asks for it.
  if (!(m.force_change == 0 && m.last_focus == f && m.reset2 == 0)) {
    const uint32_t n = m.use_own != 0 ? own_address : w.zone_below(f.x, f.y + 10.0f, f.z);
    const uint32_t o = static_cast<uint32_t>(m.current_settings);
    if (m.force_change != 0 || (n != o && !settings_alike(w, n, o))) {
      // Must be read before the weight is cleared. A weight below 1 means a blend was interrupted,
      // and no single record describes that mixture, so the marker -1 is used.
      m.previous_settings = m.weight == 1.0f ? m.current_settings : -1;
      m.previous = g.blended;
      m.current_settings = static_cast<int32_t>(n);
      m.weight = 0;
      m.progress = 0;
      m.force_change = 0;
      m.blend_speed = m.next_blend_speed;
      // The fixed positions move down one place together with the settings: current to previous,
      // then next to current. Reversing the order would lose the outgoing position.
      m.use_previous_fixed = m.use_current_fixed;
      m.use_current_fixed = m.use_own;
      m.previous_fixed = m.current_fixed;
      m.current_fixed = m.next_fixed;
      changed = true;
    }
  }
  const V3 previous_pos = m.use_previous_fixed != 0 ? m.previous_fixed : V3{f.x, m.followed_height, f.z};
  V3 current_pos = {f.x, m.followed_height, f.z};
  if (m.use_current_fixed != 0) {
    current_pos = m.current_fixed;
    // Ties the followed height to the fixed point, so that following resumes from there.
    // previous_pos was taken above with the height before this.
    m.followed_height = m.current_fixed.y;
  }
  zone_placements(w, m, g, previous_pos, current_pos, m.reset2 != 0, changed);
  // After a reset there is nothing to blend from, so both sides are made equal.
  if (m.reset2 != 0) {
    m.previous = m.current;
    m.reset2 = 0;
    m.weight = 1.0f;
  }

  // blend timing
  if (m.previous.yaw - m.current.yaw > 180.0f)
    m.previous.yaw -= 360.0f;
  // With the test above, this brings the yaws within half a turn so the linear mix goes the short
  // way: 350 toward 10 becomes -10 toward 10.
  if (m.previous.yaw - m.current.yaw < -180.0f)
    m.previous.yaw += 360.0f;
  float most = short_gap(m.previous.yaw, m.current.yaw);
  most = std::max(most, short_gap(m.previous.pitch, m.current.pitch));
  most = std::max(most, short_gap(m.previous.view_pitch, m.current.view_pitch));
  most = std::max(most, std::fabs(m.previous.distance - m.current.distance));
  if (!(m.previous.target == m.current.target)) {
    const V3 a = m.previous.target, b = m.current.target;
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    most = std::max(most, static_cast<float>(std::sqrt(dx * dx + dy * dy + dz * dz) * w.k.target_blend));
  }
  // The largest change sets the pace. At blend_speed 1 a gap of 40 advances the progress by 1/40
  // per call, and the limits keep a full blend between 20 and 90 calls.
  most = std::min(std::max(most, 20.0f), 90.0f);
  m.progress = m.progress + (1.0f / most) * m.blend_speed;
  if (m.progress > 1.0f)
    m.progress = 1.0f;

  // ease
  if (m.weight < 1.0f) {
    // With ease_start 0, c1 and q are 1 and the weight is (1 - cos(progress * ease_angle)) * ease.
    // A larger ease_start enters the cosine curve further along; q rescales it so that progress 0
    // still gives gg = 1 and weight 0.
    const double e = m.ease_start;
    const float a = static_cast<float>(e * w.k.ease_angle);
    const float c1 = w.cos_r(a);
    const float b = static_cast<float>(m.progress * w.k.ease_angle * (1.0 - e) + a);
    const float c2 = w.cos_r(b);
    const float q = 2.0f / (c1 + 1.0f);
    const float gg = static_cast<float>((0.5 * (1.0 - c1) + c2) * q);
    m.weight = static_cast<float>((2.0f - (gg + 1.0f)) * w.k.ease);
  }
  // The weight has to end at exactly 1, because the change step compares for equality to see
  // whether a blend has finished.
  if (m.weight >= 1.0f) {
    m.weight = 1.0f;
    m.progress = 0;
  }

  // blend and place
  m.last_focus = f;
  const auto pw = m.previous.words(), cw = m.current.words();
  std::array<float, 7> bw;
  for (size_t k = 0; k < 7; ++k)
    bw[k] = (1.0f - m.weight) * pw[k] + m.weight * cw[k];
  g.blended = Placement::from(bw);
  g.blended.distance = static_cast<float>((g.blended.distance * static_cast<float>(m.settings[7])) * w.k.percent);

  const Placement& b = g.blended;
  const float yaw = b.yaw + g.yaw_offset, pitch = g.pitch_offset + b.pitch, d = b.distance;
  // Bit 1 freezes the heights of eye and look-at point, while their ground positions still move.
  const bool heights = (m.mode_control & 2) == 0;
  if (heights)
    m.eye.y = w.sin_d(pitch) * d + b.target.y;
  // At yaw 0 the eye stands on the +z side: target at the origin, pitch 30 and distance 100 put it
  // at height 50 and z 86.6.
  m.eye.x = b.target.x - w.sin_d(yaw) * d * w.cos_d(pitch);
  m.eye.z = b.target.z + w.cos_d(yaw) * d * w.cos_d(pitch);
  const float v = -b.view_pitch;
  const float h = (m.eye.x == b.target.x && m.eye.z == b.target.z)
                      ? 0.0f
                      : w.ground_distance(m.eye.x, m.eye.z, b.target.x, b.target.z);
  const float dy = b.target.y - m.eye.y;
  if (heights)
    m.at.y = w.sin_d(v) * h + dy * w.cos_d(v) + m.eye.y;
  // Turns the line from eye to target by the view pitch about the eye; this is its ground part and
  // at.y above its height part. With view pitch 0 the look-at point keeps the target's height and
  // ground distance.
  const float fwd = w.cos_d(v) * h - w.sin_d(v) * dy;
  m.at.x = m.eye.x + fwd * w.sin_d(yaw);
  m.at.z = m.eye.z - fwd * w.cos_d(yaw);
  m.yaw = m.mode_yaw = yaw;
  m.distance = d;
  m.negated_yaw = -b.yaw;
  m.follow = m.at;
  m.height_offset = 0;
  m.pitch = -b.pitch - b.view_pitch;
}

// ---- the horizontal screen offset ----

inline int span_side(const World& w, uint32_t address, float x, float z) {
  if (address == 0 || w.at(address).type != 6)
    return 0;
  const Settings& s = w.at(address);
  // Both products are negative before a and positive beyond b. With a = (0, 0), b = (100, 0) and x
  // = 110 they are 11000 and 1000, giving 1. Exactly at an end one is zero, which counts as beside
  // the segment.
  const float d1 = (x - s.a.x) * (s.b.x - s.a.x) + (z - s.a.z) * (s.b.z - s.a.z);
  const float d2 = (x - s.b.x) * (s.b.x - s.a.x) + (z - s.b.z) * (s.b.z - s.a.z);
  if (d1 < 0 && d2 < 0)
    return -1;
  if (d1 > 0 && d2 > 0)
    return 1;
  return 0;
}

inline float sign_of(float v) { return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f); }

// The crossing point of the lines P1 P2 and P3 P4 (the same for both tests).
inline std::optional<std::array<float, 2>> line_meet(float x1, float z1, float x2, float z2, float x3, float z3,
                                                     float x4, float z4) {
  if ((x1 == x2 && z1 == z2) || (x3 == x4 && z3 == z4))
    return std::nullopt;
  // P3 and P4 must lie on different sides of the line P1 P2, so P3 P4 acts as a segment. One of
  // them on the line still counts as a crossing; both on it does not.
  if (sign_of((x2 - x1) * (z3 - z1) - (z2 - z1) * (x3 - x1)) == sign_of((x2 - x1) * (z4 - z1) - (z2 - z1) * (x4 - x1)))
    return std::nullopt;
  // Solves for the line with the larger x extent so that the final division is not by zero. If
  // both extents were zero, the side test above has already returned.
  if (std::fabs(x4 - x3) < std::fabs(x2 - x1)) {
    const float u = (x1 * (z2 - z1) - z1 * (x2 - x1) + z3 * (x2 - x1) - x3 * (z2 - z1)) /
                    ((z2 - z1) * (x4 - x3) - (z4 - z3) * (x2 - x1));
    const float t = (u * (x4 - x3) + x3 - x1) / (x2 - x1);
    return std::array<float, 2>{t * (x2 - x1) + x1, t * (z2 - z1) + z1};
  }
  const float t = (x1 * (z4 - z3) - z1 * (x4 - x3) + z3 * (x4 - x3) - x3 * (z4 - z3)) /
                  ((x4 - x3) * (z2 - z1) - (z4 - z3) * (x2 - x1));
  const float u = (t * (x2 - x1) + x1 - x3) / (x4 - x3);
  return std::array<float, 2>{u * (x4 - x3) + x3, u * (z4 - z3) + z3};
}

// The squared distance of the crossing from P3, or nothing; `on_first` also asks
// for the crossing to lie on P1 P2.
inline std::optional<float> crossing_distance(float x1, float z1, float x2, float z2, float x3, float z3, float x4,
                                              float z4, bool on_first) {
  const auto c = line_meet(x1, z1, x2, z2, x3, z3, x4, z4);
  if (!c)
    return std::nullopt;
  const float x = (*c)[0], z = (*c)[1];
  // The product is positive when the crossing lies outside P1 P2: for ends at x 0 and 10 and a
  // crossing at 20 it is 200. Zero, at an end, is accepted.
  if (on_first && (x - x1) * (x - x2) + (z - z1) * (z - z2) > 0.0f)
    return std::nullopt;
  return (x - x3) * (x - x3) + (z - z3) * (z - z3);
}

// Turns the stick into an offset goal and moves the offset toward it. Only the stick's sign
// counts: each call adds 50 to a lead, and the goal is set at 300, so on the sixth call from zero.
// A neutral stick leaves the lead as it is.
inline void screen_offset_lead(const World& w, Camera& m, float width) {
  const bool centred = (m.flags & 0x1000) != 0 || (m.current_settings != 0 && w.at(m.current_settings).type == 4);
  float lead = 0;
  if (centred) {
    m.offset_moving = 1;
    m.offset_speed = 1.0f;
    m.offset_goal = 0;
  } else {
    const int32_t v = (w.player_flags2 & 0x400000u) != 0 ? w.partner_stick_x : w.player_stick_x;
    lead = v > 0 ? 50.0f : (v < 0 ? -50.0f : 0.0f);
  }
  if (lead < 0) {
    // A lead from the other side is dropped, not worked off: from 300 the next value is -50. A
    // stick that flips on each call therefore does not reach the limit.
    m.offset_lead = m.offset_lead > 0 ? lead : m.offset_lead + lead;
    if (m.offset_lead <= -300.0f) {
      m.offset_moving = 1;
      // Restarts the speed ramp when the goal changes sides. The goal is rewritten on each call at
      // the limit, so it follows a changing width.
      if (m.offset_goal > 0)
        m.offset_speed = 0;
      m.offset_goal = -width;
      m.offset_lead = -300.0f;
    }
  }
  if (lead > 0) {
    m.offset_lead = m.offset_lead < 0 ? lead : m.offset_lead + lead;
    if (m.offset_lead >= 300.0f) {
      m.offset_moving = 1;
      if (m.offset_goal < 0)
        m.offset_speed = 0;
      m.offset_goal = width;
      m.offset_lead = 300.0f;
    }
  }
  if (m.offset_moving != 0)
    m.offset_speed = std::min(m.offset_speed + 0.01f, 1.0f);
  if (m.offset_goal - m.offset == 0.0f) {
    m.offset_speed = 0;
    m.offset_moving = 0;
  }
  const float delta = m.offset_goal - m.offset;
  float step = delta * m.offset_speed;
  if (delta > 0) {
    // The snap covers a short remainder in one step, since a share of the gap would shrink without
    // arriving. The cap of 3 per call still applies afterwards.
    if (delta < w.k.snap_positive)
      step = delta;
    step = std::min(step, 3.0f);
  } else {
    if (delta > w.k.snap_negative)
      step = delta;
    step = std::max(step, -3.0f);
  }
  // With no stick and no centring the offset stays put, and the speed ramp has to start again from
  // zero.
  if (lead != 0 || centred)
    m.offset += step;
  else
    m.offset_speed = 0;
}

// The limit; `projection` and `view` are the camera's matrices as the update left
// them before the call (the first edge check rebuilds the projection from them).
inline void screen_offset_limit(const World& w, Camera& m, Matrix& projection, const Matrix& view) {
  const V3 f = m.focus;
  const float r = m.mode_yaw / 180.0f * 3.141592f;
  const float o = m.offset;
  const uint32_t s0 = w.zone_below(f.x, f.y + 10.0f, f.z);
  const bool rail0 = s0 != 0 && (w.at(s0).type == 2 || w.at(s0).type == 5);
  const int s = s0 != 0 && !rail0 ? span_side(w, s0, f.x, f.z) : 0;
  if (s0 != 0 && (rail0 || s != 0)) {
    // Side the focus point has moved toward since the last call, relative to the camera's yaw: at
    // yaw 0 a move toward +x gives 1. It needs the old edge_x and edge_z, so they are updated
    // after it.
    const auto motion = [&] {
      const float dx = f.x - m.edge_x, dz = f.z - m.edge_z;
      const float q = -w.sin_d(m.yaw) * dz - w.cos_d(m.yaw) * dx;
      return q > 0 ? -1 : (q < 0 ? 1 : 0);
    };
    // The first call has no earlier position to compare with, so the side comes from where the
    // focus point projects on the screen.
    if (m.first_run != 0) {
      uint16_t norm = 0;
      projection = multiply(view, perspective(w, m.fov, static_cast<float>(m.width) / static_cast<float>(m.height),
                                              m.near_clip, m.far_clip, &norm));
      const auto p = transform(projection, f);
      const float wv = p[3] == 0.0f ? 1.0f : p[3];
      const float x = p[0] * (1.0f / wv);
      m.edge_side = x > 0 ? 1 : (x < 0 ? -1 : 0);
      m.first_run = 0;
    } else if (m.edge_settings == 0) {
      m.edge_side = motion();
    } else {
      // The side is chosen on entry, when the last position was in neither a rail zone nor past a
      // segment's end; afterwards it is kept.
      const Settings& last = w.at(m.edge_settings);
      if (last.type != 2 && last.type != 5 && span_side(w, m.edge_settings, m.edge_x, m.edge_z) == 0)
        m.edge_side = s != 0 ? s : motion();
    }
    // Removes just an offset pointing to the side of the edge; one pointing the other way may
    // stay.
    if ((o > 0 && m.edge_side > 0) || (o < 0 && m.edge_side < 0)) {
      m.offset_speed = 0;
      m.offset = 0;
    }
    m.edge_x = f.x;
    m.edge_z = f.z;
    m.edge_settings = s0;
    return;
  }
  m.edge_side = 0;
  m.edge_settings = s0;
  m.edge_x = f.x;
  m.edge_z = f.z;
  // The point the offset would move the view to: along +x at yaw 0 and along +z at yaw 90.
  const float px = f.x + o * w.cos_r(r), pz = f.z + o * w.sin_r(r);
  const uint32_t s1 = w.zone_below(px, f.y + 10.0f, pz);
  if (s1 == 0)
    return;
  if (w.at(s1).type != 2 && w.at(s1).type != 5 && span_side(w, s0, px, pz) == 0)
    return;
  // Holds a squared distance, so crossings 1000 or more away are not taken and count as none
  // found.
  float best = 1000000.0f;
  const auto take = [&](std::optional<float> d) {
    if (d && *d < best)
      best = *d;
  };
  // For a segment zone the limits are the unbounded lines square to the segment at a and b.
  // Otherwise the edges of the triangles under the offset point are tested, and a crossing must
  // lie on the edge itself.
  if (s0 != 0 && w.at(s0).type == 6) {
    const Settings& z = w.at(s0);
    const float nx = -(z.b.z - z.a.z), nz = z.b.x - z.a.x;
    take(crossing_distance(z.a.x, z.a.z, z.a.x + nx, z.a.z + nz, f.x, f.z, px, pz, false));
    take(crossing_distance(z.b.x, z.b.z, z.b.x + nx, z.b.z + nz, f.x, f.z, px, pz, false));
  } else {
    for (const auto& tri : w.zone_triangles_below(px, f.y + 10.0f, pz)) {
      for (int e = 0; e < 3; ++e) {
        const V3 a = tri[static_cast<size_t>(e)], b = tri[static_cast<size_t>((e + 1) % 3)];
        take(crossing_distance(a.x, a.z, b.x, b.z, f.x, f.z, px, pz, true));
      }
    }
  }
  // Cuts the offset to the nearest crossing and gives it back its sign. With the focus at x 5 and
  // an edge at x 30, best is 625 and the offset 25.
  m.offset = (best == 1000000.0f || best == 0.0f) ? 0.0f : (o > 0 ? std::sqrt(best) : -std::sqrt(best));
  m.offset_speed = 0;
}

// The whole screen-offset step; returns the +0x154 translation.
inline Matrix screen_offset(const World& w, Camera& m, Matrix& projection, const Matrix& view) {
  const float dx = m.eye.x - m.at.x, dy = m.eye.y - m.at.y, dz = m.eye.z - m.at.z;
  const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
  const float h = ((m.fov * 0.5f) / 180.0f) * 3.141592f;
  // Half the visible width at the look-at distance, scaled by offset_strength. A field of view of
  // 90, distance 100, a 320 by 240 view and strength 0.5 give about 66.7.
  const float width = ((((w.sin_r(h) * d) / w.cos_r(h)) * static_cast<float>(m.width)) / static_cast<float>(m.height)) *
                      m.offset_strength;
  screen_offset_lead(w, m, width);
  screen_offset_limit(w, m, projection, view);
  return translation(-m.offset);
}

}  // namespace game::camera_model
