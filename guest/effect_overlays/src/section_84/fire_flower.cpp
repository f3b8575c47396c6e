// The fire flower (effect 0x3f): the entry, init, update, render and draw of its overlay.

#include "effect_overlays/fire_flower.h"

#include <array>

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "effect_overlays/spinning_sprite_burst.h"
#include "game_data/effect_spawn.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// The number of sprites and the duration handed to the burst effect that the start state spawns.
constexpr int32_t kFireFlowerBurstSprites = 7, kFireFlowerBurstDuration = 20;
constexpr float kFireFlowerBurstShift = 10.0f;  // the burst starts this far to the flower's left
constexpr float kFireFlowerRestingOffset = -10.0f;
constexpr float kFireFlowerStartScale = 0.5f, kFireFlowerPulseScale = 1.05f;
constexpr float kFireFlowerTurnStep = 36.0f, kFireFlowerTurns = 720.0f;
constexpr float kFireFlowerParticleSpeed = 8.0f;
constexpr float kFireFlowerParticleReach = 200.0f;  // in the pulsing state a particle past it starts again
constexpr float kFireFlowerParticleLift = 16.0f;    // the particles' frame above the flower's
// The updates each state lasts (states 1 to 5).
constexpr int32_t kFireFlowerGrowTime = 8, kFireFlowerOpenTime = 2, kFireFlowerRipeTime = 15;
constexpr int32_t kFireFlowerPulseTime = 45, kFireFlowerShiftTime = 10;
// The order is part of the logic: a state is left by adding 1, and the particles are shown over
// the range from the pulse to the turn. A new state has to be put in its place in the sequence.
enum FireFlowerState : int32_t {
  kFireFlowerStart,
  kFireFlowerGrow,
  kFireFlowerOpen,
  kFireFlowerRipe,
  kFireFlowerPulse,
  kFireFlowerShift,
  kFireFlowerTurn
};

// The graphics: the lists of the particles and the flower, and the texture strip of
// 0x200-byte frames at the start of the graphics.
constexpr uint32_t kFireFlowerParticleSetup = 0x09000DE0, kFireFlowerParticleList = 0x09000ED8,
                   kFireFlowerOtherParticleList = 0x09000EB8;
constexpr uint32_t kFireFlowerSetup = 0x09000D40, kFireFlowerList = 0x09000EF8;
constexpr uint32_t kFireFlowerStrip = 0x09000000, kFireFlowerFrameBytes = 0x200;
// Frames are counted from 0, so the strip's fourth and last one is 3.
constexpr int32_t kFireFlowerLastFrame = 3;
constexpr uint32_t kFireFlowerRed = 0xFF000000;
constexpr uint32_t kFireFlowerTextureImage = 0xFD48000F;
// The loads of the two frames after their texture images: tile 0 on the first, tile 1 on the second.
constexpr std::array<gbi::Command, 6> kFireFlowerFirstLoad = {{{0xF5480400, 0x07054150},
                                                               {0xE6000000, 0},
                                                               {0xF4000000, 0x0703E07C},
                                                               {0xE7000000, 0},
                                                               {0xF5400400, 0x00054150},
                                                               {0xF2000000, 0x0007C07C}}};
constexpr std::array<gbi::Command, 6> kFireFlowerSecondLoad = {{{0xF5480480, 0x07054150},
                                                                {0xE6000000, 0},
                                                                {0xF4000000, 0x0703E07C},
                                                                {0xE7000000, 0},
                                                                {0xF5400480, 0x01054150},
                                                                {0xF2000000, 0x0107C07C}}};

FireFlowerData fire_flower_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<FireFlowerData>(rdram, effect, i);
}

// The update and the draw share this test, so particles move in just the states in which they are
// drawn.
bool fire_flower_particles_shown(int32_t state) { return state >= kFireFlowerPulse && state <= kFireFlowerTurn; }

// The frame `k` frames before the strip's fourth; none lies before the first, which
// stands in for the second image of the last frame (its weight, the environment alpha,
// is 0 there).
uint32_t fire_flower_frame_image(int32_t k) {
  // Frame 0 of the flower shows the strip's end: k is 3 for its first image, at 0x09000600, and 2
  // for its second, at 0x09000400. Frame 3 asks for 0 and -1, and both give 0x09000000.
  const int32_t at = k < 0 ? 0 : k;
  return kFireFlowerStrip + static_cast<uint32_t>(at) * kFireFlowerFrameBytes;
}

void fire_flower_next_state(FireFlowerData flower) {
  // The update raises the count before the state's step, so a new state sees 1 on its first
  // update, not 0.
  flower.state_time() = 0;
  flower.state() = flower.state() + 1;
}

// One state's test: false while it lasts, true on the update that leaves it.
bool fire_flower_state_over(FireFlowerData flower, int32_t time, int32_t lasts) {
  // A state that lasts n updates sees times 1 to n - 1 here as false; on time n it is left, and
  // the caller makes no other change. What the update before set, such as scale or frame, is
  // therefore drawn once more.
  if (time < lasts)
    return false;
  fire_flower_next_state(flower);
  return true;
}

}  // namespace

EffectObject fire_flower_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, int32_t state_time) {
  const EffectObject effect = spawn_effect(
      rdram, kFireFlowerEffectId,
      {call::fire_flower_init.address, call::fire_flower_update.address, call::fire_flower_render.address});
  // Part 0 is the flower and the others are its particles. They share one layout, but a particle's
  // position is an offset within the flower's frame, not a place in the world.
  const FireFlowerData flower =
      alloc_effect_parts<FireFlowerData>(rdram, effect, kFireFlowerParts, EffectBlock::kAsAllocated);
  flower.kind() = kind;
  flower.state() = kFireFlowerStart;
  flower.x() = x;
  flower.y() = y;
  flower.z() = z;
  flower.yaw() = 0.0f;
  flower.side_offset() = kFireFlowerRestingOffset;
  flower.scale() = kFireFlowerStartScale;
  flower.frame() = 0;
  flower.env_alpha() = 0;
  flower.prim_alpha() = 255;
  flower.state_time() = state_time;
  flower.age() = 0;
  for (int32_t i = 1; i < kFireFlowerParts; ++i) {
    const FireFlowerData p = fire_flower_part(rdram, effect, i);
    p.shape() = 1;
    p.x() = 0.0f;
    p.y() = 0.0f;
    p.z() = 0.0f;
    p.velocity_x() = kFireFlowerParticleSpeed;
    p.velocity_y() = 0.0f;
    // The draw is made signed before the subtraction, so a small draw gives a negative speed
    // instead of wrapping round.
    p.velocity_z() = static_cast<float>(static_cast<int32_t>(call::fxlib_local_rand_int(rdram, 20)) - 8);
    p.acceleration_y() =
        static_cast<float>(static_cast<double>(static_cast<int32_t>(call::fxlib_local_rand_int(rdram, 10)) - 5) *
                           data::fire_flower_rise_factor(rdram));
    // The draw applies the roll after the offset, so this angle sets the direction in which the
    // particle's whole path leaves the flower.
    p.roll() = static_cast<float>(static_cast<int32_t>(call::fxlib_local_rand_int(rdram, 80)) + 5);
    p.prim_alpha() = 255;
    p.state_time() = 10;
    // Particles set off one after another. The counts run down only once the particles are shown,
    // so the delays are measured from the pulse and not from the spawn.
    p.start_delay() = i - 1;
  }
  return effect;
}
GUEST_FUNCTION(kFireFlowerSection, 0xE007E000, fire_flower_main)

void fire_flower_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kFireFlowerSection, 0xE007E1FC, fire_flower_init)

namespace {

// The flower's own state over its frames t: the burst, the growth, the opening, the
// ripening, the pulse, the shift and the turn that fades it out.
void fire_flower_step(guest::Rdram rdram, FireFlowerData flower, int32_t t) {
  // The sequence takes 1 update for the start, then 8, 2, 15, 45 and 10 for the timed states and
  // 20 for the turn: 101 in all, and the next update destroys the effect.
  switch (flower.state()) {
    case kFireFlowerStart:
      // The burst is a separate effect, so it is loaded before its entry is called.
      fxlib::load_effect(rdram, kSpinningSpriteBurstEffectId);
      effects::spawn_effect_2d(rdram, 0, flower.x() - kFireFlowerBurstShift, flower.y(), flower.z(),
                               kFireFlowerBurstSprites, kFireFlowerBurstDuration);
      flower.frame() = 0;
      flower.env_alpha() = 0;
      fire_flower_next_state(flower);
      break;
    case kFireFlowerGrow:
      if (!fire_flower_state_over(flower, t, kFireFlowerGrowTime)) {
        // The table is read at times 1 to 7; on time 8 the state is left and the last scale stays.
        flower.scale() = static_cast<float>(static_cast<double>(data::fire_flower_grow_scales(rdram, t).get()) *
                                            data::fire_flower_grow_factor(rdram));
        flower.frame() = 0;
        flower.env_alpha() = 0;
      }
      break;
    case kFireFlowerOpen:
      if (!fire_flower_state_over(flower, t, kFireFlowerOpenTime))
        flower.frame() = 1;
      break;
    case kFireFlowerRipe:
      if (!fire_flower_state_over(flower, t, kFireFlowerRipeTime))
        flower.frame() = 2;
      break;
    case kFireFlowerPulse:
      if (!fire_flower_state_over(flower, t, kFireFlowerPulseTime)) {
        flower.frame() = kFireFlowerLastFrame;
        flower.side_offset() = 0.0f;
        // Even times draw the flower at 1.05 and odd ones at 1. The last time that sets it is 44,
        // so the flower keeps 1.05 through the shift and the turn, which do not touch the scale.
        flower.scale() = t % 2 == 0 ? kFireFlowerPulseScale : 1.0f;
      }
      break;
    case kFireFlowerShift:
      if (!fire_flower_state_over(flower, t, kFireFlowerShiftTime)) {
        // The flower goes back to the first picture and to the side offset it had before the
        // pulse.
        flower.frame() = 0;
        flower.side_offset() = kFireFlowerRestingOffset;
      }
      break;
    case kFireFlowerTurn: {
      const float yaw = flower.yaw() + kFireFlowerTurnStep;
      flower.yaw() = yaw;
      // The fraction is dropped on each update, so the alpha falls in whole numbers. The fade
      // belongs to this state alone; until now the alpha has been 255.
      flower.prim_alpha() = guest::trunc_w(static_cast<double>(flower.prim_alpha()) * data::fire_flower_fade(rdram));
      flower.frame() = 0;
      // Twenty steps of 36 degrees make 720, two full turns. The end state set here is met at the
      // top of the next update, so the final yaw can still be drawn.
      if (yaw >= kFireFlowerTurns) {
        flower.yaw() = kFireFlowerTurns;
        flower.state() = kFireFlowerEndState;
      }
      break;
    }
    default:  // past the sequence (or below it): only the particle step, which does nothing
      break;
  }
}

// The particles set off after their delays and fly; in the pulse those past their reach
// start again.
void fire_flower_move_particles(guest::Rdram rdram, EffectObject effect, int32_t state) {
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const FireFlowerData p = fire_flower_part(rdram, effect, i);
    // A particle moves on the same update that brings its delay to 0. Delays 0 and 1 thus both
    // start on the first particle update, delay 2 on the second.
    if (p.start_delay() >= 1) {
      p.start_delay() = p.start_delay() - 1;
      if (p.start_delay() >= 1)
        continue;
    }
    // The speed is raised before it is used, so the first step already has one share of
    // acceleration in it.
    p.velocity_y() = p.velocity_y() + p.acceleration_y();
    p.x() = p.x() + p.velocity_x();
    p.z() = p.z() + p.velocity_z();
    p.y() = p.y() + p.velocity_y();
    // At 8 an update the particle is at 200 after 25 moves, which is not past the reach; the 26th
    // takes it to 208 and it is put back at 0 before it can be drawn there.
    if (state == kFireFlowerPulse && p.x() > kFireFlowerParticleReach) {
      p.x() = 0.0f;
      p.y() = 0.0f;
      p.z() = 0.0f;
      // The vertical speed is the one that builds up, so it is cleared. With the other speeds, the
      // acceleration and the roll unchanged, the particle flies the same path again.
      p.velocity_y() = 0.0f;
    }
  }
}

}  // namespace

void fire_flower_update(guest::Rdram rdram, EffectObject effect) {
  const FireFlowerData flower = fire_flower_part(rdram, effect, 0);
  flower.age() = guest::add32(flower.age(), 1);
  const int32_t t = guest::add32(flower.state_time(), 1);
  flower.state_time() = t;
  // The test comes before the step, and the return keeps the destroyed effect's parts from being
  // used below.
  if (flower.state() == kFireFlowerEndState) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  fire_flower_step(rdram, flower, t);
  // The state is read again because the step may have changed it. On the update that enters the
  // pulse the particles already move; on the one that leaves it they are no longer sent back.
  const int32_t state = flower.state();
  if (!fire_flower_particles_shown(state))
    return;
  fire_flower_move_particles(rdram, effect, state);
}
GUEST_FUNCTION(kFireFlowerSection, 0xE007E204, fire_flower_update)

DrawQueueEntry fire_flower_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 0, call::fire_flower_appendGfx.address});
}
GUEST_FUNCTION(kFireFlowerSection, 0xE007E508, fire_flower_render)

void fire_flower_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const FireFlowerData flower = fire_flower_part(rdram, effect, 0);
  open_effect_gfx(rdram, effect);

  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), n = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, m.address(), flower.x(), flower.y(), flower.z());
  face_current_camera(rdram, n);
  fxlib::mtx_multiply(rdram, n.address(), m.address(), m.address());
  // This matrix, the flower's place turned to the camera, is the base for both the particles and
  // the flower. Side offset, lift and particle paths are therefore measured along the
  // camera-facing axes, not the world's.
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));
  gfx_append(rdram, gbi::set_prim_color(kFireFlowerRed | (static_cast<uint32_t>(flower.prim_alpha()) & 0xFF)));
  gfx_append(rdram, gbi::set_env_color(kFireFlowerRed | (static_cast<uint32_t>(flower.env_alpha()) & 0xFF)));

  if (fire_flower_particles_shown(flower.state())) {
    fxlib::mtx_translate(rdram, m.address(), 0.0f, kFireFlowerParticleLift, 0.0f);
    // The lifted frame stays in force for the whole loop and is popped after it, so the flower
    // below is drawn without the lift.
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
    gfx_append(rdram, gbi::call_list(kFireFlowerParticleSetup));
    for (int32_t i = 1; i < effect.part_count(); ++i) {
      const FireFlowerData p = fire_flower_part(rdram, effect, i);
      // A waiting particle is still at its start point, so it is left out until its delay has run
      // down to 0.
      if (p.start_delay() != 0)
        continue;
      // The roll is put in m first and the offset multiplied in front of it, so a vertex is moved
      // and then rolled about the flower's axis. The other order would spin each particle in place
      // and send them all along x.
      fxlib::mtx_rotate(rdram, m.address(), p.roll(), 0.0f, 0.0f, 1.0f);
      fxlib::mtx_translate(rdram, n.address(), p.x(), p.y(), p.z());
      fxlib::mtx_multiply(rdram, n.address(), m.address(), m.address());
      gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
      gfx_append(rdram, gbi::call_list(p.shape() != 0 ? kFireFlowerParticleList : kFireFlowerOtherParticleList));
      gfx_append(rdram, gbi::pop_matrix(1));
    }
    gfx_append(rdram, gbi::pop_matrix(1));
  }

  gfx_append(rdram, gbi::call_list(kFireFlowerSetup));
  const int32_t k = flower.frame();
  // Each image command has to come just before its own load, since the load reads from the image
  // set last. The two loads bring in neighbouring frames of the strip.
  gfx_append(rdram, gbi::Command{kFireFlowerTextureImage, fire_flower_frame_image(kFireFlowerLastFrame - k)});
  gfx_append(rdram, kFireFlowerFirstLoad);
  gfx_append(rdram, gbi::Command{kFireFlowerTextureImage, fire_flower_frame_image(kFireFlowerLastFrame - 1 - k)});
  gfx_append(rdram, kFireFlowerSecondLoad);

  // A vertex meets these steps in reverse: it is turned by the yaw, scaled, then moved sideways.
  // The flower thus spins about its own upright axis, and the scale does not change the side
  // offset.
  fxlib::mtx_translate(rdram, m.address(), flower.side_offset(), 0.0f, 0.0f);
  fxlib::mtx_scale(rdram, n.address(), flower.scale(), flower.scale(), flower.scale());
  fxlib::mtx_multiply(rdram, n.address(), m.address(), m.address());
  fxlib::mtx_rotate(rdram, n.address(), flower.yaw(), 0.0f, 1.0f, 0.0f);
  fxlib::mtx_multiply(rdram, n.address(), m.address(), m.address());
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
  gfx_append(rdram, gbi::call_list(kFireFlowerList));
  // The first pop answers the flower's own matrix, the second the camera-facing base loaded at the
  // start.
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kFireFlowerSection, 0xE007E54C, fire_flower_appendGfx)

}  // namespace game
