// Effect 0x26, the drifting colour-cycling sprite: the entry, update, render and draw of its
// overlay.

#include "effect_overlays/colour_cycling_sprite.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

// Spawns one camera-facing sprite that grows, drifts and steps through a colour table, then fades
// out and destroys itself. The entry allocates the single data part and fills in its whole state,
// and the update then ages, eases and moves it. The render callback queues the append function,
// which turns the same state into display list commands. Type 0 rises at a steady speed, while
// other types start with a random velocity that eases towards zero.
constexpr int32_t kCyclingLife = 64, kCyclingEasedWhileLeft = 6, kCyclingFadeFrames = 10, kCyclingFadeStep = 25;
constexpr int32_t kCyclingVelocitySpread = 10;
constexpr float kCyclingRise = 1.0f;
constexpr uint32_t kCyclingShapeSetupList = 0x09000FC0;

Effect26Data cycling_sprite_of(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect26Data>(rdram, effect, 0);
}

// `value` moved towards `target` by the fraction `easing` of the difference.
float cycling_eased(float value, float target, double easing) {
  // The difference is taken in float, scaled in double and rounded back to float at the end, so
  // merging the casts can change the low bits of the result.
  return static_cast<float>(static_cast<double>(value) + static_cast<double>(target - value) * easing);
}

}  // namespace

void effect_26_main(guest::Rdram rdram, int32_t type, float x, float y, float z) {
  const EffectObject effect =
      spawn_effect(rdram, kColourCyclingSpriteEffectId,
                   {call::effect_26_init.address, call::effect_26_update.address, call::effect_26_render.address});
  // The block is used as allocated, so the fields that the update and the draw read must all be
  // written here; a field added later needs its own start value.
  const Effect26Data s = alloc_effect_parts<Effect26Data>(rdram, effect, 1, EffectBlock::kAsAllocated);
  s.type() = type;
  s.x() = x;
  s.y() = y;
  s.z() = z;
  s.scale() = 0.0f;
  s.alpha() = 0;
  s.frames_left() = kCyclingLife;
  s.counter() = 0;
  s.shape() = fxlib::game_rand_int(rdram, kColourCyclingShapes - 1);
  // Velocity and target are equal here, so the easing in the update adds a zero difference and the
  // rise stays at 1.0 a frame.
  if (type == 0) {
    s.velocity_x() = 0.0f;
    s.velocity_y() = kCyclingRise;
    s.target_x() = 0.0f;
    s.target_y() = kCyclingRise;
    return;
  }
  if (type == 1) {
    const double k = data::effect_26_type_one_spread(rdram);
    // A draw of 0 starts type 1 at -5.0 sideways and 0.5 upwards; the other types mirror the
    // sideways term and start from 5.0 and 1.0.
    s.velocity_x() =
        static_cast<float>(static_cast<double>(fxlib::game_rand_int(rdram, kCyclingVelocitySpread)) * k - 5.0);
    s.velocity_y() =
        static_cast<float>(static_cast<double>(fxlib::game_rand_int(rdram, kCyclingVelocitySpread)) * k + 0.5);
  } else {
    const double k = data::effect_26_spread(rdram);
    s.velocity_x() =
        static_cast<float>(5.0 - static_cast<double>(fxlib::game_rand_int(rdram, kCyclingVelocitySpread)) * k);
    s.velocity_y() =
        static_cast<float>(static_cast<double>(fxlib::game_rand_int(rdram, kCyclingVelocitySpread)) * k + 1.0);
  }
  s.target_x() = 0.0f;
  s.target_y() = 0.0f;
}
GUEST_FUNCTION(kColourCyclingSpriteSection, 0xE004C000, effect_26_main)

void effect_26_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kColourCyclingSpriteSection, 0xE004C204, effect_26_init)

void effect_26_update(guest::Rdram rdram, EffectObject effect) {
  const Effect26Data s = cycling_sprite_of(rdram, effect);
  const int32_t left = guest::sub32(s.frames_left(), 1);
  s.frames_left() = left;
  s.counter() = guest::add32(s.counter(), 1);
  // The count drops before this test, so a life of 64 gives 64 moving updates, with left running
  // from 63 to 0, and the 65th destroys the instance. Returning at once keeps the code below from
  // writing to it.
  if (left < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  if (left >= kCyclingEasedWhileLeft) {
    const double easing = data::effect_26_fade_in(rdram);
    const int32_t alpha = s.alpha();
    // The sum is truncated to an integer, so with a fraction below 1 an alpha of 254 stays at 254.
    s.alpha() = guest::trunc_w(static_cast<double>(alpha) + static_cast<double>(255 - alpha) * easing);
    s.scale() = cycling_eased(s.scale(), 1.0f, easing);
  }
  // This must follow the easing: while left is 9 to 6 both blocks run, and the linear fade (225
  // down to 150) has to overwrite the eased alpha. The scale still grows in those frames and holds
  // from 5 on.
  if (left < kCyclingFadeFrames)
    s.alpha() = left * kCyclingFadeStep;
  // The sprite moves by the old velocity first; the slowed one takes effect in the next update.
  s.x() = s.x() + s.velocity_x();
  s.y() = s.y() + s.velocity_y();
  const double slowing = data::effect_26_slowing(rdram);
  s.velocity_x() = cycling_eased(s.velocity_x(), s.target_x(), slowing);
  s.velocity_y() = cycling_eased(s.velocity_y(), s.target_y(), slowing);
}
GUEST_FUNCTION(kColourCyclingSpriteSection, 0xE004C20C, effect_26_update)

DrawQueueEntry effect_26_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 0, call::effect_26_appendGfx.address});
}
GUEST_FUNCTION(kColourCyclingSpriteSection, 0xE004C364, effect_26_render)

void effect_26_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect26Data s = cycling_sprite_of(rdram, effect);
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(kCyclingShapeSetupList));
  // Three bytes a colour; the counter's remainder keeps the sign of the counter.
  const int32_t at = static_cast<int32_t>(3u * static_cast<uint32_t>(s.counter().get())) % (3 * kColourCyclingColours);
  gfx_append(rdram, gbi::set_prim_color(colour_row(rdram, data::effect_26_colours, at) |
                                        (static_cast<uint32_t>(s.alpha().get()) & 0xFF)));

  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, placed.address(), s.x(), s.y(), s.z());
  face_current_camera(rdram, step);
  // Each new step goes in front of the product, so the shape is scaled first, then turned to the
  // camera, then moved into place.
  fxlib::mtx_multiply(rdram, step.address(), placed.address(), placed.address());
  fxlib::mtx_scale(rdram, step.address(), s.scale(), s.scale(), 0.0f);
  fxlib::mtx_multiply(rdram, step.address(), placed.address(), placed.address());
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, placed)));
  gfx_append(rdram, gbi::call_list(data::effect_26_shape_lists(rdram, s.shape())));
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kColourCyclingSpriteSection, 0xE004C3A8, effect_26_appendGfx)

}  // namespace game
