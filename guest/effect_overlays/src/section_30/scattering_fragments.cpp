// Effect 0x08, five scattering fragments: the entry, motion, update, render and draw of
// its overlay.

#include "../fragment_matrix.h"
#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "effect_overlays/fragments.h"

namespace game {

namespace {

constexpr int32_t kFragments = 5;
// Life is decremented before it is tested, so 60 gives 59 moves. The sixtieth update retires the
// fragment.
constexpr int16_t kFragmentLife = 60;
// The low byte is left zero so that the draw can OR the fragment's alpha into it.
constexpr uint32_t kFragmentColour = 0x70601800;  // red 0x70, green 0x60, blue 0x18
constexpr uint32_t kFragmentList = 0x09000E08;

Effect08Data fragment_of(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect08Data>(rdram, effect, i);
}

}  // namespace

// The draw copies the matrix held in the record and computes none itself, so this has to run after
// each move for the new position and rotation to show.
void effect_08_build_matrix(guest::Rdram rdram, Effect08Data p) { build_fragment_matrix(rdram, p); }
GUEST_FUNCTION(kScatteringFragmentsSection, 0xE0010000, effect_08_build_matrix)

void effect_08_move(guest::Rdram rdram, Effect08Data p) {
  // The starting speed is negative, so fragments travel opposite to their stored direction. The
  // drag is a double, and the product is rounded to float only when stored.
  p.speed() = static_cast<float>(static_cast<double>(p.speed()) * data::scattering_fragments_drag(rdram));
  p.x() = p.x() + p.direction_x() * p.speed();
  p.z() = p.z() + p.direction_z() * p.speed();
  p.acceleration_change() = p.acceleration_change() + p.acceleration_change2();
  p.vertical_acceleration() = p.vertical_acceleration() + p.acceleration_change();
  p.vertical_speed() = p.vertical_speed() + p.vertical_acceleration();
  p.y() = p.y() + p.vertical_speed();
  // Once a fragment starts to fall, its downward acceleration is eased by 0.004 per update. From
  // 1.75 with -0.08 per update, the speed first drops below zero on update 22, at about -0.01. The
  // next update then uses -0.076.
  if (p.vertical_speed() < 0.0f)
    p.acceleration_change() = 0.004f;
  p.rotation_x() = p.rotation_x() - 1.0f;
  // The fragment tips one degree per move. A life of 60 reaches only -59, so this floor would
  // matter only with a longer life.
  if (p.rotation_x() < -100.0f)
    p.rotation_x() = -100.0f;
}
GUEST_FUNCTION(kScatteringFragmentsSection, 0xE0010104, effect_08_move)

void effect_08_main(guest::Rdram rdram, float x, float y, float z, float angle) {
  const EffectObject effect =
      spawn_effect(rdram, kScatteringFragmentsEffectId,
                   {call::effect_08_init.address, call::effect_08_update.address, call::effect_08_render.address});
  alloc_effect_parts<Effect08Data>(rdram, effect, kFragments, EffectBlock::kCleared);
  for (int32_t i = 0; i < kFragments; ++i) {
    const Effect08Data p = fragment_of(rdram, effect, i);
    // The step of 72 is 360 / 5, so it must change along with kFragments to keep the ring even.
    // With an angle of 300, fragment 2 gets 444. The rotation keeps that value, while the
    // direction is taken from the wrapped angle.
    const float a = angle + static_cast<float>(72 * i);
    p.alive() = 1;
    p.rotation_y() = a;
    p.unused_a() = 0.3f;
    p.unused_b() = 0.0f;
    p.unused_c() = 0.0f;
    p.x() = x;
    p.y() = y;
    p.z() = z;
    p.scale_x() = 1.0f;
    p.scale_y() = 1.0f;
    p.scale_z() = 1.0f;
    p.alpha() = 255;
    p.life() = kFragmentLife;
    p.rotation_x() = 0.0f;
    p.rotation_z() = 0.0f;
    p.acceleration_change() = 0.0f;
    p.acceleration_change2() = 0.0f;
    p.vertical_acceleration() = -0.08f;
    p.speed() = -3.9f;
    p.vertical_speed() = 1.75f;
    const float w = fxlib::wrap_angle(rdram, a);
    p.direction_x() = fxlib::sin_deg(rdram, w);
    p.direction_z() = fxlib::cos_deg(rdram, w);
  }
}
GUEST_FUNCTION(kScatteringFragmentsSection, 0xE00101E8, effect_08_main)

void effect_08_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kScatteringFragmentsSection, 0xE00103EC, effect_08_init)

void effect_08_update(guest::Rdram rdram, EffectObject effect) {
  // Stays false only when no fragment is left alive. All five share the same life, so they retire
  // in the same update, and that update also destroys the effect.
  bool moved = false;
  for (int32_t i = 0; i < effect.part_count(); ++i) {
    const Effect08Data p = fragment_of(rdram, effect, i);
    if (p.alive() == 0)
      continue;
    p.life() = static_cast<int16_t>(p.life() - 1);
    if (p.life() <= 0) {
      p.alive() = 0;
      continue;
    }
    moved = true;
    // The move must come first, because the matrix is built from the position and rotation it
    // leaves behind.
    call::effect_08_move(rdram, p);
    call::effect_08_build_matrix(rdram, p);
  }
  if (!moved)
    fxlib::destroy_instance(rdram, effect);
}
GUEST_FUNCTION(kScatteringFragmentsSection, 0xE00103F4, effect_08_update)

DrawQueueEntry effect_08_render(guest::Rdram rdram, EffectObject effect) {
  // Only queues the draw, passing on the address of effect_08_appendGfx, which emits the
  // fragments.
  return queue_effect_draw(rdram, effect, {kEffectRenderMode, 0, call::effect_08_appendGfx.address});
}
GUEST_FUNCTION(kScatteringFragmentsSection, 0xE00104B0, effect_08_render)

void effect_08_remove(guest::Rdram rdram, EffectObject effect) { fxlib::destroy_instance(rdram, effect); }
GUEST_FUNCTION(kScatteringFragmentsSection, 0xE00104F4, effect_08_remove)

void effect_08_appendGfx(guest::Rdram rdram, EffectObject effect) {
  open_effect_gfx(rdram, effect);
  for (int32_t i = 0; i < effect.part_count(); ++i) {
    const Effect08Data p = fragment_of(rdram, effect, i);
    if (p.alive() == 0)
      continue;
    // The display list points to this copy rather than to the record, whose matrix the next update
    // rebuilds.
    const guest::addr_t slot = copy_into_next_slot(rdram, p.matrix());
    // With alpha 255 the colour becomes 0x706018FF.
    gfx_append(rdram, gbi::set_prim_color(kFragmentColour | p.alpha()));
    gfx_append(rdram, gbi::matrix(0, slot));
    gfx_append(rdram, gbi::call_list(kFragmentList));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kScatteringFragmentsSection, 0xE0010510, effect_08_appendGfx)

}  // namespace game
