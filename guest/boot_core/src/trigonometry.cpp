/*
 * Supplies the game's angle, rounding and distance arithmetic. Float sines and cosines turn the
 * angle into 16-bit units, 65536 to a turn, look it up in a quarter-wave table and scale the
 * 16-bit result back to float; whole degrees have a table of their own. Headings are in degrees,
 * with 0 towards negative z and 90 towards positive x, and angle_to_point and
 * move_point_by_heading share that convention. The floor routines feed the stored floor normal
 * through angle_to_point.
 */
#include "boot_core/trigonometry.h"

#include <bit>
#include <cmath>

#include "calls/boot_core.h"
#include "game_data/game_status.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "guest/global.h"
#include "recomp/main_section.h"

namespace game {

using guest::addr_t;

namespace {

// An angle unit of the float sines and cosines: binary-angle units per unit, and the
// scale of a 16-bit table value, one double per routine.
struct AngleUnit {
  // Multiplies an angle into 16-bit units: 90 degrees times about 182.04 is 16384, or 0x4000, a
  // quarter turn.
  float units_per_unit;
  guest::Global<double> sine_scale, cosine_scale, pair_scale;
};
const AngleUnit kRadians{std::bit_cast<float>(0x4622F983u), data::radians_sine_scale, data::radians_cosine_scale,
                         data::radians_pair_scale};  // 65536 / 2 pi
const AngleUnit kDegrees{std::bit_cast<float>(0x43360B61u), data::degrees_sine_scale, data::degrees_cosine_scale,
                         data::degrees_pair_scale};  // 65536 / 360

float scaled(guest::Rdram rdram, int16_t value, guest::Global<double> scale) {
  return static_cast<float>(static_cast<double>(value) * scale(rdram));
}

uint16_t units(guest::Rdram rdram, float angle, const AngleUnit& unit) {
  return call::float_to_angle_units(rdram, angle * unit.units_per_unit);
}

float sine_in(guest::Rdram rdram, float angle, const AngleUnit& unit) {
  return scaled(rdram, call::sine_s16(rdram, units(rdram, angle, unit)), unit.sine_scale);
}

float cosine_in(guest::Rdram rdram, float angle, const AngleUnit& unit) {
  return scaled(rdram, call::cosine_s16(rdram, units(rdram, angle, unit)), unit.cosine_scale);
}

// Converts the angle once for both results and uses the pair's own scale, not those of the single
// routines.
void sincos_in(guest::Rdram rdram, float angle, addr_t out_sine, addr_t out_cosine, const AngleUnit& unit) {
  const uint16_t u = units(rdram, angle, unit);
  guest::store<float>(rdram, out_sine, scaled(rdram, call::sine_s16(rdram, u), unit.pair_scale));
  guest::store<float>(rdram, out_cosine, scaled(rdram, call::cosine_s16(rdram, u), unit.pair_scale));
}

}  // namespace

int16_t sine_s16(guest::Rdram rdram, uint16_t angle) {
  // Dropping the low 4 bits leaves 4096 steps a turn, 1024 to each quadrant.
  const uint32_t p = (angle >> 4) & 0xFFF;
  // The second and fourth quadrants read the table backwards: 0x6000 gives p = 0x600 and index
  // 0x1FF, while 0x4000 gives 0x3FF, the last entry. Bit 0x8000 then negates the second half turn.
  const uint32_t index = (angle & 0x4000) != 0 ? (~p & 0x3FF) : (p & 0x3FF);
  const uint16_t v = data::quarter_sine(rdram, static_cast<int32_t>(index));
  return static_cast<int16_t>((angle & 0x8000) != 0 ? -v : v);
}
GUEST_FUNCTION(guest::kMainSection, 0x800645F0, sine_s16)

int16_t cosine_s16(guest::Rdram rdram, uint16_t angle) {
  // A cosine is the sine a quarter turn ahead; the cast wraps the sum, so 0xC000 becomes 0.
  return call::sine_s16(rdram, static_cast<uint16_t>(angle + 0x4000));
}
GUEST_FUNCTION(guest::kMainSection, 0x80061F00, cosine_s16)

uint16_t float_to_angle_units(guest::Rdram, float x) {
  constexpr float kTurn = 1048576.0f;  // 2^20
  // 2^20 is exactly 16 turns, so taking out multiples of it leaves the angle unchanged while
  // bringing large values down for the integer conversion. For example 1064960 gives k = 1 and
  // leaves 16384.
  if (x >= kTurn || x <= -kTurn) {
    const int32_t k = guest::trunc_w(x * 0x1p-20f);
    x = x - static_cast<float>(k) * kTurn;
  }
  // The narrowing takes the value modulo a turn, so -16384 becomes 0xC000, three quarters of a
  // turn.
  return static_cast<uint16_t>(guest::trunc_w(x));
}
GUEST_FUNCTION(guest::kMainSection, 0x8002A034, float_to_angle_units)

float sine_radians(guest::Rdram rdram, float angle) { return sine_in(rdram, angle, kRadians); }
GUEST_FUNCTION(guest::kMainSection, 0x8002A16C, sine_radians)

float cosine_radians(guest::Rdram rdram, float angle) { return cosine_in(rdram, angle, kRadians); }
GUEST_FUNCTION(guest::kMainSection, 0x8002A1D0, cosine_radians)

void sincos_radians(guest::Rdram rdram, float angle, addr_t out_sine, addr_t out_cosine) {
  sincos_in(rdram, angle, out_sine, out_cosine, kRadians);
}
GUEST_FUNCTION(guest::kMainSection, 0x8002A0B4, sincos_radians)

float sine_degrees(guest::Rdram rdram, float angle) { return sine_in(rdram, angle, kDegrees); }
GUEST_FUNCTION(guest::kMainSection, 0x8002A2EC, sine_degrees)

float cosine_degrees(guest::Rdram rdram, float angle) { return cosine_in(rdram, angle, kDegrees); }
GUEST_FUNCTION(guest::kMainSection, 0x8002A350, cosine_degrees)

void sincos_degrees(guest::Rdram rdram, float angle, addr_t out_sine, addr_t out_cosine) {
  sincos_in(rdram, angle, out_sine, out_cosine, kDegrees);
}
GUEST_FUNCTION(guest::kMainSection, 0x8002A234, sincos_degrees)

float sine_of_int_degrees(guest::Rdram rdram, int16_t degrees) {
  // The remainder keeps the sign of its input, hence the correction below. For -30, r becomes 330
  // and m 150, which reads entry 30; r is at least 180, so the sine is negated. Only entries 0 to
  // 90 are read.
  int16_t r = static_cast<int16_t>(degrees % 360);
  if (r < 0)
    r = static_cast<int16_t>(r + 360);
  const int16_t m = static_cast<int16_t>(r % 180);
  const float v = data::int_degree_sines(rdram, m >= 91 ? 180 - m : m);
  return r >= 180 ? -v : v;
}
GUEST_FUNCTION(guest::kMainSection, 0x800293D4, sine_of_int_degrees)

float square_root_f(guest::Rdram, float x) { return std::sqrt(x); }
GUEST_FUNCTION(guest::kMainSection, 0x80061EF0, square_root_f)

float float_sign(guest::Rdram, float x) {
  if (x > 0.0f)
    return 1.0f;
  if (x < 0.0f)
    return -1.0f;
  // Zero and NaN both end here.
  return 0.0f;
}
GUEST_FUNCTION(guest::kMainSection, 0x80029A7C, float_sign)

int32_t round_to_int(guest::Rdram, float x) {
  // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. Working in double keeps the
  // largest float below 0.5 from being rounded up to 1 when 0.5 is added.
  const double d = x;
  if (d >= 0.0)
    return guest::trunc_w(d + 0.5);
  return static_cast<int32_t>(0u - static_cast<uint32_t>(guest::trunc_w(0.5 - d)));
}
GUEST_FUNCTION(guest::kMainSection, 0x80029AC4, round_to_int)

// A NaN satisfies neither test and comes back unchanged.
float wrap_angle_360(guest::Rdram, float angle) {
  // Far-off angles skip the loop and lose their fraction: 3700.5 gives 100.
  if (std::fabs(angle) > 3600.0f)
    return static_cast<float>(guest::trunc_w(angle) % 360);
  while (angle < 0.0f || angle >= 360.0f) {
    if (angle < 0.0f)
      angle += 360.0f;
    // Not an else: adding 360 to a tiny negative angle can round to exactly 360, which must then
    // become 0.
    if (angle >= 360.0f)
      angle -= 360.0f;
  }
  return angle;
}
GUEST_FUNCTION(guest::kMainSection, 0x80029B24, wrap_angle_360)

float signed_angle_difference(guest::Rdram, float from, float to) {
  // Takes the short way round: from 350 to 10, the target becomes 370 and the result is 20. Only
  // one turn is corrected, so both angles should lie within the same 360-degree range. A gap of
  // exactly 180 flips sign: 0 to 180 gives -180.
  if (std::fabs(to - from) >= 180.0f)
    to = to < from ? to + 360.0f : to - 360.0f;
  return to - from;
}
GUEST_FUNCTION(guest::kMainSection, 0x80029C28, signed_angle_difference)

float angle_to_point(guest::Rdram rdram, float x1, float z1, float x2, float z2) {
  const float dx = x2 - x1, dz = z2 - z1;
  const float adx = std::fabs(dx), adz = std::fabs(dz);
  // Approximates the arc tangent in degrees for a ratio from 0 to 1: a straight line up to 45,
  // times a correction picked by the rounded value of 90 times the ratio, so indices run from 0 to
  // 90.
  const auto lean = [&](float ratio) {
    const float half = 45.0f * ratio;
    return half * data::arc_tangent_corrections(rdram, call::round_to_int(rdram, half * 2.0f));
  };
  // Dividing by the larger difference keeps the ratio at or below 1. Each branch then leans away
  // from the nearest axis heading: 90 or 270 here, 180 or 0 below.
  if (adx > adz) {
    const float l = lean(adz / adx);
    if (dx >= 0.0f)
      return dz >= 0.0f ? 90.0f + l : 90.0f - l;
    return dz >= 0.0f ? 270.0f - l : 270.0f + l;
  }
  // Here adx is not greater than adz, so a zero adz means the points coincide; the heading is then
  // 0 and the division is avoided.
  if (adz == 0.0f)
    return 0.0f;
  const float l = lean(adx / adz);
  if (dz >= 0.0f)
    return dx >= 0.0f ? 180.0f - l : 180.0f + l;
  return dx >= 0.0f ? l : 360.0f - l;
}
GUEST_FUNCTION(guest::kMainSection, 0x80029C80, angle_to_point)

float floor_normal_heading(guest::Rdram rdram) {
  const GameStatusRecord status = game_status(rdram);
  return call::angle_to_point(rdram, 0.0f, 0.0f, status.floor_normal_x(), status.floor_normal_z());
}
GUEST_FUNCTION(guest::kMainSection, 0x80029E20, floor_normal_heading)

float floor_slope_angle(guest::Rdram rdram) {
  const GameStatusRecord status = game_status(rdram);
  const float x = status.floor_normal_x(), z = status.floor_normal_z();
  const float horizontal = std::sqrt(z * z + x * x);
  // The normal's horizontal length stands in for x and its negated y for z, so a flat floor (0, 1,
  // 0) gives 0 and a vertical face gives 90.
  return call::angle_to_point(rdram, 0.0f, 0.0f, horizontal, -status.floor_normal_y());
}
GUEST_FUNCTION(guest::kMainSection, 0x80029E50, floor_slope_angle)

float planar_distance(guest::Rdram, float x1, float z1, float x2, float z2) {
  const float dx = x2 - x1, dz = z2 - z1;
  return std::sqrt(dx * dx + dz * dz);
}
GUEST_FUNCTION(guest::kMainSection, 0x80029ED4, planar_distance)

float spatial_distance(guest::Rdram, float x1, float y1, float z1, float x2, float y2, float z2) {
  const float dx = x2 - x1, dy = y2 - y1, dz = z2 - z1;
  return std::sqrt((dx * dx + dy * dy) + dz * dz);
}
GUEST_FUNCTION(guest::kMainSection, 0x80029F2C, spatial_distance)

void move_point_by_heading(guest::Rdram rdram, addr_t x, addr_t z, float distance, float heading) {
  guest::Frame frame(rdram);
  const addr_t sine = frame.bytes(4), cosine = frame.bytes(4);
  // Heading 0 moves the point towards negative z and 90 towards positive x, so the cosine term is
  // subtracted.
  call::sincos_radians(rdram, (kTwoPiBelow * heading) / 360.0f, sine, cosine);
  guest::store<float>(rdram, x, guest::load<float>(rdram, x) + guest::load<float>(rdram, sine) * distance);
  guest::store<float>(rdram, z, guest::load<float>(rdram, z) - guest::load<float>(rdram, cosine) * distance);
}
GUEST_FUNCTION(guest::kMainSection, 0x80029F9C, move_point_by_heading)

}  // namespace game
