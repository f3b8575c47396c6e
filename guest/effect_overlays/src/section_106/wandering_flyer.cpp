// Effect 0x55, the wandering flyer: the entry, update, render and draw of its overlay.

#include "effect_overlays/wandering_flyer.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Flies a small animated model about the point where it was created. At intervals the update picks
// a random target near home and turns it into a unit velocity and a heading, and otherwise it
// keeps adding the same velocity. One phase counter drives both the bobbing height and the
// animation frame, which the draw looks up when it builds the matrix and loads the vertices. After
// an end request the model flies on for a long countdown and fades only over its last counts.
constexpr int32_t kWanderingFlyerEndLife = 900, kWanderingFlyerFadeFrames = 16;
constexpr float kWanderingFlyerRadius = 50.0f, kWanderingFlyerHeightRange = 30.0f;
// A target's angle in whole degrees, and its countdown of 10 to 110 frames.
constexpr int32_t kWanderingFlyerAngles = 359, kWanderingFlyerWaitRange = 100, kWanderingFlyerWaitBase = 10;
constexpr float kWanderingFlyerBobUnit = 0.3f, kWanderingFlyerSize = 0.02f;
constexpr uint32_t kWanderingFlyerSetupList = 0x09003880, kWanderingFlyerTriangles = 0x09003DC8;
// The vertex block of each animation frame: six vertices of 16 bytes.
constexpr uint32_t kWanderingFlyerVertices = 0x09002D40, kWanderingFlyerFrameVertices = 6;

Effect55Data wandering_flyer_record(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect55Data>(rdram, effect, 0);
}

// A new target round home, the countdown to the next, and the flight toward it: a unit
// velocity and the heading it gives.
void wandering_flyer_retarget(guest::Rdram rdram, const Effect55Data& d) {
  // The target lies on the circle of the given radius about home: an angle of 90 puts it the full
  // radius along x with z unchanged.
  const float angle = static_cast<float>(fxlib::game_rand_int(rdram, kWanderingFlyerAngles));
  const float radius = d.radius();
  const float tx = d.home_x() + radius * fxlib::sin_deg(rdram, angle);
  // The random part starts at 0, so a target lies from home's height up to the whole part of the
  // height range above it, not below home.
  const float ty = d.home_y() + static_cast<float>(fxlib::game_rand_int(rdram, guest::trunc_w(d.height_range())));
  const float tz = d.home_z() + radius * fxlib::cos_deg(rdram, angle);
  // The countdown has no link to the distance, so the flyer may turn before it reaches the target
  // or fly past it.
  d.countdown() = fxlib::game_rand_int(rdram, kWanderingFlyerWaitRange) + kWanderingFlyerWaitBase;
  float dx = tx - d.x(), dy = ty - d.y(), dz = tz - d.z();
  // A target equal to the present position has no direction, and its length of 0 would be divided
  // by below. Home is tried next, and if the flyer is at home as well it goes along x.
  if (dx == 0.0f && dy == 0.0f && dz == 0.0f) {
    dx = d.home_x() - d.x();
    dy = d.home_y() - d.y();
    dz = d.home_z() - d.z();
    if (dx == 0.0f && dy == 0.0f && dz == 0.0f) {
      dx = 1.0f;
      dy = 0.0f;
      dz = 0.0f;
    }
  }
  // Scales the direction to length 1, which fixes the speed at one unit an update: a difference of
  // 3, 0, 4 gives 0.6, 0, 0.8.
  const float inverse = 1.0f / fxlib::sqrtf(rdram, dx * dx + dy * dy + dz * dz);
  d.velocity_x() = dx * inverse;
  d.velocity_y() = dy * inverse;
  d.velocity_z() = dz * inverse;
  // Only the x and z parts count, so climbing or sinking does not tilt or turn the model.
  d.heading() = fxlib::atan2(rdram, 0.0f, 0.0f, -d.velocity_x(), d.velocity_z());
}

}  // namespace

EffectObject effect_55_main(guest::Rdram rdram, int32_t kind, float x, float y, float z) {
  const EffectObject effect =
      spawn_effect(rdram, kWanderingFlyerEffectId,
                   {call::effect_55_init.address, call::effect_55_update.address, call::effect_55_render.address});
  const Effect55Data d = alloc_effect_parts<Effect55Data>(rdram, effect, 1, EffectBlock::kAsAllocated);
  d.kind() = kind;
  d.life() = kWanderingFlyerUnlimited;
  d.age() = 0;
  d.x() = x;
  d.y() = y;
  d.z() = z;
  d.home_x() = x;
  d.home_y() = y;
  d.home_z() = z;
  d.fade_level() = 255;
  d.phase() = 0;
  // At 0 the first update retargets before it moves anything, which is what gives the velocity and
  // heading their first values; they are not set here.
  d.countdown() = 0;
  d.radius() = kWanderingFlyerRadius;
  d.height_range() = kWanderingFlyerHeightRange;
  return effect;
}
GUEST_FUNCTION(kWanderingFlyerSection, 0xE00AA000, effect_55_main)

void effect_55_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kWanderingFlyerSection, 0xE00AA104, effect_55_init)

void effect_55_update(guest::Rdram rdram, EffectObject effect) {
  const Effect55Data d = wandering_flyer_record(rdram, effect);
  // The count is already 899 by the end of this update, and the flyer is destroyed when it drops
  // below 0.
  if (take_end_request(effect))
    d.life() = kWanderingFlyerEndLife;
  if (d.life() < kWanderingFlyerUnlimited)
    d.life() = d.life() - 1;
  d.age() = d.age() + 1;
  const int32_t life = d.life();
  if (life < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // Runs from 240 at life 15 down to 0, so nearly the whole countdown passes at the earlier
  // brightness.
  if (life < kWanderingFlyerFadeFrames)
    d.fade_level() = 16 * life;
  d.countdown() = d.countdown() - 1;
  // Comes before the move below, so a new course takes effect in the same update. A countdown of
  // 10 gives ten moves before the next target.
  if (d.countdown() < 1)
    wandering_flyer_retarget(rdram, d);
  const int32_t phase = d.phase() + kWanderingFlyerPhaseStep;
  // One subtraction keeps the phase below kWanderingFlyerPhases as long as the step is not larger
  // than that count. The draw indexes a table and the vertex blocks with it.
  d.phase() = phase >= kWanderingFlyerPhases ? phase - kWanderingFlyerPhases : phase;
  d.x() = d.x() + d.velocity_x();
  d.y() = d.y() + d.velocity_y();
  d.z() = d.z() + d.velocity_z();
}
GUEST_FUNCTION(kWanderingFlyerSection, 0xE00AA10C, effect_55_update)

DrawQueueEntry effect_55_render(guest::Rdram rdram, EffectObject effect) {
  // Only queues effect_55_appendGfx, which reads the record when it runs.
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 0, call::effect_55_appendGfx.address});
}
GUEST_FUNCTION(kWanderingFlyerSection, 0xE00AA3C0, effect_55_render)

void effect_55_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect55Data d = wandering_flyer_record(rdram, effect);
  const int32_t phase = d.phase();
  open_effect_gfx(rdram, effect);

  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  // The bob is added only to the drawn height, not to the stored y, so it neither builds up nor
  // affects the course. A table value of 10 lifts the model by 3.
  const float bob = static_cast<float>(data::wandering_flyer_bobs(rdram, phase).get()) * kWanderingFlyerBobUnit;
  fxlib::mtx_translate(rdram, m.address(), d.x(), d.y() + bob, d.z());
  fxlib::mtx_rotate(rdram, step.address(), d.heading(), 0.0f, 1.0f, 0.0f);
  // Each later matrix goes on the left, so the model is scaled first, then turned about y, then
  // moved. The matrix named step is scratch, holding first the turn and then the scale.
  fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
  fxlib::mtx_scale(rdram, step.address(), kWanderingFlyerSize, kWanderingFlyerSize, kWanderingFlyerSize);
  fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));
  // The level goes into the three colour channels and alpha stays full, so the model fades toward
  // black through this colour.
  const uint32_t grey = static_cast<uint32_t>(d.fade_level()) & 0xFF;
  gfx_append(rdram, gbi::set_prim_color(grey << 24 | grey << 16 | grey << 8 | 0xFF));
  gfx_append(rdram, gbi::call_list(kWanderingFlyerSetupList));
  gfx_append(rdram, gbi::call_list(kind_row(rdram, data::wandering_flyer_lists, d.kind())));
  // Six vertices of 16 bytes make 96 bytes a phase, so phase 2 starts 192 bytes into the block.
  const uint32_t block = kWanderingFlyerVertices + 16u * kWanderingFlyerFrameVertices * static_cast<uint32_t>(phase);
  // Loads the six vertices from buffer index 0. It has to come before the triangle list, which is
  // shared by all phases and draws whatever is loaded.
  gfx_append(rdram, gbi::vertex(block, kWanderingFlyerFrameVertices, 0));
  gfx_append(rdram, gbi::call_list(kWanderingFlyerTriangles));
  // Takes off the one matrix loaded above.
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kWanderingFlyerSection, 0xE00AA404, effect_55_appendGfx)

}  // namespace game
