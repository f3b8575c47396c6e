// Effect 0x29, the wobbling disc: the entry, update, render and draw of its overlay.

#include "effect_overlays/wobbling_disc.h"
#include "../overlay_forms.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/frame.h"

namespace game {

namespace {

// Draws a disc with a trembling rim, joined by a tail to a fixed tip while it is held, and
// floating upwards once it is released. The entry starts the life at the held value and hands the
// effect's address back to the caller. The update leaves the life alone at that value and counts
// down once it is lower; nothing in this code starts that countdown. The update also works out the
// rim and the lift, and the draw uses them to place the vertices one at a time and join them with
// triangles.
constexpr int32_t kDiscCounterRestart = 256;
constexpr float kEasing = 0.1f;
constexpr float kWobbleSize = 1.5f;
constexpr float kReleasedRise = 1.0f;
// The rim's points lie 360 / 21 degrees apart from 17 degrees on, the gap round 0
// (straight down) left for the tail.
constexpr float kRimSpacingSteps = 21.0f, kRimStart = 17.0f;

// The set-up lists: the held and released disc, then its last two frames.
constexpr uint32_t kDiscSetup = 0x090002E0, kDiscSetupLife1 = 0x09000390, kDiscSetupLife0 = 0x09000440;
constexpr uint32_t kTipVertex = 0x09000190, kCentreVertex = 0x09000180, kRimVertices = 0x090001A0;
// The vertex buffer: the tip, the centre, then the rim from slot 2.
constexpr uint32_t kTipSlot = 0, kCentreSlot = 1, kRimSlot = 2;

Effect29Data disc_of(guest::Rdram rdram, EffectObject effect) { return effect_part<Effect29Data>(rdram, effect, 0); }

// One wave of a rim point: (trig(k i) strength + 2) c + (i + 5) phase, in double.
double wave(double trig, double strength, double counter, int32_t i, float phase) {
  // The counter's factor differs from point to point, so the points drift out of step; the second
  // term gives each its own starting phase. For i = 0 with a sine of 0, a counter of 0 and phase
  // 30, the result is 150 degrees.
  return (trig * strength + 2.0) * counter + static_cast<double>((static_cast<float>(i) + 5.0f) * phase);
}

}  // namespace

void effect_29_main(guest::Rdram rdram, int32_t argument, float x, float y, float z, float target_radius, float turn,
                    guest::addr_t instance_out) {
  const EffectObject effect =
      spawn_effect(rdram, kWobblingDiscEffectId,
                   {call::effect_29_init.address, call::effect_29_update.address, call::effect_29_render.address});
  const Effect29Data d = alloc_effect_parts<Effect29Data>(rdram, effect, 1, EffectBlock::kAsAllocated);
  d.argument() = argument;
  d.x() = x;
  d.y() = y;
  d.z() = z;
  d.turn() = turn;
  d.frames_left() = kWobblingDiscHeldLife;
  d.radius() = 0.0f;
  d.frame_counter() = 0;
  d.target_radius() = target_radius;
  // The address is stored without a test, so instance_out must point to writable guest memory.
  guest::store<uint32_t>(rdram, instance_out, effect.address());
}
GUEST_FUNCTION(kWobblingDiscSection, 0xE0052000, effect_29_main)

void effect_29_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kWobblingDiscSection, 0xE00520E8, effect_29_init)

void effect_29_update(guest::Rdram rdram, EffectObject effect) {
  const Effect29Data d = disc_of(rdram, effect);
  // At the held life the count stands still. Once it is lower it loses one each update, down to
  // -1, where the instance is destroyed.
  if (d.frames_left() < kWobblingDiscHeldLife)
    d.frames_left() = d.frames_left() - 1;
  const int32_t counter = next_frame_count(d.frame_counter(), kDiscCounterRestart);
  d.frame_counter() = counter;
  if (d.frames_left() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // A tenth of the remaining distance is covered each update: for a target of 50 the radius goes
  // 5, 9.5, 13.55. This goes on after release too.
  d.radius() = d.radius() + (d.target_radius() - d.radius()) * kEasing;

  const double strength = data::effect_29_wobble_strength(rdram);
  const float radius = d.radius();
  const float pulse = fxlib::sin_deg(rdram, static_cast<float>(3 * counter));
  // The whole disc breathes by a share of its radius. The sine's angle grows by 3 degrees a count,
  // so a full swing takes 120 counts.
  const float r = static_cast<float>(static_cast<double>(radius) + static_cast<double>(radius * pulse) * strength);
  const auto c = static_cast<double>(static_cast<float>(counter));
  for (int32_t i = 0; i < kWobblingDiscRimPoints; ++i) {
    // The angle is measured from straight down: point 0 lies at 17 degrees, which for r = 10 is
    // about (2.9, -9.6), and point 1 at about 34.1.
    const float a = static_cast<float>(i) * 360.0f / kRimSpacingSteps + kRimStart;
    d.rim_x(i) = r * fxlib::sin_deg(rdram, a);
    d.rim_y(i) = -r * fxlib::cos_deg(rdram, a);
    const double ex = wave(fxlib::sin_deg(rdram, static_cast<float>(53 * i)), strength, c, i, 30.0f);
    // The tremble is at most 1.5 units on each axis whatever the radius, so it shows more on a
    // small disc.
    d.rim_x(i) = static_cast<float>(static_cast<double>(d.rim_x(i)) +
                                    static_cast<double>(fxlib::sin_deg(rdram, static_cast<float>(ex))) * kWobbleSize);
    const double ey = wave(fxlib::cos_deg(rdram, static_cast<float>(36 * i)), strength, c, i, 50.0f);
    d.rim_y(i) = static_cast<float>(static_cast<double>(d.rim_y(i)) +
                                    static_cast<double>(fxlib::cos_deg(rdram, static_cast<float>(ey))) * kWobbleSize);
  }
  d.sideways() = 0.0f;
  // While held, the lift follows the pulsing radius, so r must be known by now. After release it
  // climbs by 1.0 an update from its last held value.
  if (d.frames_left() >= kWobblingDiscHeldLife)
    d.lift() = scaled(r, data::effect_29_lift_per_radius(rdram));
  else
    d.lift() = d.lift() + kReleasedRise;
}
GUEST_FUNCTION(kWobblingDiscSection, 0xE00520F0, effect_29_update)

DrawQueueEntry effect_29_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 0, call::effect_29_appendGfx.address});
}
GUEST_FUNCTION(kWobblingDiscSection, 0xE005241C, effect_29_render)

void effect_29_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect29Data d = disc_of(rdram, effect);
  open_effect_gfx(rdram, effect);
  const int32_t life = d.frames_left();
  gfx_append(rdram, gbi::call_list(life == 0 ? kDiscSetupLife0 : life == 1 ? kDiscSetupLife1 : kDiscSetup));

  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), n = frame.alloc<FloatMatrix>();
  // The tip, loaded; the whole shape turned about the view axis.
  fxlib::mtx_translate(rdram, m.address(), d.x(), d.y(), d.z());
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));
  // A vertex is transformed by the matrix in force when it is loaded, so each point below gets its
  // own matrix and the triangles can still be drawn after the pops. The tip is loaded before the
  // turn and takes the translation alone.
  gfx_append(rdram, gbi::vertex(kTipVertex, 1, kTipSlot));
  fxlib::mtx_rotate(rdram, m.address(), d.turn(), 0.0f, 0.0f, 1.0f);
  // This multiplies onto the top matrix without pushing. The stack therefore holds two entries
  // after the centre's matrix, which the two pops after the loop remove.
  gfx_append(rdram, gbi::matrix(gbi::kMatrixNoPush, fix_into_next_slot(rdram, m)));
  // The disc's centre, facing the camera.
  face_current_camera(rdram, m);
  fxlib::mtx_translate(rdram, n.address(), d.sideways(), d.lift(), 0.0f);
  fxlib::mtx_multiply(rdram, n.address(), m.address(), m.address());
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
  gfx_append(rdram, gbi::vertex(kCentreVertex, 1, kCentreSlot));
  for (int32_t i = 0; i < kWobblingDiscRimPoints; ++i) {
    fxlib::mtx_translate(rdram, m.address(), d.rim_x(i), d.rim_y(i), 0.0f);
    // Rim offsets are multiplied onto the centre's matrix, so they are relative to the disc's
    // centre; the pop in each turn of the loop brings that matrix back for the next point.
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
    const auto k = static_cast<uint32_t>(i);
    gfx_append(rdram, gbi::vertex(kRimVertices + 16 * k, 1, kRimSlot + k));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pop_matrix(1));

  constexpr uint32_t kLastRim = kRimSlot + kWobblingDiscRimPoints - 1;
  // The held disc fills the gap at the bottom with two triangles that run to the tip. The released
  // disc closes it with one triangle between the last and first rim points, so the tip is left
  // out.
  if (life >= kWobblingDiscHeldLife) {
    gfx_append(rdram, gbi::triangle(kTipSlot, kCentreSlot, kRimSlot));
    gfx_append(rdram, gbi::triangle(kTipSlot, kLastRim, kCentreSlot));
  } else {
    gfx_append(rdram, gbi::triangle(kLastRim, kRimSlot, kCentreSlot));
  }
  // The fan joins neighbouring rim points to the centre. It stops before the last one, whose far
  // side is handled above.
  for (uint32_t k = kRimSlot; k < kLastRim; ++k)
    gfx_append(rdram, gbi::triangle(k, k + 1, kCentreSlot));
}
GUEST_FUNCTION(kWobblingDiscSection, 0xE0052460, effect_29_appendGfx)

}  // namespace game
