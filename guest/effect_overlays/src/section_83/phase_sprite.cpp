// Effect 0x3e, the phase-played sprite: the entry, init, update, render and draw of its
// overlay.

#include "effect_overlays/phase_sprite.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

constexpr float kPhaseSpriteSpinSpeed = 40.0f;
constexpr float kPhaseSpritePhases = 9.0f;
constexpr float kPhaseSpriteWhiteFrom = 4.0f;  // a phase above it draws white
// The graphics' lists: the set-up and the sprite.
constexpr uint32_t kPhaseSpriteSetupList = 0x09001300, kPhaseSpriteList = 0x090017B0;
constexpr uint32_t kPhaseSpriteWhite = 0xFFFFFF7F, kPhaseSpritePaleYellow = 0xFFFF807F;
constexpr uint32_t kPhaseSpriteBlend = 0xFFFF8B00;  // the environment colour; its alpha the phase's fraction

// The effect has a single part, which holds both its timing and its placing.
Effect3EData phase_sprite_part(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect3EData>(rdram, effect, 0);
}

}  // namespace

void effect_3e_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float size, int32_t life) {
  const EffectObject effect =
      spawn_effect(rdram, kPhaseSpriteEffectId,
                   {call::effect_3e_init.address, call::effect_3e_update.address, call::effect_3e_render.address});
  // The phase is not set here; the first update works it out from the counter and the life.
  const Effect3EData s = alloc_effect_parts<Effect3EData>(rdram, effect, 1, EffectBlock::kCleared);
  s.frames_left() = life;
  s.frame_counter() = 0;
  s.life() = life;
  s.kind() = static_cast<uint16_t>(kind);
  s.x() = x;
  s.y() = y;
  s.z() = z;
  s.size() = size;
  s.spin() = 0.0f;
  // Kind 0 stands still; any other kind turns by 40 degrees an update. The test is on the full
  // argument, not on the 16-bit copy stored above.
  s.spin_speed() = kind == 0 ? 0.0f : kPhaseSpriteSpinSpeed;
}
GUEST_FUNCTION(kPhaseSpriteSection, 0xE007C000, effect_3e_main)

void effect_3e_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kPhaseSpriteSection, 0xE007C128, effect_3e_init)

void effect_3e_update(guest::Rdram rdram, EffectObject effect) {
  const Effect3EData s = phase_sprite_part(rdram, effect);
  // The phase uses the counter from before the increment, so the first update gives phase 0. With
  // a life of 18 the updates give 0, 0.5, 1 and so on to 8.5.
  const int32_t counter = s.frame_counter();
  const int32_t left = s.frames_left() - 1;
  s.frame_counter() = guest::add32(counter, 1);
  s.frames_left() = left;
  // A life of 0 gives 0 / 0 here, not a number, and no trap.
  s.phase() = static_cast<float>(counter) * kPhaseSpritePhases / static_cast<float>(s.life());
  // A life of n lasts n updates, and update n + 1 destroys the effect. That is also the one where
  // the phase reaches 9, so the draw's image index stays within 0 to 8 for a positive life.
  if (left < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  s.spin() = s.spin() + s.spin_speed();
}
GUEST_FUNCTION(kPhaseSpriteSection, 0xE007C130, effect_3e_update)

DrawQueueEntry effect_3e_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kEffectRenderMode, 0, call::effect_3e_appendGfx.address});
}
GUEST_FUNCTION(kPhaseSpriteSection, 0xE007C1B0, effect_3e_render)

void effect_3e_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect3EData s = phase_sprite_part(rdram, effect);
  const float phase = s.phase();
  // The whole part picks the image list and the fraction becomes the blend weight in 256ths: phase
  // 8.5 gives image 8 and weight 128.
  const int32_t whole = guest::trunc_w(phase);
  const int32_t fraction = guest::trunc_w(256.0f * (phase - static_cast<float>(whole)));

  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(kPhaseSpriteSetupList));
  gfx_append(rdram, gbi::call_list(data::phase_sprite_images(rdram, whole)));

  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), n = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, m.address(), s.x(), s.y(), s.z());
  face_current_camera(rdram, n);
  fxlib::mtx_multiply(rdram, n.address(), m.address(), m.address());
  // The size acts on the width and height alone, as the sprite is flat in its own plane.
  fxlib::mtx_scale(rdram, n.address(), s.size(), s.size(), 1.0f);
  fxlib::mtx_multiply(rdram, n.address(), m.address(), m.address());
  fxlib::mtx_rotate(rdram, n.address(), s.spin(), 0.0f, 0.0f, 1.0f);
  fxlib::mtx_multiply(rdram, n.address(), m.address(), m.address());
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));

  // The change of colour is a sharp one: phase 4.0 still draws pale yellow, 4.5 draws white. The
  // alpha byte is 0x7F in both.
  gfx_append(rdram, gbi::set_prim_color(phase > kPhaseSpriteWhiteFrom ? kPhaseSpriteWhite : kPhaseSpritePaleYellow));
  // The constant's low byte is 0, so the weight fills the alpha without changing the colour.
  gfx_append(rdram, gbi::set_env_color(kPhaseSpriteBlend | (static_cast<uint32_t>(fraction) & 0xFF)));
  gfx_append(rdram, gbi::call_list(kPhaseSpriteList));
  // Answers the one matrix appended above.
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kPhaseSpriteSection, 0xE007C1F4, effect_3e_appendGfx)

}  // namespace game
