// Effect 0x78, the orbiting figures: the entry, update, render and draw of its overlay.

#include "effect_overlays/orbiting_figures.h"

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

// Circles a ring of seven figures around a central one, with one more placed above the ring. The
// entry fills one part record but sets only the flags of the figures, so an update has to place
// them before the first draw. The draw works from back to front by world z: figures at or behind
// the centre, then the central figure, then those in front. Flags in each figure's record decide
// whether it is drawn and whether its moving or its held position counts.
constexpr int32_t kOrbitingUnlimited = 1000, kOrbitingEndFrames = 16;
constexpr int32_t kOrbitingRenderMode = 45, kOrbitingDepth = 10;
constexpr int32_t kOrbitingNoOffsetLevel = 255;
constexpr float kOrbitingRingRise = 50.0f, kOrbitingStartRadius = 80.0f, kOrbitingStartSpeed = 5.0f;
constexpr float kOrbitingStartTop = 50.0f;
constexpr double kOrbitingLevelUnit = 400.0;
constexpr int32_t kOrbitingRingFigures = 7, kOrbitingFullTurn = 360;
constexpr float kOrbitingBackScale = 0.71428573f;  // 0x3F36DB6E
constexpr float kOrbitingFrontScale = 0.67f;       // 0x3F2B851F
constexpr uint32_t kOrbitingSetupList = 0x09005090;
constexpr uint32_t kOrbitingFigurePrim = 0x808080FF, kOrbitingFigureEnv = 0x8080807F;

Effect78Part orbiting_of(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect78Part>(rdram, effect, 0);
}

// Packs the first component into the top byte. The entry's primitive colour 255, 255, 120, 224
// becomes 0xFFFF78E0; the mask keeps a component beyond a byte out of the others.
uint32_t orbiting_rgba(const Effect78Part& p, bool environment) {
  uint32_t word = 0;
  for (uint32_t k = 0; k < 4; ++k)
    word = word << 8 | (static_cast<uint32_t>(environment ? p.env_rgba(k) : p.prim_rgba(k)) & 0xFF);
  return word;
}

struct OrbitingPlace {
  float x, y, z;
};

// The held copy stops following the figure while the held flag is set, so a held figure stays
// where it was although its place on the ring moves on.
OrbitingPlace orbiting_place(const Effect78Figure& f) {
  if ((f.flags() & kOrbitingFigureHeld) != 0)
    return {f.held_x(), f.held_y(), f.held_z()};
  return {f.x(), f.y(), f.z()};
}

void append_orbiting_figure(guest::Rdram rdram, int32_t i, const OrbitingPlace& at, float scale) {
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>();
  fxlib::mtx_position(rdram, m.address(), 0.0f, 0.0f, 0.0f, scale, at.x, at.y, at.z);
  // The display list gets a converted copy in its own slot, so the float matrix is needed only
  // inside this frame. The pop at the end balances this load; without it the matrix stack would
  // grow with each figure.
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));
  gfx_append(rdram, gbi::set_prim_color(kOrbitingFigurePrim));
  gfx_append(rdram, gbi::set_env_color(kOrbitingFigureEnv));
  gfx_append(rdram, gbi::call_list(data::orbiting_figures_first_lists(rdram, i)));
  gfx_append(rdram, gbi::call_list(data::orbiting_figures_second_lists(rdram, i)));
  gfx_append(rdram, gbi::pop_matrix(1));
}

// The drawn figures on one side of the central figure: behind it (z at most its z) or
// in front.
void append_orbiting_side(guest::Rdram rdram, const Effect78Part& p, bool behind) {
  const float centre_z = p.z();
  for (int32_t i = 0; i < kOrbitingFigureCount; ++i) {
    const Effect78Figure f = p.figure(i);
    if ((f.flags() & kOrbitingFigureDrawn) == 0)
      continue;
    const OrbitingPlace at = orbiting_place(f);
    // Both passes make the same comparison and keep opposite results, so a drawn figure lands in
    // exactly one of them. Equal z counts as behind. The test uses the position that will be
    // drawn, so a held figure is sorted by its held z.
    if ((at.z <= centre_z) == behind)
      append_orbiting_figure(rdram, i, at, behind ? kOrbitingBackScale : kOrbitingFrontScale);
  }
}

}  // namespace

EffectObject effect_78_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale,
                            int32_t duration) {
  const EffectObject effect =
      spawn_effect(rdram, kOrbitingFiguresEffectId,
                   {call::effect_78_init.address, call::effect_78_update.address, call::effect_78_render.address});
  const Effect78Part p = alloc_effect_parts<Effect78Part>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.kind() = kind;
  p.x() = x;
  p.y() = y;
  p.z() = z;
  // Zero or a negative duration becomes 1000, the value from which the update no longer counts
  // down. A given duration of 1000 or more acts the same way.
  p.life() = duration <= 0 ? kOrbitingUnlimited : duration;
  p.age() = 0;
  const int32_t prim[4] = {255, 255, 120, 224};
  for (uint32_t k = 0; k < 4; ++k) {
    p.prim_rgba(k) = prim[k];
    p.env_rgba(k) = 255;
  }
  p.scale() = scale;
  p.level() = kOrbitingNoOffsetLevel;
  p.orbit_speed() = kOrbitingStartSpeed;
  p.orbit_angle() = 0.0f;
  p.orbit_radius() = kOrbitingStartRadius;
  p.ring_x() = x;
  p.ring_y() = y + kOrbitingRingRise;
  p.ring_z() = z;
  p.top_height() = kOrbitingStartTop;
  // Only figure 0, the one above the ring, can start undrawn, and only for kind 0.
  for (int32_t i = 0; i < kOrbitingFigureCount; ++i)
    p.figure(i).flags() = i == 0 && kind == 0 ? 0 : kOrbitingFigureDrawn;
  return effect;
}
GUEST_FUNCTION(kOrbitingFiguresSection, 0xE010C000, effect_78_main)

void effect_78_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kOrbitingFiguresSection, 0xE010C1A0, effect_78_init)

void effect_78_update(guest::Rdram rdram, EffectObject effect) {
  const Effect78Part p = orbiting_of(rdram, effect);
  // Sixteen more updates keep the effect alive, this one included, as life runs from 15 to 0.
  // Nothing fades here; the next update destroys it.
  if (take_end_request(effect))
    p.life() = kOrbitingEndFrames;
  if (p.life() < kOrbitingUnlimited)
    p.life() = p.life() - 1;
  p.age() = guest::add32(p.age(), 1);
  // Returns at once, since the figures below belong to the effect just destroyed.
  if (p.life() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // Grows without being wrapped to 360. At the starting speed of 5 degrees a frame, a turn takes
  // 72 frames.
  const float angle = p.orbit_angle() + p.orbit_speed();
  p.orbit_angle() = angle;
  for (int32_t i = 0; i < kOrbitingFigureCount; ++i) {
    const Effect78Figure f = p.figure(i);
    if (i == 0) {
      // Sits on the axis of the ring and does not circle. With the entry's values it is 50 above
      // the ring and so 100 above the effect's own y.
      f.x() = p.ring_x();
      f.y() = p.ring_y() + p.top_height();
      f.z() = p.ring_z();
    } else {
      // Spreads figures 1 to 7 over the turn in whole degrees. The division drops the fraction,
      // giving 0, 51, 102, 154, 205, 257 and 308, so the gaps are 51 or 52 degrees.
      const int32_t offset = guest::divide<int32_t>(kOrbitingFullTurn * (i - 1), kOrbitingRingFigures).quotient;
      const float a = angle + static_cast<float>(offset);
      const float radius = p.orbit_radius();
      f.x() = radius * fxlib::sin_deg(rdram, a) + p.ring_x();
      f.y() = p.ring_y();
      f.z() = radius * fxlib::cos_deg(rdram, a) + p.ring_z();
    }
    // Runs after the move, so the held copy equals the current place until the flag is set and
    // then keeps the last one.
    if ((f.flags() & kOrbitingFigureHeld) == 0) {
      f.held_x() = f.x();
      f.held_y() = f.y();
      f.held_z() = f.z();
    }
  }
}
GUEST_FUNCTION(kOrbitingFiguresSection, 0xE010C1A8, effect_78_update)

DrawQueueEntry effect_78_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kOrbitingRenderMode, kOrbitingDepth, call::effect_78_appendGfx.address});
}
GUEST_FUNCTION(kOrbitingFiguresSection, 0xE010C3B0, effect_78_render)

void effect_78_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect78Part p = orbiting_of(rdram, effect);
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(kOrbitingSetupList));
  append_orbiting_side(rdram, p, true);
  {
    // Lowers the centre as the level drops below 255; at 255, the entry's value, the offset is 0.
    // A level of 155 gives 100 * 400 = 40000 before the divisor from guest data. Only the drawn
    // height changes, not the stored y.
    const double offset = static_cast<double>(static_cast<float>(kOrbitingNoOffsetLevel - p.level())) *
                          kOrbitingLevelUnit / data::orbiting_figures_level_divisor(rdram);
    const auto y = static_cast<float>(static_cast<double>(p.y()) - offset);
    guest::Frame frame(rdram);
    const FloatMatrix placed = frame.alloc<FloatMatrix>(), scaled = frame.alloc<FloatMatrix>();
    fxlib::mtx_translate(rdram, placed.address(), p.x(), y, p.z());
    const auto s = static_cast<float>(static_cast<double>(p.scale()) * data::orbiting_figures_scale_factor(rdram));
    fxlib::mtx_scale(rdram, scaled.address(), s, s, s);
    // The scale is the left factor, so it acts on the model before the translation and does not
    // stretch the position.
    fxlib::mtx_multiply(rdram, scaled.address(), placed.address(), placed.address());
    gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, placed)));
    const CameraRecord camera = cameras(rdram, data::current_camera_id(rdram));
    // Multiplied in without a push, to turn the centre towards the camera. The single pop below
    // therefore removes both matrices.
    gfx_append(rdram, gbi::matrix(gbi::kMatrixNoPush, camera.billboard_matrix()));
    gfx_append(rdram, gbi::set_prim_color(orbiting_rgba(p, false)));
    gfx_append(rdram, gbi::set_env_color(orbiting_rgba(p, true)));
    gfx_append(rdram, gbi::call_list(data::orbiting_figures_centre_first_list(rdram)));
    gfx_append(rdram, gbi::call_list(data::orbiting_figures_centre_second_list(rdram)));
    gfx_append(rdram, gbi::pop_matrix(1));
    // The centre's own lists have run since the first setup, so it is run again before the front
    // figures, which use the same lists as the back ones.
    gfx_append(rdram, gbi::call_list(kOrbitingSetupList));
  }
  append_orbiting_side(rdram, p, false);
}
GUEST_FUNCTION(kOrbitingFiguresSection, 0xE010C3F4, effect_78_appendGfx)

}  // namespace game
