/*
 * Works out, from plain host values, the results the guest camera code is compared with. A mode
 * function reads a World, updates the Camera in place and ends with orient, which derives the
 * angles from the eye and look-at point. Several modes ease from the values the last frame left in
 * the Camera, so frames must run in order, and a pending reset is cleared by the mode that handles
 * it. The second half builds view, perspective and orthographic matrices for row vectors, which
 * transform and project then apply to points.
 */
#pragma once

// The reference computations of the camera model (see camera_model.h): each update
// mode, the view and projection matrices, the world-to-screen projection, the
// zone-driven mode and the screen offset, on host state.

#include <functional>
#include <optional>

#include "camera_model.h"
#include "guest/testing/matrix_product.h"

namespace game::camera_model {

// What a reference update reads besides the camera itself.
struct World {
  // Must be set before a mode runs: the angle and trigonometry helpers below pass it on.
  Rdram rdram = nullptr;
  Constants k;
  float scale = 1.0f;  // the camera distance scale
  float player_speed = 0, player_yaw = 0;
  uint32_t player_flags = 0, player_flags2 = 0;
  V3 player_pos;
  int32_t player_stick_x = 0;
  int16_t partner_stick_x = 0;
  // The settings address of the zone straight below a point (0 for none), with the
  // triangles of the zone entry found.
  std::function<uint32_t(float x, float y, float z)> zone_below = [](float, float, float) { return 0u; };
  // Has no default, unlike zone_below, so calling it while unset throws std::bad_function_call.
  std::function<std::vector<std::array<V3, 3>>(float x, float y, float z)> zone_triangles_below;
  std::map<uint32_t, Settings> settings;  // the fixture's settings records by address

  float sin_r(float a) const { return sine_radians(rdram, a); }
  float cos_r(float a) const { return cosine_radians(rdram, a); }
  float sin_d(float a) const { return sine_degrees(rdram, a); }
  float cos_d(float a) const { return cosine_degrees(rdram, a); }
  float heading(float x1, float z1, float x2, float z2) const { return angle_to_point(rdram, x1, z1, x2, z2); }
  // Signed turn by the shorter way, counted as `to` minus `from`: from 10 to 350 is -20, not 340.
  float short_diff(float from, float to) const { return signed_angle_difference(rdram, from, to); }
  float ground_distance(float x1, float z1, float x2, float z2) const { return planar_distance(rdram, x1, z1, x2, z2); }
  // Throws std::out_of_range for an address that has no record.
  const Settings& at(uint32_t address) const { return settings.at(address); }
};

// Multiplies before dividing; the other order could round differently and break exact comparisons.
inline float to_radians(float degrees) { return degrees * std::bit_cast<float>(0x40C90FD0u) / 360.0f; }

// The shared eye placement: (0, 0, D) turned by the pitch, then by the yaw.
inline V3 eye_from(const World& w, V3 at, float pitch, float yaw, float d) {
  // A positive pitch lifts the eye above the look-at point. With pitch and yaw 0 the eye sits d
  // further along +z; a yaw of 90 moves it to -x.
  const float p = to_radians(pitch), y = to_radians(yaw);
  const float yp = d * w.sin_r(p), zp = d * w.cos_r(p);
  const float xpp = -zp * w.sin_r(y), zpp = zp * w.cos_r(y);
  return {at.x + xpp, at.y + yp, at.z + zpp};
}

inline void orient(const World& w, Camera& m) {
  m.yaw = w.heading(m.eye.x, m.eye.z, m.at.x, m.at.z);
  const float dx = m.at.x - m.eye.x, dz = m.at.z - m.eye.z, dy = m.at.y - m.eye.y;
  // Computed afresh from the differences instead of negating yaw, since the two inputs can round
  // differently.
  m.negated_yaw = -w.heading(0, 0, dx, dz);
  const float h = std::sqrt(dx * dx + dz * dz);
  // Treats the height difference as x and the ground distance as -z, so a level view gives 0.
  m.pitch = w.heading(0, 0, dy, -h);
}

inline float clamp16(float v) { return v > 16.0f ? 16.0f : (v < -16.0f ? -16.0f : v); }

inline void mode_fixed(const World& w, Camera& m) {
  if (m.reset != 0) {
    m.at = {0, 0, 0};
    // The distance shrinks as the scale grows: 1000 at scale 1, 400 at 2.5. Without a reset the
    // eye and look-at point stay where they were put.
    m.eye = {0, 0, 0.0f - 1000.0f / w.scale};
    m.reset = 0;
  }
  orient(w, m);
}

inline void mode_aim(const World& w, Camera& m) {
  const auto per_scale = [&](int k, int unit) { return static_cast<float>(m.settings[k] * unit) / w.scale; };
  const auto aim = [&] {
    float a = w.heading(m.follow.x, m.follow.z, m.focus.x, m.focus.z);
    // Inside the dead radius the heading is unreliable, so the last valid aim in mode_yaw is
    // reused. The comparison is strict: a focus point exactly on the radius is still aimed at.
    // Setting 1 at scale 2 gives a radius of 50.
    if (w.ground_distance(m.follow.x, m.follow.z, m.focus.x, m.focus.z) < per_scale(1, 100))
      a = m.mode_yaw;
    else
      m.mode_yaw = a;
    return a;
  };
  // A reset puts everything on its target and then falls through, so the easing below finds no gap
  // to close in that frame.
  if (m.reset != 0) {
    m.reset = 0;
    m.pitch_setting = m.settings[0];
    m.distance = per_scale(2, 100);
    m.height_offset = per_scale(3, 20);
    m.eased_yaw = aim();
    m.at = {m.follow.x, m.follow.y + m.height_offset, m.follow.z};
    m.eye = eye_from(w, m.at, m.pitch_setting, m.eased_yaw, m.distance);
  }
  m.height_offset = per_scale(3, 20);
  m.pitch_setting = m.settings[0];
  m.distance = per_scale(2, 100);
  const V3 old = m.at;
  // Half the gap closes per frame in x and z, but only a tenth in height.
  m.at.x = old.x + (m.follow.x - old.x) * 0.5f;
  m.at.y = old.y + ((m.follow.y + m.height_offset) - old.y) / 10.0f;
  m.at.z = old.z + (m.follow.z - old.z) * 0.5f;
  const float a = aim();
  // With eased_yaw 350 and an aim of 10 the difference is -20, so the yaw becomes 352. It is not
  // wrapped and settles near 370, which avoids a jump at the full circle.
  m.eased_yaw = m.eased_yaw - w.short_diff(a, m.eased_yaw) / 10.0f;
  m.eye = eye_from(w, m.at, m.pitch_setting, m.eased_yaw, m.distance);
  orient(w, m);
}

inline void mode_orbit(const World& w, Camera& m) {
  m.yaw_setting = m.mode_yaw = m.settings[1];
  m.pitch_setting = m.settings[0];
  // Lengths are multiplied by the scale here, whereas mode_aim divides by it.
  m.distance = static_cast<float>(m.settings[2]) * w.scale;
  m.height_offset = static_cast<float>(m.settings[3]) * w.scale;
  if (m.reset != 0) {
    m.reset = 0;
    m.mode_state = {0, 0};
    m.at = {m.follow.x, m.follow.y + m.height_offset, m.follow.z};
    m.eye = eye_from(w, m.at, m.pitch_setting, m.yaw_setting, m.distance);
  }
  // The gap is clamped first and halved afterwards, so the look-at point moves at most 8 per axis.
  // After a jump of 100 it steps 8, 16 and so on to 88; the gap is then 12 and the next step 6.
  const V3 d = {clamp16(m.follow.x - m.at.x), clamp16((m.follow.y + m.height_offset) - m.at.y),
                clamp16(m.follow.z - m.at.z)};
  m.at = {m.at.x + d.x * 0.5f, m.at.y + d.y * 0.5f, m.at.z + d.z * 0.5f};
  const V3 wanted = eye_from(w, m.at, m.pitch_setting, m.yaw_setting, m.distance);
  // Here the gap is halved before the clamp, so the eye may move up to 16 per axis. The wanted eye
  // already uses the moved look-at point.
  m.eye.x += clamp16((wanted.x - m.eye.x) * 0.5f);
  m.eye.y += clamp16((wanted.y - m.eye.y) * 0.5f);
  m.eye.z += clamp16((wanted.z - m.eye.z) * 0.5f);
  orient(w, m);
}

inline void mode_bounded(const World& w, Camera& m) {
  const auto bound = [](float v, float limit) {
    // The order of the two tests matters for a negative limit: with -20, a value of 5 first
    // becomes -20 and then 20.
    if (v > limit)
      v = limit;
    if (v < -limit)
      v = -limit;
    return v;
  };
  // Overwrites the follow point's x and z from the focus point; only its y is taken as given.
  m.follow.x = bound(m.focus.x, m.settings[0]);
  m.follow.z = bound(m.focus.z, m.settings[1]);
  m.yaw_setting = 0;
  m.distance = static_cast<float>(m.settings[2]) * w.scale;
  m.height_offset = static_cast<float>(m.settings[3]) * w.scale;
  m.pitch_setting = 0;
  m.mode_yaw = 0;
  // Nothing is placed here, because the look-at point and eye are recomputed in full each frame.
  if (m.reset != 0) {
    m.reset = 0;
    m.mode_state = {0, 0};
  }
  m.at = {m.follow.x, m.follow.y + m.height_offset, m.follow.z};
  m.eye = eye_from(w, m.at, 0.0f, 0.0f, m.distance);
  orient(w, m);
}

inline void side_follow(const World& w, Camera& m, float rate, float cap, bool freeze) {
  // The cap limits the x step only; z uses the bare rate.
  float s = (m.follow.x - m.at.x) * rate;
  s = s < -cap ? -cap : s;
  s = s > cap ? cap : s;
  m.at.x += s;
  m.eye.x = m.at.x;
  const float p = to_radians(m.pitch_setting);
  m.at.z += (m.follow.z - m.at.z) * rate;
  m.eye.z = m.at.z + m.distance * w.cos_r(p);
  if (!freeze) {
    // Height closes a fixed eighth of its gap whatever the rate, and a freeze holds it for both
    // points.
    m.at.y += (m.follow.y - m.at.y) * 0.125f;
    m.eye.y = m.at.y + m.distance * w.sin_r(p);
  }
}

inline void side_lead(const World& w, Camera& m) {
  const auto facing = [&](float heading, int16_t side, float lead) {
    if (!(std::fabs(w.short_diff(w.player_yaw, heading)) < 45.0f))
      return false;
    // A turn starts a countdown of 15, the next 15 calls run it to 0, and the call after that
    // switches the lead. Turning back earlier starts it again.
    if (m.side_facing != side) {
      m.side_countdown = 15;
      m.side_facing = side;
    } else if (m.side_countdown < 1) {
      m.side_lead = lead;
    } else {
      --m.side_countdown;
    }
    return true;
  };
  // Headings 45 degrees or more from both sides change neither the lead nor the countdown.
  if (!facing(90.0f, 0, 35.0f))
    facing(270.0f, 1, -35.0f);
}

inline void mode_side_scroll(const World& w, Camera& m) {
  m.pitch_setting = 18.0f;
  m.distance = 690.0f;
  m.height_offset = 47.0f;
  if (m.reset != 0) {
    m.side_lead = 0;
    m.yaw_setting = 0;
    m.mode_yaw = 0;
    m.reset = 0;
    m.side_countdown = 0;
    m.at = {m.focus.x, m.focus.y + 47.0f, m.focus.z};
    // Rate and cap 0 keep x and z in place; the call is needed to set the eye.
    side_follow(w, m, 0.0f, 0.0f, false);
  } else {
    const float v = w.player_speed;
    // Uses the lead from before side_lead runs, so a changed lead first shows in the next frame.
    m.follow = {m.focus.x + m.side_lead, m.focus.y + 47.0f, m.focus.z};
    side_lead(w, m);
    // Speed raises both limits: standing still gives rate 0.05 and cap 1, speed 4 gives 0.25 and
    // 7.
    side_follow(w, m, 0.05f + v * 0.05f, 1.0f + v * 1.5f, (m.mode_control & 1) != 0);
  }
  orient(w, m);
}

// Mode 6; writes the look-at point that goes to the battle record into `battle`.
// Both zoom orbits' reset: settings 0..4 to not held, 100, 100, level, yaw 0.
inline bool zoom_reset(Camera& m) {
  // Either request triggers the reset and both are cleared. The result tells mode_zoom_orbit to
  // clear setting 5 and the focus point too.
  if (m.reset == 0 && m.reset2 == 0)
    return false;
  m.reset = m.reset2 = 0;
  for (size_t k = 0; k < 5; ++k)
    m.settings[k] = k == 1 || k == 2 ? 100 : 0;
  m.at = m.follow;
  return true;
}

inline void mode_zoom_orbit(const World& w, Camera& m, V3& battle) {
  if (zoom_reset(m)) {
    m.settings[5] = 0;
    m.focus = {0, 0, 0};
  }
  if (m.settings[0] == 0) {
    // Both divisions are integer ones: a setting of 200 gives 50, then 12 rather than 12.5.
    // Setting 2 must not be 0.
    m.fov = static_cast<float>(10000 / m.settings[2] / 4);
    m.at.x = m.focus.x + m.follow.x;
    m.at.z = m.focus.z + m.follow.z;
    const float sum = m.follow.y + m.focus.y;
    // Setting 5 counts in 1/256 units, so 128 adds 0.5. The sum is rounded to float before the
    // offset is added in double.
    m.at.y = static_cast<float>(static_cast<double>(sum) + static_cast<double>(m.settings[5]) / 256.0);
    m.mode_yaw = m.settings[4];
    m.pitch_setting = m.settings[3];
    m.distance = m.settings[1];
    m.eye = eye_from(w, m.at, m.pitch_setting, m.mode_yaw, m.distance);
  }
  // Runs while held as well, so an eye placed from elsewhere still gets matching angles.
  orient(w, m);
  battle = m.at;
}

inline void mode_player_zoom_orbit(const World& w, Camera& m) {
  zoom_reset(m);
  // Either flag bit keeps the previous follow height, so a jump or fall does not move the camera
  // vertically.
  if ((w.player_flags & 6u) == 0)
    m.follow.y = w.player_pos.y + 60.0f;
  m.follow.x = w.player_pos.x;
  m.follow.z = w.player_pos.z + 400.0f;
  if (m.settings[0] == 0) {
    m.fov = static_cast<float>(10000 / m.settings[2] / 4);
    m.at = m.follow;
    m.mode_yaw = m.settings[4];
    m.pitch_setting = m.settings[3];
    m.distance = m.settings[1];
    m.eye = eye_from(w, m.at, m.pitch_setting, m.mode_yaw, m.distance);
  }
  orient(w, m);
}

// ---- matrices and projection ----

inline Matrix identity() {
  Matrix m{};
  m[0] = m[5] = m[10] = m[15] = 1.0f;
  return m;
}

using guest::testing::multiply;

// The vector must not have zero length; there is no guard before the division.
inline float normaliser(double k, float x, float y, float z) {
  return static_cast<float>(k / static_cast<double>(std::sqrt(x * x + y * y + z * z)));
}

inline int8_t axis_byte(float v) {
  const float p = v * 128.0f;
  // 1.0 scales to 128, which does not fit, so it becomes 127; -1.0 fits as -128.
  return p < 127.0f ? static_cast<int8_t>(static_cast<int32_t>(p)) : static_cast<int8_t>(127);
}

struct View {
  Matrix m;
  std::array<int8_t, 3> right, up;
};

inline View look_at(const World& w, V3 eye, V3 at) {
  float lx = at.x - eye.x, ly = at.y - eye.y, lz = at.z - eye.z;
  const float k = normaliser(w.k.look_k1, lx, ly, lz);
  lx *= k, ly *= k, lz *= k;
  // Cross product with the fixed up vector (0, 1, 0) written out. A look-at point directly above
  // or below the eye leaves it with zero length.
  float rx = 1.0f * lz - 0.0f * ly, ry = 0.0f * lx - 0.0f * lz, rz = 0.0f * ly - 1.0f * lx;
  const float kr = normaliser(w.k.look_k2, rx, ry, rz);
  rx *= kr, ry *= kr, rz *= kr;
  float ux = ly * rz - lz * ry, uy = lz * rx - lx * rz, uz = lx * ry - ly * rx;
  const float ku = normaliser(w.k.look_k2, ux, uy, uz);
  ux *= ku, uy *= ku, uz *= ku;
  View v;
  v.m = identity();
  v.m[0] = rx, v.m[4] = ry, v.m[8] = rz;
  v.m[1] = ux, v.m[5] = uy, v.m[9] = uz;
  v.m[2] = lx, v.m[6] = ly, v.m[10] = lz;
  v.m[3] = v.m[7] = v.m[11] = 0.0f;
  // Moves the eye to the origin, expressed along the three new axes.
  v.m[12] = -(eye.x * rx + eye.y * ry + eye.z * rz);
  v.m[13] = -(eye.x * ux + eye.y * uy + eye.z * uz);
  v.m[14] = -(eye.x * lx + eye.y * ly + eye.z * lz);
  v.m[15] = 1.0f;
  v.right = {axis_byte(rx), axis_byte(ry), axis_byte(rz)};
  v.up = {axis_byte(ux), axis_byte(uy), axis_byte(uz)};
  return v;
}

inline Matrix perspective(const World& w, float fov, float aspect, float near, float far, uint16_t* norm) {
  const float a = static_cast<float>(static_cast<double>(fov) * w.k.fov_to_radians);
  const float h = a * 0.5f;
  const float cot = w.cos_r(h) / w.sin_r(h);
  Matrix m = identity();
  m[0] = cot / aspect;
  m[5] = cot;
  m[10] = (far + near) / (near - far);
  // Makes w the negated view z, so points with negative view z get a positive w.
  m[11] = -1.0f;
  m[14] = (near + near) * far / (near - far);
  m[15] = 0.0f;
  const double s = near + far;
  if (w.k.norm_threshold >= s) {
    *norm = 0xFFFF;
  } else {
    const double q = w.k.norm_numerator / s;
    // Only the low 16 bits are kept, and a 0 there is replaced by 1.
    const uint32_t u =
        q >= w.k.norm_bound ? (static_cast<uint32_t>(q - w.k.norm_bound) | 0x80000000u) : static_cast<uint32_t>(q);
    *norm = static_cast<uint16_t>(u) == 0 ? 1 : static_cast<uint16_t>(u);
  }
  return m;
}

inline Matrix ortho(float l, float r, float b, float t, float n, float f) {
  Matrix m = identity();
  m[0] = 2.0f / (r - l);
  m[5] = 2.0f / (t - b);
  m[10] = -2.0f / (f - n);
  m[12] = -(r + l) / (r - l);
  m[13] = -(t + b) / (t - b);
  m[14] = -(f + n) / (f - n);
  return m;
}

inline Matrix translation(float x) {
  Matrix m = identity();
  m[12] = x;
  return m;
}

inline std::array<float, 4> transform(const Matrix& m, V3 p) {
  std::array<float, 4> o;
  // The additions keep a fixed order, as float sums depend on it.
  for (int c = 0; c < 4; ++c)
    o[static_cast<size_t>(c)] = ((p.x * m[c] + p.y * m[4 + c]) + p.z * m[8 + c]) + m[12 + c];
  return o;
}

// Truncation as the guest FPU does it: NaN and values outside the range give INT32_MAX.
inline int32_t trunc32(float v) {
  // Negating the range test also catches NaN, for which both comparisons are false.
  if (!(v >= -2147483648.0f && v < 2147483648.0f))
    return 2147483647;
  return static_cast<int32_t>(v);
}

struct Screen {
  int32_t x = 0, y = 0, depth = 0;
  bool operator==(const Screen&) const = default;
};

inline Screen project(const World& w, const Matrix& m, int16_t width, int16_t height, int16_t left, int16_t top, V3 p) {
  const auto o = transform(m, p);
  Screen s;
  const float d = o[2] + 5000.0f;
  s.depth = trunc32(d);
  // A z of -200 gives depth 4800. Values trunc32 cannot represent arrive as INT32_MAX and so end
  // at 10000.
  s.depth = s.depth < 0 ? 0 : (s.depth > 10000 ? 10000 : s.depth);
  const double ow = o[3];
  // Tested before the division by w; such a point loses its depth as well.
  if (ow > w.k.unprojectable_lower && ow < w.k.unprojectable_upper)
    return {0, 0, 0};
  const float inv = 1.0f / o[3];
  // The centre uses integer division, so width 321 gives 160. At width 320 an x/w of 0.5 lands on
  // 240; y is subtracted because screen y grows downwards.
  const float sx = static_cast<float>(width / 2) + ((inv * o[0]) * static_cast<float>(width)) * 0.5f;
  const float sy = static_cast<float>(height / 2) - ((o[1] * inv) * static_cast<float>(height)) * 0.5f;
  s.x = trunc32(sx) + left;
  s.y = trunc32(sy) + top;
  return s;
}

}  // namespace game::camera_model
