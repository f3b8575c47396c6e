// Effect 0x2d, the spinning sprite burst: the entry, update, render and draw of its overlay.

#include "effect_overlays/spinning_sprite_burst.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

constexpr double kSpinningLaunchSpeed = 8.0;
constexpr float kSpinningSpinSpeed = 20.0f;
// The two ranges leave a gap. With 6 or more frames left the early damping acts, with 4 or fewer
// the late one, and at exactly 5 the speeds carry over unchanged.
constexpr int32_t kSpinningEarlyDampingFrom = 6, kSpinningLateDampingBelow = 5;
// Red 220, green 220, blue 40, alpha 230. The alpha is constant, so the burst goes away by
// shrinking and not by fading.
constexpr uint32_t kSpinningBurstColour = 0xDCDC28E6;
// The graphics' lists: the set-up and one sprite.
constexpr uint32_t kSpinningBurstSetupList = 0x09000440, kSpinningSpriteList = 0x090004F0;

Effect2DData spinning_burst_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect2DData>(rdram, effect, i);
}

// The product is formed in double and rounded to float once, at the end.
float spinning_scaled(float value, double factor) { return static_cast<float>(static_cast<double>(value) * factor); }

}  // namespace

// Part 0 holds the burst's centre and timing, and the sprites follow as offsets from that centre.
// Update moves the offsets, and the draw adds the centre through the outer matrix.
void effect_2d_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, int32_t sprites, int32_t duration) {
  const EffectObject effect =
      spawn_effect(rdram, kSpinningSpriteBurstEffectId,
                   {call::effect_2d_init.address, call::effect_2d_update.address, call::effect_2d_render.address});
  const Effect2DData burst = alloc_effect_parts<Effect2DData>(rdram, effect, sprites + 1, EffectBlock::kCleared);
  burst.frames_left() = duration;
  burst.elapsed() = 0;
  burst.duration() = duration;
  burst.kind() = static_cast<uint16_t>(kind);
  burst.x() = x;
  burst.y() = y;
  burst.z() = z;
  int32_t numerator = 0;
  for (int32_t i = 1; i <= sprites; ++i, numerator += 360) {
    const Effect2DData s = spinning_burst_part(rdram, effect, i);
    // Angles are whole degrees, spread by integer division of a running multiple of 360. Seven
    // sprites get 0, 51, 102, 154 and so on. The division sits inside the loop, so a count of 0
    // does not reach it.
    const auto direction = static_cast<float>(numerator / sprites);
    s.x() = 0.0f;
    s.y() = 0.0f;
    s.z() = 0.0f;
    // Sine drives x and cosine drives y, so direction 0 launches along +y and 90 along +x, both at
    // speed 8.
    s.velocity_x() = spinning_scaled(fxlib::sin_deg(rdram, direction), kSpinningLaunchSpeed);
    s.velocity_y() = spinning_scaled(fxlib::cos_deg(rdram, direction), kSpinningLaunchSpeed);
    s.velocity_z() = 0.0f;
    s.spin() = 0.0f;
    s.spin_speed() = kSpinningSpinSpeed;
    s.scale() = 1.0f;
  }
}
GUEST_FUNCTION(kSpinningSpriteBurstSection, 0xE005A000, effect_2d_main)

void effect_2d_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kSpinningSpriteBurstSection, 0xE005A1F4, effect_2d_init)

void effect_2d_update(guest::Rdram rdram, EffectObject effect) {
  const Effect2DData burst = spinning_burst_part(rdram, effect, 0);
  burst.elapsed() = burst.elapsed() + 1;
  const int32_t left = burst.frames_left() - 1;
  burst.frames_left() = left;
  // A duration of 20 gives 20 moving updates and is destroyed on the 21st; a duration of 0 ends on
  // the first. The return keeps the loop off the parts of a destroyed effect.
  if (left < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  const double early = data::spinning_sprite_burst_early_damping(rdram),
               late = data::spinning_sprite_burst_late_damping(rdram);
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect2DData s = spinning_burst_part(rdram, effect, i);
    if (left >= kSpinningEarlyDampingFrom) {
      s.velocity_x() = spinning_scaled(s.velocity_x(), early);
      s.velocity_y() = spinning_scaled(s.velocity_y(), early);
      s.velocity_z() = spinning_scaled(s.velocity_z(), early);
    }
    if (left < kSpinningLateDampingBelow) {
      // The spin slows in the closing frames alone, and it uses the early factor while the
      // velocities beside it use the late one.
      s.spin_speed() = spinning_scaled(s.spin_speed(), early);
      s.velocity_x() = spinning_scaled(s.velocity_x(), late);
      s.velocity_y() = spinning_scaled(s.velocity_y(), late);
      s.velocity_z() = spinning_scaled(s.velocity_z(), late);
    }
    // Comparing twice the frames left with the duration finds the second half without a division.
    // A duration of 20 starts shrinking at 9 left, and 15 starts at 7.
    if (guest::add32(left, left) < burst.duration()) {
      const float scale = s.scale();
      // The step is a share of the present scale, so the sprite loses less in each update as it
      // gets smaller.
      s.scale() = static_cast<float>(static_cast<double>(scale) +
                                     static_cast<double>(-scale) * data::spinning_sprite_burst_shrink(rdram));
    }
    s.x() = s.x() + s.velocity_x();
    s.y() = s.y() + s.velocity_y();
    // Depth is pinned to zero, which keeps the sprites in the single plane that the draw turns to
    // the camera.
    s.z() = 0.0f;
    s.spin() = s.spin() + s.spin_speed();
  }
}
GUEST_FUNCTION(kSpinningSpriteBurstSection, 0xE005A1FC, effect_2d_update)

DrawQueueEntry effect_2d_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kEffectRenderMode, 0, call::effect_2d_appendGfx.address});
}
GUEST_FUNCTION(kSpinningSpriteBurstSection, 0xE005A3B0, effect_2d_render)

void effect_2d_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect2DData burst = spinning_burst_part(rdram, effect, 0);
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(kSpinningBurstSetupList));

  // The two matrices are scratch space in guest memory, reused for each sprite. What the display
  // list refers to is the converted copy from fix_into_next_slot, so overwriting m afterwards
  // leaves earlier commands intact.
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), n = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, m.address(), burst.x(), burst.y(), burst.z());
  face_current_camera(rdram, n);
  // Facing is combined with the centre's translation, and the result is written back over m.
  // Operand order matters in these products, so swapping the first two arguments would place the
  // burst differently.
  fxlib::mtx_multiply(rdram, n.address(), m.address(), m.address());
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
  gfx_append(rdram, gbi::set_prim_color(kSpinningBurstColour));
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect2DData s = spinning_burst_part(rdram, effect, i);
    fxlib::mtx_translate(rdram, m.address(), s.x(), s.y(), s.z());
    fxlib::mtx_rotate(rdram, n.address(), s.spin(), 0.0f, 0.0f, 1.0f);
    fxlib::mtx_multiply(rdram, n.address(), m.address(), m.address());
    // Scale is combined last and leaves depth at 1. The sprite's own matrix holds its offset, spin
    // and size; the burst's placement comes from the matrix already on the stack.
    fxlib::mtx_scale(rdram, n.address(), s.scale(), s.scale(), 1.0f);
    fxlib::mtx_multiply(rdram, n.address(), m.address(), m.address());
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
    gfx_append(rdram, gbi::call_list(kSpinningSpriteList));
    // Each sprite's matrix is popped before the next is loaded, so sprites do not inherit each
    // other's transforms. The pop after the loop removes the burst's matrix.
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kSpinningSpriteBurstSection, 0xE005A3F4, effect_2d_appendGfx)

}  // namespace game
