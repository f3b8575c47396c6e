// Effect 0x09, the sliding spinning fragment: the entry, motion, update, render and draw
// of its overlay.

#include "../fragment_matrix.h"
#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "effect_overlays/fragments.h"
#include "player_movement/player_record.h"

namespace game {

namespace {

// Counts updates that are not held. The update decrements before testing, so 15 gives 14 moves and
// the fifteenth unheld update ends the effect.
constexpr int16_t kSlideLife = 15;
constexpr int16_t kHeldType = 0;
constexpr uint32_t kSlideColour = 0x70601800;  // red 0x70, green 0x60, blue 0x18
constexpr uint32_t kFirstList = 0x09000E38, kSecondList = 0x09000E20;

Effect09Data slide_of(guest::Rdram rdram, EffectObject effect) { return effect_part<Effect09Data>(rdram, effect, 0); }

}  // namespace

void effect_09_build_matrix(guest::Rdram rdram, Effect09Data p) { build_fragment_matrix(rdram, p); }
GUEST_FUNCTION(kSlidingFragmentSection, 0xE0012000, effect_09_build_matrix)

void effect_09_move(guest::Rdram rdram, Effect09Data p) {
  // A type 0 fragment stays put while hold is set and the player's action flag is 0. Adding one to
  // life cancels the decrement in effect_09_update, so waiting costs no lifetime, and the early
  // return also keeps the alpha unchanged.
  if (p.type() == kHeldType && p.hold() != 0.0f && player_record(rdram).action_flag() == 0) {
    p.life() = static_cast<int16_t>(p.life() + 1);
    return;
  }
  // Each rate feeds the one below it before the position changes. With the entry's values,
  // slide_change goes from -0.07 to -0.067 and the speed from 0.5 to 0.433. The braking weakens by
  // 0.003 on each move.
  p.slide_change2() = p.slide_change2() + p.slide_change3();
  p.slide_change() = p.slide_change() + p.slide_change2();
  const float v = p.slide_speed() + p.slide_change();
  p.slide_speed() = v;
  // Fourteen moves take the alpha from 255 to 87. The byte would wrap on the 22nd move, so a
  // longer life needs a smaller step.
  p.alpha() = static_cast<uint8_t>(p.alpha() - 12);
  p.rotation_z() = p.rotation_z() + p.spin_factor() * v;
  // The direction is subtracted, so a positive speed moves the fragment opposite to it. The first
  // step is 0.433 * 5.4, about 2.34 units.
  p.x() = p.x() - v * p.slide_factor() * p.direction_x();
  p.z() = p.z() - v * p.slide_factor() * p.direction_z();
  // Once the speed is negative, the fragment can no longer be held. With the entry's values this
  // happens on the tenth move, at about -0.035, and the remaining moves slide it slightly back.
  if (v < 0.0f)
    p.hold() = 0.0f;
}
GUEST_FUNCTION(kSlidingFragmentSection, 0xE0012104, effect_09_move)

void effect_09_main(guest::Rdram rdram, int32_t type, float x, float y, float z, float angle, float side) {
  const EffectObject effect =
      spawn_effect(rdram, kSlidingFragmentEffectId,
                   {call::effect_09_init.address, call::effect_09_update.address, call::effect_09_render.address});
  const Effect09Data p = alloc_effect_parts<Effect09Data>(rdram, effect, 1, EffectBlock::kCleared);
  // A side of exactly zero selects both the positive spin and the +90 degree direction. Other
  // values mirror both, so spin and slide stay matched.
  const bool plus = side == 0.0f;
  p.alive() = 1;
  p.type() = static_cast<int16_t>(type);
  p.unused() = 0.0f;
  p.x() = x;
  p.y() = y;
  p.z() = z;
  p.scale_x() = 1.0f;
  p.scale_y() = 1.0f;
  p.scale_z() = 1.0f;
  p.alpha() = 255;
  p.hold() = 1.0f;
  p.slide_factor() = 5.4f;
  p.spin_factor() = plus ? 10.0f : -10.0f;
  p.slide_change3() = 0.0f;
  p.life() = kSlideLife;
  p.rotation_y() = angle;
  p.rotation_x() = 0.0f;
  p.rotation_z() = 0.0f;
  p.slide_speed() = 0.5f;
  p.slide_change() = -0.07f;
  p.slide_change2() = 0.003f;
  const int32_t r = fxlib::game_rand_int(rdram, 100);
  // Bit 4 of the random number picks the display list: 20 selects the second list and 40 the
  // first.
  p.second_list() = static_cast<uint8_t>((r >> 4) & 1);
  // The direction is perpendicular to angle. Since effect_09_move subtracts it, side 0 slides the
  // fragment towards angle - 90.
  const float w = fxlib::wrap_angle(rdram, plus ? angle + 90.0f : angle - 90.0f);
  p.direction_x() = fxlib::sin_deg(rdram, w);
  p.direction_z() = fxlib::cos_deg(rdram, w);
}
GUEST_FUNCTION(kSlidingFragmentSection, 0xE0012204, effect_09_main)

void effect_09_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kSlidingFragmentSection, 0xE0012440, effect_09_init)

void effect_09_update(guest::Rdram rdram, EffectObject effect) {
  const Effect09Data p = slide_of(rdram, effect);
  bool moved = false;
  if (p.alive() != 0) {
    p.life() = static_cast<int16_t>(p.life() - 1);
    if (p.life() <= 0) {
      p.alive() = 0;
    } else {
      call::effect_09_move(rdram, p);
      // Also runs for a held fragment, so the record has a matrix to draw even before the first
      // slide.
      call::effect_09_build_matrix(rdram, p);
      moved = true;
    }
  }
  // Reached in the same call that retires the fragment, so a dead record does not wait for another
  // update.
  if (!moved)
    fxlib::destroy_instance(rdram, effect);
}
GUEST_FUNCTION(kSlidingFragmentSection, 0xE0012448, effect_09_update)

DrawQueueEntry effect_09_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kEffectRenderMode, 0, call::effect_09_appendGfx.address});
}
GUEST_FUNCTION(kSlidingFragmentSection, 0xE0012504, effect_09_render)

void effect_09_remove(guest::Rdram rdram, EffectObject effect) { fxlib::destroy_instance(rdram, effect); }
GUEST_FUNCTION(kSlidingFragmentSection, 0xE0012548, effect_09_remove)

void effect_09_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect09Data p = slide_of(rdram, effect);
  open_effect_gfx(rdram, effect);
  // The matrix and colour are read only from a live record. Otherwise the list gets just the
  // closing sync.
  if (p.alive() != 0) {
    gfx_append(rdram, gbi::pipe_sync());
    const guest::addr_t slot = copy_into_next_slot(rdram, p.matrix());
    gfx_append(rdram, gbi::set_prim_color(kSlideColour | p.alpha()));
    gfx_append(rdram, gbi::matrix(0, slot));
    gfx_append(rdram, gbi::call_list(p.second_list() != 0 ? kSecondList : kFirstList));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kSlidingFragmentSection, 0xE0012564, effect_09_appendGfx)

}  // namespace game
