// Effect 0x80, the side image: the entry, update, render and draw of its overlay.

#include "effect_overlays/side_image.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/frame.h"

namespace game {

namespace {

// Shows a picture turned to the camera until its time runs out or it is asked to end. The entry
// fills a single part, the update counts its life down and sets its brightness, and the render
// queues the draw by address, which reads the same part to build the display list. A life of 1000
// or more does not count down, so such an effect stays until an end request sets its life to 16.
constexpr int32_t kSideImageHeldLife = 1000, kSideImageEndLife = 16, kSideImageFadeFrames = 16, kSideImageFadeStep = 16;
constexpr float kSideImageOffsetX = 89.5f, kSideImageOffsetZ = 2.0f;
constexpr float kSideImageScale = 0.71428573f;  // 5/7

Effect80Part side_image_part(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect80Part>(rdram, effect, 0);
}

}  // namespace

// The unnamed float is accepted but has no effect, as the draw scales by a constant.
EffectObject effect_80_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float, int32_t life) {
  const EffectObject effect =
      spawn_effect(rdram, kSideImageEffectId,
                   {call::effect_80_init.address, call::effect_80_update.address, call::effect_80_render.address});
  const Effect80Part p = alloc_effect_parts<Effect80Part>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.kind() = kind;
  p.x() = x;
  p.y() = y;
  p.z() = z;
  p.life() = life > 0 ? life : kSideImageHeldLife;
  p.age() = 0;
  p.alpha() = 255;
  p.frame_mode() = kSideImageStill;
  return effect;
}
GUEST_FUNCTION(kSideImageSection, 0xE011C000, effect_80_main)

void effect_80_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kSideImageSection, 0xE011C0E8, effect_80_init)

void effect_80_update(guest::Rdram rdram, EffectObject effect) {
  const Effect80Part p = side_image_part(rdram, effect);
  // Taken before the countdown, so the same update already brings 16 down to 15 and starts the
  // fade.
  if (take_end_request(effect))
    p.life() = kSideImageEndLife;
  if (p.life() < kSideImageHeldLife)
    p.life() -= 1;
  p.age() += 1;
  const int32_t life = p.life();
  if (life < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // Life 15 gives 240 and life 0 gives 0; the next update reaches -1 and destroys the effect.
  if (life < kSideImageFadeFrames)
    p.alpha() = life * kSideImageFadeStep;
}
GUEST_FUNCTION(kSideImageSection, 0xE011C0F0, effect_80_update)

DrawQueueEntry effect_80_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 10, call::effect_80_appendGfx.address});
}
GUEST_FUNCTION(kSideImageSection, 0xE011C1A0, effect_80_render)

void effect_80_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect80Part p = side_image_part(rdram, effect);
  open_effect_gfx(rdram, effect);
  {
    guest::Frame frame(rdram);
    const FloatMatrix m = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
    fxlib::mtx_translate(rdram, m.address(), p.x(), p.y(), p.z());
    face_current_camera(rdram, step);
    // Each step goes in front of the product, so a vertex is scaled first, then offset, turned and
    // placed. The offset therefore follows the camera's facing and is not shrunk by the scale.
    fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
    fxlib::mtx_translate(rdram, step.address(), kSideImageOffsetX, 0.0f, kSideImageOffsetZ);
    fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
    fxlib::mtx_scale(rdram, step.address(), kSideImageScale, kSideImageScale, kSideImageScale);
    fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
    gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));
  }
  // The fade darkens the colour and leaves its alpha at 255: a value of 128 gives 0x808080FF.
  const uint32_t grey = static_cast<uint32_t>(p.alpha()) & 0xFF;
  gfx_append(rdram, gbi::set_prim_color(grey << 24 | grey << 16 | grey << 8 | 0xFF));
  gfx_append(rdram, gbi::call_list(data::effect_80_setup_list(rdram)));
  const int32_t mode = p.frame_mode(), age = p.age();
  // Any mode other than the five-step and the still one uses the four-step table.
  const int32_t image = mode == kSideImageFiveSteps ? data::effect_80_five_step_images(rdram, age % 5).get()
                        : mode == kSideImageStill   ? 0
                                                    : data::effect_80_four_step_images(rdram, age % 4).get();
  gfx_append(rdram, gbi::call_list(data::effect_80_image_lists(rdram, image)));
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kSideImageSection, 0xE011C1E4, effect_80_appendGfx)

}  // namespace game
