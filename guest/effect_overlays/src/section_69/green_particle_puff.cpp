// Effect 0x30, the green particle puff: the entry, update, render and draw of its overlay.

#include "effect_overlays/green_particle_puff.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Over the 30 moving updates, ages 1 to 9 fade in and ages 21 to 30 fade out, with alpha held
// between them. A much shorter life would make the two fades overlap.
constexpr int32_t kGreenPuffLife = 30, kGreenPuffFadeFrames = 10, kGreenPuffFullAlpha = 255;
// Starting at 2 and losing 0.1 an update, a particle climbs for about 20 updates and sinks for the
// last 10.
constexpr float kGreenPuffDepth = 10.0f, kGreenPuffRiseSpeed = 2.0f;
// The pull, taken twice a frame.
constexpr float kGreenPuffPull = 0.05f;
// The wobble's draw from the library's table: 0..50 about 25, the index stepping by 20
// from particle to particle.
constexpr int32_t kGreenPuffWobbleSpread = 50, kGreenPuffWobbleCentre = 25, kGreenPuffWobbleIndexStep = 20;
constexpr float kGreenPuffTurn = 10.0f;
constexpr uint32_t kGreenPuffColour = 0x14641400;

Effect30Data green_puff_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect30Data>(rdram, effect, i);
}

// The result is made signed so that callers can subtract from it and get a negative offset.
int32_t green_puff_rand(guest::Rdram rdram, uint32_t max) {
  return static_cast<int32_t>(call::fxlib_local_rand_int(rdram, max));
}

}  // namespace

// Part 0 holds the puff's centre, timing and alpha. The other parts are particles, stored as
// offsets from that centre.
void effect_30_main(guest::Rdram rdram, int32_t kind, float x, float y, float z) {
  const EffectObject effect =
      spawn_effect(rdram, kGreenParticlePuffEffectId,
                   {call::effect_30_init.address, call::effect_30_update.address, call::effect_30_render.address});
  const Effect30Data puff =
      alloc_effect_parts<Effect30Data>(rdram, effect, kGreenParticlePuffParts, EffectBlock::kCleared);
  puff.kind() = kind;
  puff.x() = x;
  puff.y() = y;
  puff.z() = z;
  puff.life() = kGreenPuffLife;
  puff.age() = 0;
  puff.alpha() = 0;
  for (int32_t k = 1; k < kGreenParticlePuffParts; ++k) {
    const Effect30Data p = green_puff_part(rdram, effect, k);
    p.x() = static_cast<float>(green_puff_rand(rdram, 10) - 5);
    // The 5 is added here but subtracted for x, so particles start above the centre and to both
    // sides of it.
    p.y() = static_cast<float>(green_puff_rand(rdram, 10) + 5);
    p.z() = kGreenPuffDepth;
    p.roll() = static_cast<float>(green_puff_rand(rdram, 360));
    p.yaw() = static_cast<float>(green_puff_rand(rdram, 360));
    // Integer division comes before the cast, so a draw of 57 starts the wobble at 5.0.
    p.wobble() = static_cast<float>(green_puff_rand(rdram, 100) / 10);
    p.x_speed() = 0.0f;
    p.y_speed() = kGreenPuffRiseSpeed;
  }
}
GUEST_FUNCTION(kGreenParticlePuffSection, 0xE0060000, effect_30_main)

void effect_30_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kGreenParticlePuffSection, 0xE00601D8, effect_30_init)

void effect_30_update(guest::Rdram rdram, EffectObject effect) {
  const Effect30Data puff = green_puff_part(rdram, effect, 0);
  const int32_t life = puff.life() - 1;
  puff.life() = life;
  puff.age() = puff.age() + 1;
  // The life of 30 reaches 0 on the 30th update, which still moves the particles. The 31st
  // destroys the effect and must return before touching its parts.
  if (life < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  if (puff.age() < kGreenPuffFadeFrames) {
    const int32_t a = puff.alpha();
    // Alpha moves by a share of what is left up to 255, then drops its fraction, since it is
    // stored as an integer.
    puff.alpha() = guest::trunc_w(static_cast<double>(a) + static_cast<double>(kGreenPuffFullAlpha - a) *
                                                               data::green_particle_puff_fade_in(rdram));
  }
  if (life < kGreenPuffFadeFrames)
    puff.alpha() = guest::trunc_w(static_cast<double>(puff.alpha()) * data::green_particle_puff_fade_out(rdram));
  const double sway = data::green_particle_puff_sway(rdram), damping = data::green_particle_puff_damping(rdram);
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect30Data p = green_puff_part(rdram, effect, i);
    // The index falls by one each update with the life and differs by 20 between neighbours. At
    // life 29 particle 1 uses 49 and particle 2 uses 69; particle 2 reaches 49 twenty updates
    // later.
    const int32_t index = life + kGreenPuffWobbleIndexStep * i;
    const float roll = p.roll();
    // Sway follows twice the roll, so it reverses each quarter turn. It reads the roll from before
    // this update's change.
    const auto w = static_cast<float>(static_cast<double>(fxlib::sin_deg(rdram, roll + roll)) * sway);
    // The new sway is added first and then damped together with the old speed.
    p.x_speed() = static_cast<float>(static_cast<double>(p.x_speed() + w) * damping);
    // The pull is two separate float subtractions, each rounded by itself; a single step of 0.1
    // could differ in the last bits.
    p.y_speed() = p.y_speed() - kGreenPuffPull;
    p.y_speed() = p.y_speed() - kGreenPuffPull;
    p.wobble() = p.wobble() + static_cast<float>(call::fxlib_rand_from_table(rdram, kGreenPuffWobbleSpread, index) -
                                                 kGreenPuffWobbleCentre);
    // Roll and yaw both read the wobble just updated, and each changes by at most 10 degrees. Roll
    // matters for odd particles too: they are drawn without it, but it still drives their sway.
    p.roll() = p.roll() + kGreenPuffTurn * fxlib::sin_deg(rdram, p.wobble());
    p.yaw() = p.yaw() + kGreenPuffTurn * fxlib::cos_deg(rdram, 0.5f * p.wobble());
    p.x() = p.x() + p.x_speed();
    p.y() = p.y() + p.y_speed();
  }
}
GUEST_FUNCTION(kGreenParticlePuffSection, 0xE00601E0, effect_30_update)

DrawQueueEntry effect_30_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 0, call::effect_30_appendGfx.address});
}
GUEST_FUNCTION(kGreenParticlePuffSection, 0xE006040C, effect_30_render)

// No pipe sync opens it and nothing closes it: each particle's matrix holds the puff's
// frame and is popped after it.
void effect_30_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect30Data puff = green_puff_part(rdram, effect, 0);
  const EffectCodeSlot slot(rdram, effect.code_slot());
  gfx_append(rdram, gbi::segment(kEffectGraphicsSegment, gfx_physical(slot.graphics())));
  gfx_append(rdram, gbi::call_list(data::green_particle_puff_setup_list(rdram)));
  // The constant has a zero low byte for alpha: 255 gives 0x146414FF. The mask confines alpha to
  // that byte.
  gfx_append(rdram, gbi::set_prim_color(kGreenPuffColour | (static_cast<uint32_t>(puff.alpha()) & 0xFF)));

  guest::Frame frame(rdram);
  const FloatMatrix s = frame.alloc<FloatMatrix>(), r = frame.alloc<FloatMatrix>();
  const FloatMatrix facing = frame.alloc<FloatMatrix>(), m = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, s.address(), puff.x(), puff.y(), puff.z());
  face_current_camera(rdram, r);
  // The puff's placement is kept in its own matrix and is not put on the stack. It must stay
  // unchanged through the loop, since each particle multiplies it in afresh.
  fxlib::mtx_multiply(rdram, r.address(), s.address(), facing.address());
  for (int32_t k = 1; k < effect.part_count(); ++k) {
    const Effect30Data p = green_puff_part(rdram, effect, k);
    // The lowest bit of the index picks one of two lists, so the two shapes alternate from
    // particle to particle.
    const uint32_t list = data::green_particle_puff_lists(rdram, k & 1);
    fxlib::mtx_translate(rdram, s.address(), p.x(), p.y(), p.z());
    fxlib::mtx_multiply(rdram, s.address(), facing.address(), m.address());
    // Even particles are rolled about z and then yawed about y. Odd ones skip both and stay facing
    // the camera.
    if ((k & 1) == 0) {
      fxlib::mtx_rotate(rdram, s.address(), p.roll(), 0.0f, 0.0f, 1.0f);
      fxlib::mtx_multiply(rdram, s.address(), m.address(), m.address());
      fxlib::mtx_rotate(rdram, s.address(), p.yaw(), 0.0f, 1.0f, 0.0f);
      fxlib::mtx_multiply(rdram, s.address(), m.address(), m.address());
    }
    // The matrix sent is a converted copy, so m and s can be overwritten for the next particle.
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
    gfx_append(rdram, gbi::call_list(list));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
}
GUEST_FUNCTION(kGreenParticlePuffSection, 0xE0060450, effect_30_appendGfx)

}  // namespace game
