// Effect 0x3d, the streak spray: the entry, update, render and draw of its overlay.

#include "effect_overlays/streak_spray.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

constexpr float kStreakSprayReach = 8.0f;       // the back and side vectors' length
constexpr float kStreakSprayStartSpeed = 2.0f;  // times the back vector
constexpr double kStreakSprayPushFactor = 4.0;  // of the acceleration and the side push
// The step and the ring size belong together: five steps of 72 degrees close the full turn, so a
// ring of another size needs 360 divided by that size here.
constexpr float kStreakSprayFanStep = 72.0f;    // degrees between the streaks of a ring
constexpr int32_t kStreakSprayRing = 5, kStreakSprayRingGap = 2;
constexpr float kStreakSprayStartWidth = 0.5f, kStreakSprayStartHeight = 4.0f, kStreakSpraySpin = 20.0f;
constexpr uint32_t kStreakSpraySpinDraw = 360;
// A cycle is ten updates, at steps 9 down to 0. The first starts from a timer of 10 that is
// counted down before use; a later one is entered after the count, so it is set to step 9
// directly.
constexpr int32_t kStreakSprayCycle = 10, kStreakSprayRestartStep = 9;
// The steps count down, so the side push acts on the three updates at steps 6, 5 and 4, and the
// reshaping on those from step 7 to the end.
constexpr int32_t kStreakSprayPushFirst = 4, kStreakSprayPushLast = 6, kStreakSprayReshapeBelow = 8;
constexpr double kStreakSprayWidth = 3.0, kStreakSprayWidthRate = 8.0, kStreakSprayHeight = 0.5,
                 kStreakSprayHeightRate = 6.0;
constexpr uint32_t kStreakSpraySetupList = 0x09000240, kStreakSprayStreakList = 0x090002E8;  // in the graphics
constexpr uint32_t kStreakSprayPrimRgb = 0xC8FFFF00;

// Part 0 is the head, which holds the spray's origin, mode and countdown; the streaks are the
// parts from 1 up.
Effect3DData streak_spray_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect3DData>(rdram, effect, i);
}

// A streak's new cycle, or its parking at the origin.
void streak_spray_restart(const Effect3DData& p, bool park) {
  for (uint32_t k = 0; k < 3; ++k)
    p.offset(k) = 0.0f;
  // A timer of 0 makes the next update count to -1 and park the streak again, so it stays parked
  // as long as the mode does. The move in the same update still adds one step of acceleration to
  // the cleared offset, at alpha 0.
  if (park) {
    for (uint32_t k = 0; k < 3; ++k)
      p.velocity(k) = 0.0f;
    p.alpha() = 0;
    p.timer() = 0;
    return;
  }
  // These are the values the move changes, so each cycle repeats the same flight. The acceleration
  // and the side push stay as the entry set them and need no reset.
  p.alpha() = 255;
  p.timer() = kStreakSprayRestartStep;
  for (uint32_t k = 0; k < 3; ++k)
    p.velocity(k) = p.start_velocity(k);
  p.scale_x() = kStreakSprayStartWidth;
  p.scale_y() = kStreakSprayStartHeight;
  p.spin_speed() = kStreakSpraySpin;
  p.spin() = p.start_spin();
}

// One update of a streak at step `s` of its cycle.
void streak_spray_move(guest::Rdram rdram, const Effect3DData& p, int32_t s) {
  if (s >= kStreakSprayPushFirst && s <= kStreakSprayPushLast) {
    for (uint32_t k = 0; k < 3; ++k)
      p.velocity(k) = p.velocity(k) + p.side_push(k);
  }
  // Both sizes close a share of the gap to their targets, 3 wide and 0.5 high. From the start
  // sizes 0.5 and 4, the first pass gives 0.5 + 20 * rate and 4 - 21 * rate: the streak widens as
  // it flattens.
  if (s < kStreakSprayReshapeBelow) {
    const double rate = data::streak_spray_reshaping(rdram);
    const double w = p.scale_x(), h = p.scale_y();
    p.scale_x() = static_cast<float>(w + (kStreakSprayWidth - w) * rate * kStreakSprayWidthRate);
    p.scale_y() = static_cast<float>(h + (kStreakSprayHeight - h) * rate * kStreakSprayHeightRate);
  }
  for (uint32_t k = 0; k < 3; ++k)
    p.velocity(k) = p.velocity(k) + p.acceleration(k);
  // The test sees the velocity after this update's acceleration. From then on drag, slower spin
  // and fading work together, before the offset is advanced, so the move below already uses the
  // damped velocity.
  if (p.velocity(1) < 0.0f) {
    const double drag = data::streak_spray_drag(rdram);
    p.velocity(0) = static_cast<float>(static_cast<double>(p.velocity(0)) * drag);
    p.velocity(2) = static_cast<float>(static_cast<double>(p.velocity(2)) * drag);
    p.velocity(1) = static_cast<float>(static_cast<double>(p.velocity(1)) * data::streak_spray_fall_drag(rdram));
    p.spin_speed() = static_cast<float>(static_cast<double>(p.spin_speed()) * data::streak_spray_spin_drag(rdram));
    // Alpha is kept as a whole number, so the fraction is dropped on each update and the losses
    // add up.
    p.alpha() = guest::trunc_w(static_cast<double>(p.alpha()) * data::streak_spray_fade(rdram));
  }
  for (uint32_t k = 0; k < 3; ++k)
    p.offset(k) = p.offset(k) + p.velocity(k);
  p.spin() = p.spin() + p.spin_speed();
}

}  // namespace

void effect_3d_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float dx, float dy, float dz,
                    int32_t count, guest::addr_t instance_word) {
  // This return and the one for a zero direction leave instance_word unwritten, so the caller's
  // word keeps what it held.
  if (count == 0)
    return;
  const float length2 = dx * dx + dy * dy + dz * dz;
  if (length2 == 0.0f)
    return;
  // The axis against the direction, and a side vector square to it, both of length 8.
  const float inverse = -1.0f / fxlib::sqrtf(rdram, length2);
  float a[3] = {dx * inverse, dy * inverse, dz * inverse};
  float s[3];
  // Each branch divides by a component known not to be 0; in the last one that is a[2], as the
  // length is not 0. For the direction (0, -2, 0), a is (0, 1, 0) and s becomes (1, 0, 0); the
  // loop below scales them to (0, 8, 0) and (8, 0, 0).
  if (a[0] != 0.0f) {
    s[0] = -a[1] / a[0], s[1] = 1.0f, s[2] = 0.0f;
  } else if (a[1] != 0.0f) {
    s[0] = 1.0f, s[1] = -a[0] / a[1], s[2] = 0.0f;
  } else {
    s[0] = 1.0f, s[1] = 0.0f, s[2] = -a[0] / a[2];
  }
  const float side = 1.0f / fxlib::sqrtf(rdram, s[0] * s[0] + s[1] * s[1] + s[2] * s[2]);
  for (uint32_t k = 0; k < 3; ++k) {
    s[k] = s[k] * side * kStreakSprayReach;
    a[k] = a[k] * kStreakSprayReach;
  }

  const EffectObject effect =
      spawn_effect(rdram, kStreakSprayEffectId,
                   {call::effect_3d_init.address, call::effect_3d_update.address, call::effect_3d_render.address});
  // One part more than the streaks, for the head. The fields that the update and the draw read are
  // all filled in below, for the head and for each streak.
  const Effect3DData h = alloc_effect_parts<Effect3DData>(rdram, effect, count + 1, EffectBlock::kAsAllocated);
  h.mode() = kStreakSprayRestart;
  h.kind() = kind;
  h.offset(0) = x;
  h.offset(1) = y;
  h.offset(2) = z;
  h.timer() = kStreakSprayCycle;
  h.age() = 0;
  guest::Frame frame(rdram);
  const FloatMatrix r = frame.alloc<FloatMatrix>();
  const double axis_push = data::streak_spray_acceleration(rdram), side_push = data::streak_spray_side_push(rdram);
  for (int32_t i = 1; i <= count; ++i) {
    const Effect3DData p = streak_spray_part(rdram, effect, i);
    // Streak 1 is turned by 72 degrees and streak 5 by 360; streak 6 gets 432, the same direction
    // as streak 1, so the rings lie over each other and differ in their delay.
    fxlib::mtx_rotate(rdram, r.address(), kStreakSprayFanStep * static_cast<float>(i), a[0], a[1], a[2]);
    for (uint32_t k = 0; k < 3; ++k) {
      p.offset(k) = 0.0f;
      p.velocity(k) = a[k] * kStreakSprayStartSpeed;
      p.start_velocity(k) = a[k] * kStreakSprayStartSpeed;
      // The sign is turned against the start velocity, which is 16 long and runs along a.
      p.acceleration(k) = static_cast<float>(static_cast<double>(-a[k]) * axis_push * kStreakSprayPushFactor);
      const auto m = [&](int row) { return r.m(row, static_cast<int>(k)).get(); };
      // The side vector as a row times column k of the matrix, which turns it about the axis to
      // this streak's place in the ring.
      const float turned = s[0] * m(0) + s[1] * m(1) + s[2] * m(2);
      p.side_push(k) = static_cast<float>(static_cast<double>(turned) * side_push * kStreakSprayPushFactor);
    }
    p.scale_y() = kStreakSprayStartHeight;
    p.scale_x() = kStreakSprayStartWidth;
    p.spin_speed() = kStreakSpraySpin;
    const auto spin = static_cast<float>(call::fxlib_local_rand_int(rdram, kStreakSpraySpinDraw));
    // The draw is stored twice because the update advances spin, while a restart needs the first
    // angle again.
    p.spin() = spin;
    p.start_spin() = spin;
    p.alpha() = 255;
    p.timer() = kStreakSprayCycle;
    // Streaks 1 to 5 wait 0, 6 to 10 wait 2, 11 to 15 wait 4. The update moves a streak on the
    // same pass that brings its delay to 0, so these rings start on updates 1, 2 and 4.
    p.delay() = kStreakSprayRingGap * ((i - 1) / kStreakSprayRing);
  }
  guest::store<uint32_t>(rdram, instance_word, effect.address());
}
GUEST_FUNCTION(kStreakSpraySection, 0xE007A000, effect_3d_main)

void effect_3d_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kStreakSpraySection, 0xE007A504, effect_3d_init)

void effect_3d_update(guest::Rdram rdram, EffectObject effect) {
  const Effect3DData h = streak_spray_part(rdram, effect, 0);
  const int32_t countdown = h.timer() - 1;
  h.timer() = countdown;
  h.age() = h.age() + 1;
  const int32_t mode = h.mode();
  // An ending spray lives until the head's countdown runs out, and the return keeps the parts from
  // being touched after the instance is destroyed.
  if (countdown < 0 && mode == kStreakSprayEnding) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect3DData p = streak_spray_part(rdram, effect, i);
    if (p.delay() > 0) {
      p.delay() = p.delay() - 1;
      if (p.delay() > 0)
        continue;
    }
    p.timer() = p.timer() - 1;
    int32_t s = p.timer();
    // A restarted streak moves at step 9 in this same update, so no update is lost between cycles.
    // A parked one goes on with s at -1.
    if (s < 0) {
      const bool park = mode != kStreakSprayRestart;
      streak_spray_restart(p, park);
      if (!park)
        s = kStreakSprayRestartStep;
    }
    streak_spray_move(rdram, p, s);
  }
  // The reset comes after the streaks are moved. From 10 the countdown passes 9 to 0 and is
  // negative on the eleventh update, so this period is one update longer than a streak's.
  if (countdown < 0) {
    h.timer() = kStreakSprayCycle;
    h.age() = 0;
  }
}
GUEST_FUNCTION(kStreakSpraySection, 0xE007A50C, effect_3d_update)

DrawQueueEntry effect_3d_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 0, call::effect_3d_appendGfx.address});
}
GUEST_FUNCTION(kStreakSpraySection, 0xE007A840, effect_3d_render)

void effect_3d_empty(guest::Rdram) {}
GUEST_FUNCTION(kStreakSpraySection, 0xE007A884, effect_3d_empty)

// Every streak, whatever its delay or alpha: spun about the view axis, scaled, turned to
// face the camera and moved to its offset from the origin.
void effect_3d_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect3DData h = streak_spray_part(rdram, effect, 0);
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(kStreakSpraySetupList));
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), n = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, m.address(), h.offset(0), h.offset(1), h.offset(2));
  // The head's matrix is loaded first as the base, and the streaks' matrices are applied on top of
  // it, which makes their offsets relative to the spray's origin.
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect3DData p = streak_spray_part(rdram, effect, i);
    // The colour constant has a low byte of 0 to take the alpha; the mask keeps the other bits of
    // the signed value out of the colour.
    gfx_append(rdram, gbi::set_prim_color(kStreakSprayPrimRgb | (static_cast<uint32_t>(p.alpha()) & 0xFF)));
    fxlib::mtx_translate(rdram, m.address(), p.offset(0), p.offset(1), p.offset(2));
    face_current_camera(rdram, n);
    // Each product is written back to m and puts the new step before the earlier ones, so the
    // calls run in the reverse of the order in which a vertex meets them. n is scratch for one
    // step at a time.
    fxlib::mtx_multiply(rdram, n.address(), m.address(), m.address());
    fxlib::mtx_scale(rdram, n.address(), p.scale_x(), p.scale_y(), p.scale_x());
    fxlib::mtx_multiply(rdram, n.address(), m.address(), m.address());
    fxlib::mtx_rotate(rdram, n.address(), p.spin(), 0.0f, 0.0f, 1.0f);
    fxlib::mtx_multiply(rdram, n.address(), m.address(), m.address());
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
    gfx_append(rdram, gbi::call_list(kStreakSprayStreakList));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  // This pop answers the head's matrix; each streak has already popped its own.
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kStreakSpraySection, 0xE007A88C, effect_3d_appendGfx)

}  // namespace game
