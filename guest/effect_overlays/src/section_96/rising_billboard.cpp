// Effect 0x4b, the rising billboard: the entry, update, render and draw of its overlay.

#include "effect_overlays/rising_billboard.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/frame.h"

namespace game {

namespace {

constexpr float kBillboardScale = 0.67f;  // 0x3F2B851F
// The cap on upward speed, in world units per update.
constexpr float kBillboardTopSpeed = 2.0f;
constexpr int32_t kBillboardRenderMode = 1;
constexpr uint32_t kBillboardFinish = 0x09001508;

Effect4BData billboard_of(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect4BData>(rdram, effect, 0);
}

}  // namespace

// Stores the arguments in a newly allocated part. The block comes as allocated, so the fields that
// the update and the draw read are set here. Speed starts at zero and takes its first speed_step
// in the first update. The type is stored as given and is not looked up until the draw.
EffectObject effect_4b_main(guest::Rdram rdram, int32_t type, float x, float y, float z, float speed_step,
                            int32_t life) {
  const EffectObject effect =
      spawn_effect(rdram, kRisingBillboardEffectId,
                   {call::effect_4b_init.address, call::effect_4b_update.address, call::effect_4b_render.address});
  const Effect4BData s = alloc_effect_parts<Effect4BData>(rdram, effect, 1, EffectBlock::kAsAllocated);
  s.type() = type;
  s.x() = x;
  s.y() = y;
  s.z() = z;
  s.speed() = 0.0f;
  s.speed_step() = speed_step;
  s.scale() = kBillboardScale;
  s.frames_left() = life;
  s.age() = 0;
  return effect;
}
GUEST_FUNCTION(kRisingBillboardSection, 0xE0096000, effect_4b_main)

void effect_4b_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kRisingBillboardSection, 0xE00960EC, effect_4b_init)

void effect_4b_update(guest::Rdram rdram, EffectObject effect) {
  const Effect4BData s = billboard_of(rdram, effect);
  // The countdown is tested after it is lowered, so a life of 3 lasts three updates (2, 1, 0) and
  // the fourth destroys the effect. A life of 0 ends at the first update.
  s.frames_left() = s.frames_left() - 1;
  s.age() = s.age() + 1;
  if (s.frames_left() < 0) {
    fxlib::destroy_instance(rdram, effect);
    // The record belongs to the destroyed instance, so the movement below must not touch it.
    return;
  }
  const float speed = s.speed() + s.speed_step();
  // Limits the rise from above only; a negative step would go on speeding up downwards. With a
  // step of 0.5 the speeds run 0.5, 1, 1.5, 2, 2, and the height gains 0.5, 1.5, 3, 5, 7 in total.
  s.speed() = speed > kBillboardTopSpeed ? kBillboardTopSpeed : speed;
  s.y() = s.y() + s.speed();
}
GUEST_FUNCTION(kRisingBillboardSection, 0xE00960F4, effect_4b_update)

DrawQueueEntry effect_4b_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kBillboardRenderMode, 0, call::effect_4b_appendGfx.address});
}
GUEST_FUNCTION(kRisingBillboardSection, 0xE0096178, effect_4b_render)

// A type outside the overlay's table calls the last type's image (the table is the last
// thing in the overlay; what lies past it is no list).
void effect_4b_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect4BData s = billboard_of(rdram, effect);
  open_effect_gfx(rdram, effect);
  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  // The placement is built from the outside in: each later step is multiplied in front, so a
  // vertex is scaled first, then turned to the camera, then moved to the point. Another order
  // would scale or turn the position as well.
  fxlib::mtx_translate(rdram, placed.address(), s.x(), s.y(), s.z());
  face_current_camera(rdram, step);
  fxlib::mtx_multiply(rdram, step.address(), placed.address(), placed.address());
  // The image is flat, so its depth keeps a factor of 1.
  fxlib::mtx_scale(rdram, step.address(), s.scale(), s.scale(), 1.0f);
  fxlib::mtx_multiply(rdram, step.address(), placed.address(), placed.address());
  // With flags of 0 the matrix is pushed and multiplied on, which is why one pop follows the
  // lists.
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, placed)));
  gfx_append(rdram, gbi::call_list(kind_row(rdram, data::effect_4b_image_lists, s.type())));
  gfx_append(rdram, gbi::call_list(kBillboardFinish));
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kRisingBillboardSection, 0xE00961BC, effect_4b_appendGfx)

}  // namespace game
