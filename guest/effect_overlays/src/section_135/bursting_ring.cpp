// Effect 0x73, the bursting ring: the entry, update, render and draw of its overlay.

#include "effect_overlays/bursting_ring.h"

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

// Runs a ring of sprites that burst outward from a circle, slow down and start over. Part 0 is a
// header with the place, scale, kind and overall fade; the other parts are sprites placed in a
// flat plane around it. The entry staggers the timers in two halves, and the update restarts,
// fades, scales and moves each sprite by its timer. The draw sets up a camera-facing base matrix
// from the header and lays every started sprite on top of it.
constexpr int32_t kRingEndLife = 16, kRingFadeFrames = 16, kRingFadeStep = 16, kRingFull = 255;
constexpr float kRingRadius = 16.0f, kRingRollOffset = 45.0f, kRingDecay = 0.2f;
constexpr float kRingOutwardSpeeds[kBurstingRingKinds] = {0.1f, 0.2f};
constexpr int32_t kRingRenderMode = 1;

Effect73Part ring_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect73Part>(rdram, effect, i);
}

// The timer is a direct table index, so it must be from 0 up to the cycle less one, which the
// update ensures before calling.
float ring_scale_at(guest::Rdram rdram, int32_t kind, int32_t timer) {
  return kind == 0 ? data::bursting_ring_scales_0(rdram, timer) : data::bursting_ring_scales_1(rdram, timer);
}
int32_t ring_alpha_at(guest::Rdram rdram, int32_t kind, int32_t timer) {
  return kind == 0 ? data::bursting_ring_alphas_0(rdram, timer) : data::bursting_ring_alphas_1(rdram, timer);
}

}  // namespace

EffectObject effect_73_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t sprites,
                            int32_t duration) {
  const EffectObject effect =
      spawn_effect(rdram, kBurstingRingEffectId,
                   {call::effect_73_init.address, call::effect_73_update.address, call::effect_73_render.address});
  const int32_t count = sprites + 1;
  const Effect73Part h = alloc_effect_parts<Effect73Part>(rdram, effect, count, EffectBlock::kAsAllocated);
  h.kind() = kind;
  h.x() = x;
  h.y() = y;
  h.z() = z;
  h.age() = 0;
  h.life() = duration > 0 ? duration : kBurstingRingHeldLife;
  h.alpha() = kRingFull;
  h.scale() = scale;
  const auto cycle = static_cast<float>(kind_row(rdram, data::bursting_ring_cycles, kind));
  // Odd sprites wait half a cycle longer than even ones, so the two halves burst in turn. With a
  // cycle of 20, even sprites start at -1 and burst on the first update, odd ones start at -11 and
  // burst on the eleventh.
  for (int32_t i = 1; i < count; ++i)
    ring_part(rdram, effect, i).timer() = guest::trunc_w(-1.0f - static_cast<float>(i & 1) * cycle * 0.5f);
  return effect;
}
GUEST_FUNCTION(kBurstingRingSection, 0xE00E6000, effect_73_main)

void effect_73_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kBurstingRingSection, 0xE00E6170, effect_73_init)

void effect_73_update(guest::Rdram rdram, EffectObject effect) {
  const Effect73Part h = ring_part(rdram, effect, 0);
  if (!step_effect_life(rdram, effect, h, kRingEndLife, kBurstingRingHeldLife))
    return;
  const int32_t life = h.life(), age = h.age();
  // Runs from 240 at life 15 down to 0.
  if (life < kRingFadeFrames)
    h.alpha() = life * kRingFadeStep;

  const int32_t kind = h.kind();
  const float outward = kRingOutwardSpeeds[kind == 0 ? 0 : 1];
  const int32_t cycle = kind_row(rdram, data::bursting_ring_cycles, kind);
  const double half_step = data::bursting_ring_half_step(rdram);
  const int32_t count = effect.part_count();
  for (int32_t i = 1; i < count; ++i) {
    const Effect73Part s = ring_part(rdram, effect, i);
    int32_t timer = s.timer() + 1;
    if (timer >= cycle)
      timer = 0;
    s.timer() = timer;
    if (timer < 0)
      continue;
    if (timer == 0) {
      // Spaces the sprites evenly, the last one at 360 degrees. The division is sound because the
      // loop body runs only when count is at least 2.
      const float angle = static_cast<float>(i) * 360.0f / static_cast<float>(count - 1);
      // Angle 0 lies on the y axis. With four sprites, sprite 1 is at 90 degrees and so at about
      // (16, 0).
      s.x() = fxlib::sin_deg(rdram, angle) * kRingRadius;
      s.y() = fxlib::cos_deg(rdram, angle) * kRingRadius;
      // Speed is a share of the offset from the centre, so it points straight outward: at (16, 0)
      // kind 0 gets (1.6, 0).
      s.speed_x() = s.x() * outward;
      s.speed_y() = s.y() * outward;
      s.target_speed_x() = 0.0f;
      s.target_speed_y() = 0.0f;
      s.scale() = 1.0f;
      s.roll() = -angle - kRingRollOffset;
    }
    s.alpha() = ring_alpha_at(rdram, kind, timer);
    s.scale() = ring_scale_at(rdram, kind, timer);
    // Sprites whose index matches the age in parity take the full step and the others a share of
    // it, so neighbours in the ring move by different amounts in the same update.
    if ((age & 1) == (i & 1)) {
      s.x() = s.x() + s.speed_x();
      s.y() = s.y() + s.speed_y();
    } else {
      s.x() = static_cast<float>(static_cast<double>(s.x()) + static_cast<double>(s.speed_x()) * half_step);
      s.y() = static_cast<float>(static_cast<double>(s.y()) + static_cast<double>(s.speed_y()) * half_step);
    }
    // Comes after the move, so the first step uses the undamped speed. The target is 0, so each
    // frame keeps four fifths: 1.6 becomes 1.28.
    s.speed_x() = s.speed_x() + (s.target_speed_x() - s.speed_x()) * kRingDecay;
    s.speed_y() = s.speed_y() + (s.target_speed_y() - s.speed_y()) * kRingDecay;
  }
}
GUEST_FUNCTION(kBurstingRingSection, 0xE00E6178, effect_73_update)

DrawQueueEntry effect_73_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kRingRenderMode, 10, call::effect_73_appendGfx.address});
}
GUEST_FUNCTION(kBurstingRingSection, 0xE00E6508, effect_73_render)

void effect_73_nop(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kBurstingRingSection, 0xE00E654C, effect_73_nop)

void effect_73_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect73Part h = ring_part(rdram, effect, 0);
  const int32_t kind = h.kind(), overall = h.alpha();
  open_effect_gfx(rdram, effect);
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), scale = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, m.address(), h.x(), h.y(), h.z());
  const float s = h.scale();
  fxlib::mtx_scale(rdram, scale.address(), s, s, s);
  fxlib::mtx_multiply(rdram, scale.address(), m.address(), m.address());
  // This load pushes the matrix stack and the billboard multiply after it does not, so the single
  // pop at the end restores what was there before.
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));
  gfx_append(rdram, gbi::matrix(gbi::kMatrixNoPush, cameras(rdram, data::current_camera_id(rdram)).billboard_matrix()));
  gfx_append(rdram, gbi::call_list(kind_row(rdram, data::bursting_ring_setup_lists, kind)));
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect73Part p = ring_part(rdram, effect, i);
    // A sprite that has not started yet has only its timer set, and nothing else in it may be
    // drawn from.
    if (p.timer() < 0)
      continue;
    // Reusing m is fine because the base matrix has already been put into its own slot. The
    // position is relative to the header, with z at 0 to stay in the facing plane.
    fxlib::mtx_position(rdram, m.address(), 0.0f, 0.0f, p.roll(), p.scale(), p.x(), p.y(), 0.0f);
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
    // Multiplies the header's fade by the sprite's own alpha: 128 and 200 give 100, and two full
    // values give 254. Only the alpha byte is filled; red, green and blue are 0.
    gfx_append(rdram, gbi::set_prim_color(static_cast<uint32_t>((overall * p.alpha()) >> 8) & 0xFF));
    gfx_append(rdram, gbi::call_list(kind_row(rdram, data::bursting_ring_sprite_lists, kind)));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kBurstingRingSection, 0xE00E6554, effect_73_appendGfx)

}  // namespace game
