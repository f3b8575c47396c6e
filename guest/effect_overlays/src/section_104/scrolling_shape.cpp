// Effect 0x53, the scrolling shape: the entry, update, render and draw of its overlay.

#include "effect_overlays/scrolling_shape.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

// Draws a fixed shape with two texture layers that scroll independently. The record keeps four
// offsets, an s and t pair for each layer, together with their steps; the update advances and
// wraps them, and the draw turns each pair into the window of tile 0 or 1. Life and age set an
// alpha that reaches the drawing through the environment colour. The effect is created held and
// goes away only after an end request has run its life out.
constexpr int32_t kScrollEndLife = 30, kScrollFadeFrames = 16, kScrollFadeStep = 16, kScrollStartAlpha = 255;
// In texels, as s and t of layer 0, then s and t of layer 1. Because the update applies the last
// three twice, the net movement each time is 1.2, 0.8, -2.0 and 0.8.
constexpr float kScrollSteps[4] = {1.2f, 0.4f, -1.0f, 0.4f};
// For the jump at the wrap not to show, 128 texels have to be a whole number of texture repeats.
constexpr float kScrollWrap = 128.0f;
constexpr float kScrollScale = 0.96f;
constexpr uint32_t kScrollPrimColour = 0x0000007F;
constexpr uint64_t kScrollCombine = 0xFFFFA7FFFF17723Full;
constexpr uint32_t kScrollSetupList = 0x09001000, kScrollShapeList = 0x09001418;
constexpr uint32_t kScrollWindow = 252;  // 64 texels less one, in quarter texels

Effect53Data scroll_of(guest::Rdram rdram, EffectObject effect) { return effect_part<Effect53Data>(rdram, effect, 0); }

// An offset brought back into 0 to 128 by one turn of 128.
float scroll_wrapped(float v) {
  // One correction is enough because an update moves an offset by far less than 128. An offset of
  // -2 becomes 126, while exactly 128 is left alone.
  if (v < 0.0f)
    return v + kScrollWrap;
  if (v > kScrollWrap)
    return v - kScrollWrap;
  return v;
}

}  // namespace

EffectObject effect_53_main(guest::Rdram rdram, int32_t type, float x, float y, float z) {
  const EffectObject effect =
      spawn_effect(rdram, kScrollingShapeEffectId,
                   {call::effect_53_init.address, call::effect_53_update.address, call::effect_53_render.address});
  const Effect53Data p = alloc_effect_parts<Effect53Data>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.type() = type;
  p.life() = kScrollingShapeHeldLife;
  p.age() = 0;
  p.x() = x;
  p.y() = y;
  p.z() = z;
  // Replaced by the first update, which sets the alpha to 15 at age 1.
  p.alpha() = kScrollStartAlpha;
  for (int32_t k = 0; k < 4; ++k) {
    p.offset(k) = 0.0f;
    // The steps are copied into the record, and the update reads them from there rather than from
    // the table.
    p.offset_step(k) = kScrollSteps[k];
  }
  return effect;
}
GUEST_FUNCTION(kScrollingShapeSection, 0xE00A6000, effect_53_main)

void effect_53_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kScrollingShapeSection, 0xE00A611C, effect_53_init)

void effect_53_update(guest::Rdram rdram, EffectObject effect) {
  const Effect53Data p = scroll_of(rdram, effect);
  // Sets the life below the held value, which is what starts the countdown; it is 29 by the end of
  // this update.
  if (take_end_request(effect))
    p.life() = kScrollEndLife;
  if (p.life() < kScrollingShapeHeldLife)
    p.life() = p.life() - 1;
  p.age() = p.age() + 1;
  const int32_t life = p.life(), age = p.age();
  // Tested before any offset moves, so an expired effect is destroyed and its record is not
  // touched again.
  if (life < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  for (int32_t k = 0; k < 4; ++k)
    p.offset(k) = p.offset(k) + p.offset_step(k);
  // Fades in from 15 at age 1 to 255 at age 16. The fade-out is written second and wins if both
  // apply, going from 240 at life 15 to 0 at life 0.
  if (age <= kScrollFadeFrames)
    p.alpha() = age * kScrollFadeStep - 1;
  if (life < kScrollFadeFrames)
    p.alpha() = life * kScrollFadeStep;
  // Layer 0's s offset wraps as it is; the other three take their step once more first.
  for (int32_t k = 0; k < 4; ++k) {
    // On the first update layer 0's s becomes 1.2, while layer 1's s goes to -1, then -2, and
    // wraps to 126.
    const float v = k == 0 ? p.offset(k) : p.offset(k) + p.offset_step(k);
    p.offset(k) = scroll_wrapped(v);
  }
}
GUEST_FUNCTION(kScrollingShapeSection, 0xE00A6124, effect_53_update)

DrawQueueEntry effect_53_render(guest::Rdram rdram, EffectObject effect) {
  // Only queues the draw; the commands are added when effect_53_appendGfx runs.
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 0, call::effect_53_appendGfx.address});
}
GUEST_FUNCTION(kScrollingShapeSection, 0xE00A6358, effect_53_render)

void effect_53_nop(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kScrollingShapeSection, 0xE00A639C, effect_53_nop)

void effect_53_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect53Data p = scroll_of(rdram, effect);
  open_effect_gfx(rdram, effect);
  {
    // The matrix holds a scale and a translation but no turn toward the camera, so the shape keeps
    // its own orientation.
    guest::Frame frame(rdram);
    const FloatMatrix m = frame.alloc<FloatMatrix>(), scale = frame.alloc<FloatMatrix>();
    fxlib::mtx_translate(rdram, m.address(), p.x(), p.y(), p.z());
    fxlib::mtx_scale(rdram, scale.address(), kScrollScale, kScrollScale, kScrollScale);
    fxlib::mtx_multiply(rdram, scale.address(), m.address(), m.address());
    gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));
  }
  gfx_append(rdram, gbi::set_prim_color(kScrollPrimColour));
  // Only the alpha byte is filled and the colour bytes stay 0. The primitive colour is constant,
  // so this is where the fade enters.
  gfx_append(rdram, gbi::set_env_color(static_cast<uint32_t>(p.alpha()) & 0xFF));
  gfx_append(rdram, gbi::set_combine(kScrollCombine));
  gfx_append(rdram, gbi::call_list(kScrollSetupList));
  for (int32_t layer = 0; layer < 2; ++layer) {
    // Offsets become quarter texels with the fraction cut: 1.2 gives 4 and 126 gives 504, whose
    // window ends at 756.
    const auto us = static_cast<uint32_t>(guest::trunc_w(p.offset(2 * layer) * 4.0f));
    const auto ut = static_cast<uint32_t>(guest::trunc_w(p.offset(2 * layer + 1) * 4.0f));
    // The layer number is also the tile number. Both windows have to be set before the shape's
    // list draws with them.
    gfx_append(rdram, gbi::set_tile_size({static_cast<uint8_t>(layer), tile_field(us), tile_field(ut),
                                          tile_field(us + kScrollWindow), tile_field(ut + kScrollWindow)}));
  }
  gfx_append(rdram, gbi::call_list(kScrollShapeList));
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kScrollingShapeSection, 0xE00A63A4, effect_53_appendGfx)

}  // namespace game
