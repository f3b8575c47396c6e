/*
 * Computes values along thirteen easing curves and appends solid rectangles to the display list.
 * The interpolation is a pure function of curve type, end points and elapsed time t out of a
 * duration D, so callers keep their own counters; it reads just the phase constants from guest
 * data. The rectangle routines form a chain that orders the corners, narrows the values and
 * finally emits the drawing commands.
 */
#include "boot_core/easing.h"

#include <cmath>
#include <utility>

#include "boot_core/trigonometry.h"
#include "calls/boot_core.h"
#include "data/boot_core.h"
#include "guest/arith.h"
#include "recomp/main_section.h"

namespace game {

namespace {

// The table begins with the constant of curve 7, so curves 7 to 12 map to entries 0 to 5.
double curve_constant(guest::Rdram rdram, int32_t type) { return data::oscillation_constants(rdram, type - 7); }

float f(int32_t v) { return static_cast<float>(v); }
// A 32-bit integer product, wrapping like the guest's.
int32_t power(int32_t v, int n) {
  // Unsigned arithmetic keeps the wrap well defined. A fourth power fits the signed result up to v
  // = 215; 216 already turns negative.
  uint32_t p = 1;
  for (int i = 0; i < n; ++i)
    p *= static_cast<uint32_t>(v);
  return static_cast<int32_t>(p);
}

// Curves 1 to 3: leave start with the n-th power of t / D.
float ease_in(float delta, float start, int32_t t, int32_t d, int n) {
  // With n = 2, start 0, delta 100, t = 5 and D = 10 this gives 25 * 100 / 100 = 25; ease_out
  // gives 75 for the same input.
  return (f(power(t, n)) * delta) / f(power(d, n)) + start;
}
// Curves 4 to 6: decelerate into end.
float ease_out(float delta, float start, int32_t t, int32_t d, int n) {
  return (delta + start) - (f(power(guest::sub32(d, t), n)) * delta) / f(power(d, n));
}
// Curves 7 and 8: settle on end along a cosine of phase theta.
float settle(guest::Rdram rdram, float end, float delta, float theta, int32_t t, int32_t d) {
  // The swing is scaled by the square of the remaining time: at t = 0 the cosine is 1 and the
  // result is the start value, at t = D the offset vanishes.
  const float c = call::cosine_radians(rdram, theta);
  const float left = f(guest::sub32(d, t));
  return end - ((left * (delta * c)) * left) / (f(d) * f(d));
}

}  // namespace

float update_lerp(guest::Rdram rdram, int32_t type, float start, float end, int32_t t, int32_t d) {
  // Tested before the type, so a zero duration yields the end value even for an unknown curve and
  // no division by zero follows.
  if (d == 0)
    return end;
  // The unsigned comparison also rejects negative types.
  if (static_cast<uint32_t>(type) > 12)
    return 0.0f;
  const float delta = end - start;
  switch (type) {
    case 0:
      return (delta * f(t)) / f(d) + start;
    case 1:
    case 2:
    case 3:
      // Types 1 to 3 use powers 2 to 4; types 4 to 6 below use the same powers.
      return ease_in(delta, start, t, d, type + 1);
    case 4:
    case 5:
    case 6:
      return ease_out(delta, start, t, d, type - 2);
    case 7: {
      const float theta = static_cast<float>(static_cast<double>(f(t) / f(d)) * curve_constant(rdram, 7) * 4.0);
      return settle(rdram, end, delta, theta, t, d);
    }
    case 8: {
      // The phase grows with the square of t, so the oscillation quickens as it dies away.
      const float theta =
          static_cast<float>(static_cast<double>(f(power(t, 2)) / f(d)) * curve_constant(rdram, 8) * 4.0 / 15.0);
      return settle(rdram, end, delta, theta, t, d);
    }
    case 9: {
      const float theta =
          static_cast<float>(static_cast<double>(f(power(t, 2)) / f(d)) * curve_constant(rdram, 9) * 4.0 / 40.0);
      const float c = call::cosine_radians(rdram, theta);
      const float left = f(guest::sub32(d, t));
      // The absolute value keeps the offset on the start's side of the end value, so the curve
      // bounces off it instead of crossing it.
      const float q = std::fabs(((left * c) * left) / (f(d) * f(d)));
      return end - delta * q;
    }
    case 10: {
      // The phase runs from 0 to the table constant as t goes from 0 to D.
      const float theta =
          static_cast<float>(static_cast<double>(f(t)) * curve_constant(rdram, 10) / static_cast<double>(f(d)));
      const float c = call::cosine_radians(rdram, theta);
      return static_cast<float>(static_cast<double>(start) +
                                0.5 * (static_cast<double>(delta) * (1.0 - static_cast<double>(c))));
    }
    case 11: {
      const float theta =
          static_cast<float>(static_cast<double>(f(t)) * curve_constant(rdram, 11) / static_cast<double>(f(d)));
      return start + delta * call::sine_radians(rdram, theta);
    }
    // The range check above leaves type 12 alone for this branch. It is curve 10 without the
    // factor of one half.
    default: {
      const float theta =
          static_cast<float>(static_cast<double>(f(t)) * curve_constant(rdram, 12) / static_cast<double>(f(d)));
      const float c = call::cosine_radians(rdram, theta);
      return static_cast<float>(static_cast<double>(start) +
                                static_cast<double>(delta) * (1.0 - static_cast<double>(c)));
    }
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8002A3B4, update_lerp)

void draw_solid_rect(guest::Rdram rdram, int16_t x0, int16_t y0, int16_t x1, int16_t y1, int32_t r, int32_t g,
                     int32_t b, int32_t a) {
  if (x1 < x0)
    std::swap(x0, x1);
  if (y1 < y0)
    std::swap(y0, y1);
  // Colours keep their low eight bits, so 256 becomes 0.
  call::append_solid_rect(rdram, static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b),
                          static_cast<uint8_t>(a), static_cast<uint16_t>(x0), static_cast<uint16_t>(y0),
                          static_cast<uint16_t>(x1), static_cast<uint16_t>(y1));
}
GUEST_FUNCTION(guest::kMainSection, 0x8002AAC4, draw_solid_rect)

// The same routine at a second address.
void draw_filled_rect(guest::Rdram rdram, int16_t x0, int16_t y0, int16_t x1, int16_t y1, int32_t r, int32_t g,
                      int32_t b, int32_t a) {
  call::draw_solid_rect(rdram, x0, y0, x1, y1, r, g, b, a);
}
GUEST_FUNCTION(guest::kMainSection, 0x8002AB5C, draw_filled_rect)

void append_solid_rect(guest::Rdram rdram, uint8_t r, uint8_t g, uint8_t b, uint8_t a, uint16_t x0, uint16_t y0,
                       uint16_t x1, uint16_t y1) {
  const bool opaque = a == 255;
  // Rectangle corners are in quarter pixels: 320 becomes 1280. The mask keeps ten bits, so 1024
  // wraps to 0.
  const auto q = [](uint16_t v) { return static_cast<uint32_t>(v & 0x3FFu) << 2; };
  // Full alpha selects a different render mode and combiner from the blended case. After the fill,
  // a sync and fixed modes follow, so later commands do not inherit this rectangle's settings.
  const gbi::Command commands[] = {
      gbi::pipe_sync(),
      gbi::call_list(data::kSolidRectSetup),
      gbi::set_render_mode(opaque ? 0x0F0A4000u : 0x00504240u),
      gbi::set_combine(opaque ? 0xFFFFFFFFFDFCFEu : 0xFFFFFFFFFDF6FBu),
      gbi::set_prim_color(uint32_t{r} << 24 | uint32_t{g} << 16 | uint32_t{b} << 8 | a),
      gbi::fill_rectangle(q(x0), q(y0), q(x1), q(y1)),
      gbi::pipe_sync(),
      gbi::set_render_mode(0x0F0A7008u),
      gbi::set_combine(0xFFFFFFFFFCF279u),
  };
  gfx_append(rdram, commands);
}
GUEST_FUNCTION(guest::kMainSection, 0x8002A904, append_solid_rect)

}  // namespace game
