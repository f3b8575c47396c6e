// Effect 0x18, damage stars: the entry, update, render and draw of its overlay.

#include "effect_overlays/damage_stars.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Throws a group of star sprites out from one point and animates them until a shared countdown
// ends. The main routine gives the stars their velocity, spin rate and life according to the type;
// each update then changes speed, spin and alpha and moves them, and the render routine queues a
// draw that emits one sprite per star. Part 0 doubles as the clock: the update counts only its
// life and age and applies them to all parts. An update comes before the first draw, because the
// colour index is built from an age of at least 1.
constexpr int32_t kConeStill = 0, kCone = 1, kBobbing = 2, kFan = 3, kCircle = 4;
// A cone star gets 8 along the axis and 8 across it, so it leaves at about 11.3, 45 degrees off
// the axis.
constexpr float kStarSpeed = 8.0f;
constexpr uint32_t kStarsSetupList = 0x090004C0, kStarList = 0x090005E0;
// Twelve rows of three bytes, so the colours repeat after 12 updates or 12 stars.
constexpr int32_t kColorBytes = 36;

struct Vector {
  float x, y, z;
};

DamageStarsData star(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<DamageStarsData>(rdram, effect, i);
}

// The vector turned by the rotation: component j of w times rows 0 to 2.
Vector turned(FloatMatrix m, Vector w) {
  // Vectors are rows here, so in a matrix product the left factor acts first. Row 3, the
  // translation, is left out because w is a direction.
  const auto column = [&](int j) { return (w.x * m.m(0, j) + w.y * m.m(1, j)) + w.z * m.m(2, j); };
  return {column(0), column(1), column(2)};
}

// U turned about the axis N, plus N, in the order the sum is taken.
Vector cone_velocity(FloatMatrix m, Vector u, Vector n) {
  const float nj[3] = {n.x, n.y, n.z};
  // N does not change when turned about itself, so it is added as it is. Float sums round at each
  // step, so another order could change the last bits.
  const auto column = [&](int j) { return ((u.x * m.m(0, j) + nj[j]) + u.y * m.m(1, j)) + u.z * m.m(2, j); };
  return {column(0), column(1), column(2)};
}

float scaled(float v, double factor) { return static_cast<float>(static_cast<double>(v) * factor); }

}  // namespace

void damage_stars_main(guest::Rdram rdram, int32_t type, float x, float y, float z, float dx, float dy, float dz,
                       int32_t count) {
  // A count below 1 makes no stars at all.
  if (count <= 0)
    return;
  const float s = (dx * dx + dy * dy) + dz * dz;
  // A zero direction has no axis and would divide by zero below, so nothing is spawned.
  if (s == 0.0f)
    return;
  // The minus sign reverses the direction: (0, -2, 0) gives s = 4, f = -0.5 and n = (0, 1, 0).
  const float f = -1.0f / fxlib::sqrtf(rdram, s);
  const Vector n{dx * f, dy * f, dz * f};
  // Finds a vector at right angles to n by dividing by a component known to be nonzero. For n =
  // (0.6, 0.8, 0) it is (-1.333, 1, 0), whose dot product with n is -0.8 + 0.8 = 0. In the last
  // case n.z cannot be 0, since n has length 1.
  Vector u = n.x != 0.0f   ? Vector{-n.y / n.x, 1.0f, 0.0f}
             : n.y != 0.0f ? Vector{1.0f, -n.x / n.y, 0.0f}
                           : Vector{1.0f, 0.0f, -n.x / n.z};
  const float t = (u.y * u.y + u.x * u.x) + u.z * u.z;
  const float r = 1.0f / fxlib::sqrtf(rdram, t);
  u = {u.x * r, u.y * r, u.z * r};
  const Vector big_n{kStarSpeed * n.x, kStarSpeed * n.y, kStarSpeed * n.z};
  const Vector big_u{kStarSpeed * u.x, kStarSpeed * u.y, kStarSpeed * u.z};

  const EffectObject effect = spawn_effect(
      rdram, kDamageStarsEffectId,
      {call::damage_stars_init.address, call::damage_stars_update.address, call::damage_stars_render.address});
  alloc_effect_parts<DamageStarsData>(rdram, effect, count, EffectBlock::kAsAllocated);

  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>();
  // One star alone takes the angle 0 (the step between angles would divide by 0).
  const int32_t steps = count - 1;
  for (int32_t i = 0; i < count; ++i) {
    const DamageStarsData p = star(rdram, effect, i);
    p.type() = type;
    p.x() = x;
    p.y() = y;
    p.z() = z;
    Vector v{0.0f, 0.0f, 0.0f};
    float spin_rate = 20.0f;
    int32_t life = 24;
    if (type == kConeStill || type == kCone || type == kBobbing) {
      // Integer division gives whole degrees: 8 stars have 7 steps and the angles 0, 51, 102 and
      // so on up to 360.
      const auto a = static_cast<float>(steps == 0 ? 0 : (360 * i) / steps);
      fxlib::mtx_rotate(rdram, m.address(), a, big_n.x, big_n.y, big_n.z);
      v = cone_velocity(m, big_u, big_n);
    } else if (type == kFan || type == kCircle) {
      const float yaw = current_camera_yaw(rdram);
      const float sy = fxlib::sin_deg(rdram, yaw), cy = fxlib::cos_deg(rdram, yaw);
      float a = 0.0f;
      if (steps != 0) {
        // Five fan stars get -50, -25, 0, 25 and 50 degrees. The circle divides in float and keeps
        // its fractions.
        a = type == kFan ? static_cast<float>((100 * i) / steps - 50)
                         : static_cast<float>(i) * 360.0f / static_cast<float>(steps);
      }
      // The axis is horizontal and taken from the camera yaw at the spawn, so later camera turns
      // leave the velocities alone.
      fxlib::mtx_rotate(rdram, m.address(), a, sy, 0.0f, -cy);
      v = turned(m, big_n);
    } else {
      // A type the game never passes: a still star that ends with the first update.
      spin_rate = 0.0f;
      life = 0;
    }
    // This type still flies out; only its spin starts at 0, and the update raises it later.
    if (type == kConeStill)
      spin_rate = 0.0f;
    if (type == kBobbing) {
      // The y part set here lasts only until the first update, which replaces it.
      v = {scaled(v.x, 0.5), scaled(v.y, 0.5), scaled(v.z, 0.5)};
      life = 40;
    }
    p.velocity_x() = v.x;
    p.velocity_y() = v.y;
    p.velocity_z() = v.z;
    p.spin_rate() = spin_rate;
    p.life() = life;
    p.spin() = 0.0f;
    p.age() = 0;
    p.alpha() = 255;
  }
}
GUEST_FUNCTION(kDamageStarsSection, 0xE0030000, damage_stars_main)

void damage_stars_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kDamageStarsSection, 0xE0030728, damage_stars_init)

void damage_stars_update(guest::Rdram rdram, EffectObject effect) {
  const DamageStarsData head = star(rdram, effect, 0);
  // Counting before the test lets a life of 24 run 24 full updates, the last with life 0; the 25th
  // finds -1 and ends the effect.
  const int32_t life = head.life() - 1;
  head.life() = life;
  const int32_t age = head.age() + 1;
  head.age() = age;
  if (life < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  const double drag = data::damage_stars_drag(rdram);
  for (int32_t i = 0; i < effect.part_count(); ++i) {
    const DamageStarsData p = star(rdram, effect, i);
    if (p.type() == kBobbing) {
      // The age alone sets the vertical speed: 2 at age 10 (60 degrees), -4 at age 30 (180
      // degrees).
      p.velocity_y() = 4.0f * fxlib::cos_deg(rdram, static_cast<float>(6 * age));
      p.velocity_x() = scaled(p.velocity_x(), data::damage_stars_bob_drag(rdram));
      p.velocity_z() = scaled(p.velocity_z(), data::damage_stars_bob_drag(rdram));
      if (p.velocity_y() < 0.0f) {
        p.alpha() = guest::trunc_w(static_cast<double>(p.alpha()) * data::damage_stars_fade(rdram));
        p.spin_rate() = scaled(p.spin_rate(), drag);
      }
    } else if (life >= 6) {
      // Life 5 matches neither this branch nor the next, so for one update the stars move and spin
      // on at unchanged rates.
      p.velocity_x() = scaled(p.velocity_x(), drag);
      p.velocity_y() = scaled(p.velocity_y(), drag);
      p.velocity_z() = scaled(p.velocity_z(), drag);
      // Lives 19 down to 6 add 1 each, which brings the spin rate from 0 to 14.
      if (life <= 19 && p.type() == kConeStill)
        p.spin_rate() = p.spin_rate() + 1.0f;
    } else if (life <= 4) {
      const double end_drag = data::damage_stars_end_drag(rdram);
      p.alpha() = guest::trunc_w(static_cast<double>(p.alpha()) * data::damage_stars_fade(rdram));
      p.spin_rate() = scaled(p.spin_rate(), drag);
      p.velocity_x() = scaled(p.velocity_x(), end_drag);
      p.velocity_y() = scaled(p.velocity_y(), end_drag);
      p.velocity_z() = scaled(p.velocity_z(), end_drag);
    }
    p.x() = p.x() + p.velocity_x();
    p.y() = p.y() + p.velocity_y();
    p.z() = p.z() + p.velocity_z();
    p.spin() = p.spin() + p.spin_rate();
  }
}
GUEST_FUNCTION(kDamageStarsSection, 0xE0030730, damage_stars_update)

DrawQueueEntry damage_stars_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 0, call::damage_stars_appendGfx.address});
}
GUEST_FUNCTION(kDamageStarsSection, 0xE0030A24, damage_stars_render)

void damage_stars_appendGfx(guest::Rdram rdram, EffectObject effect) {
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(kStarsSetupList));
  // Star i takes row (age - 1 + i) modulo 12. At age 12, base is 33 and star 3 has c = 42, which
  // wraps to byte 6, the third row.
  const int32_t base = guest::divide<int32_t>(3 * (star(rdram, effect, 0).age() - 1), kColorBytes).remainder;
  const auto color = [&](int32_t c) {
    return uint32_t{data::damage_stars_colors(rdram, guest::divide<int32_t>(c, kColorBytes).remainder).get()};
  };
  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), turn = frame.alloc<FloatMatrix>();
  for (int32_t i = 0; i < effect.part_count(); ++i) {
    const DamageStarsData p = star(rdram, effect, i);
    const int32_t c = base + 3 * i;
    gfx_append(rdram, gbi::set_prim_color(color(c) << 24 | color(c + 1) << 16 | color(c + 2) << 8 |
                                          (static_cast<uint32_t>(p.alpha()) & 0xFF)));
    fxlib::mtx_translate(rdram, placed.address(), p.x(), p.y(), p.z());
    face_current_camera(rdram, turn);
    // The turn is the left factor, so the sprite turns about its own centre before it is moved
    // into place.
    fxlib::mtx_multiply(rdram, turn.address(), placed.address(), placed.address());
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, placed)));
    // The first matrix already has its own slot, so placed can be reused for the spin.
    fxlib::mtx_rotate(rdram, placed.address(), p.spin(), 0.0f, 0.0f, 1.0f);
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, placed)));
    gfx_append(rdram, gbi::call_list(kStarList));
    gfx_append(rdram, gbi::pop_matrix(1));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
}
GUEST_FUNCTION(kDamageStarsSection, 0xE0030A68, damage_stars_appendGfx)

}  // namespace game
