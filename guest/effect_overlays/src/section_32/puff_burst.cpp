// Effect 0x0a, the puff burst: the entry, update, render and draw of its overlay.

#include "effect_overlays/puff_burst.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Life is decremented first, so a puff moves on 29 updates. The fade runs while 14 down to 1
// frames are left, and the late shrink from 9 down to 1.
constexpr int16_t kLife = 30, kLateShrinkBelow = 10, kFadeBelow = 15;
// Fourteen fade steps remove 224 and leave an alpha of 31. Two more steps would wrap the byte, so
// this and kFadeBelow need to be changed together.
constexpr uint8_t kFadeStep = 16;
constexpr float kPhaseStep = 12.0f;
constexpr double kEasedWidth = 7.5;
constexpr uint32_t kPuffColour = 0x70601800;
constexpr uint32_t kSetUpList = 0x090000E0, kPuffList = 0x090001B8;

Effect0AData puff_of(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect0AData>(rdram, effect, i);
}

// Multiplies in double and rounds once to float. The factor is read from guest memory at each
// call.
float times(float value, guest::Rdram rdram, guest::Global<double> factor) {
  return static_cast<float>(static_cast<double>(value) * factor(rdram));
}

}  // namespace

void effect_0a_main(guest::Rdram rdram, float x, float y, float z, float angle) {
  const EffectObject effect =
      spawn_effect(rdram, kPuffBurstEffectId,
                   {call::effect_0a_init.address, call::effect_0a_update.address, call::effect_0a_render.address});
  alloc_effect_parts<Effect0AData>(rdram, effect, kPuffBurstPuffs, EffectBlock::kCleared);
  const double spread = data::puff_burst_size_spread(rdram);
  for (int32_t i = 0; i < kPuffBurstPuffs; ++i) {
    const Effect0AData p = puff_of(rdram, effect, i);
    p.live() = 1;
    p.alpha() = 255;
    p.x() = x;
    p.y() = y;
    p.z() = z;
    p.width() = 1.0f;
    p.height() = 1.0f;
    p.depth() = 1.0f;
    // Width and height use separate random draws, so puffs differ in shape as well as size. The
    // order of these calls decides which number each field gets.
    p.base_width() = static_cast<float>(static_cast<double>(fxlib::game_rand_int(rdram, 10)) * spread + 1.0);
    p.base_height() = static_cast<float>(static_cast<double>(fxlib::game_rand_int(rdram, 10)) * spread +
                                         data::puff_burst_height_base(rdram));
    // A random starting phase keeps the puffs from wobbling in step.
    p.phase() = static_cast<float>(call::fxlib_local_rand_int(rdram, 60));
    p.frames_left() = kLife;
    p.vertical_speed() = 0.5f;
    p.vertical_acceleration() = -0.02f;
    p.acceleration_change() = 0.00005f;
    p.unread() = 0;
    p.speed() = -3.9f;
    // Puffs are spaced 45 degrees apart, starting from the caller's angle. The negative speed set
    // above sends each one opposite to its stored direction.
    const float a = fxlib::wrap_angle(rdram, static_cast<float>(45 * i) + angle);
    p.direction_sine() = fxlib::sin_deg(rdram, a);
    p.direction_cosine() = fxlib::cos_deg(rdram, a);
  }
}
GUEST_FUNCTION(kPuffBurstSection, 0xE0014000, effect_0a_main)

void effect_0a_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kPuffBurstSection, 0xE0014258, effect_0a_init)

void effect_0a_update(guest::Rdram rdram, EffectObject effect) {
  bool alive = false;
  const double wobble = data::puff_burst_wobble(rdram);
  for (int32_t i = 0; i < effect.part_count(); ++i) {
    const Effect0AData p = puff_of(rdram, effect, i);
    if (p.live() == 0)
      continue;
    p.frames_left() = static_cast<int16_t>(p.frames_left() - 1);
    const int16_t left = p.frames_left();
    if (left <= 0) {
      p.live() = 0;
      continue;
    }
    // At 12 degrees per update, a full wobble takes 30 updates, about one lifetime. Wrapping keeps
    // the stored phase from growing.
    const float phase = fxlib::wrap_angle(rdram, p.phase() + kPhaseStep);
    p.phase() = phase;
    // Width follows the sine here and height the cosine below, so one is at its extreme while the
    // other passes its base value. This line must precede the easing, since it uses the base width
    // from before this update.
    p.width() = static_cast<float>(static_cast<double>(p.base_width()) +
                                   static_cast<double>(fxlib::sin_deg(rdram, phase)) * wobble);
    p.speed() = times(p.speed(), rdram, data::puff_burst_drag);
    const double width = p.base_width();
    // Closes a fixed share of the gap to 7.5 on each update, so growth slows as the width gets
    // near. An easing of 0.1, for instance, would take 1.5 to 2.1.
    p.base_width() = static_cast<float>(width + (kEasedWidth - width) * data::puff_burst_width_easing(rdram));
    // Kept aside because the drawn height below is based on the value from before this update's
    // shrink.
    const float height = p.base_height();
    p.base_height() = times(height, rdram, data::puff_burst_shrink);
    p.vertical_acceleration() = p.vertical_acceleration() + p.acceleration_change();
    // Starting at 0.5, the vertical speed falls to about 0.48 on the first update. It turns
    // negative on the 26th, so a puff sinks slightly just before it ends.
    p.vertical_speed() = p.vertical_speed() + p.vertical_acceleration();
    p.height() =
        static_cast<float>(static_cast<double>(height) + static_cast<double>(fxlib::cos_deg(rdram, phase)) * wobble);
    p.y() = p.y() + p.vertical_speed();
    p.z() = p.z() + p.speed() * p.direction_cosine();
    p.x() = p.x() + p.speed() * p.direction_sine();
    // This second shrink comes on top of the regular one. As height is already set, it first shows
    // in the next update.
    if (left < kLateShrinkBelow)
      p.base_height() = times(p.base_height(), rdram, data::puff_burst_late_shrink);
    if (left < kFadeBelow)
      p.alpha() = static_cast<uint8_t>(p.alpha() - kFadeStep);
    alive = true;
  }
  // All puffs start with the same life, so the update that retires them also destroys the effect.
  if (!alive)
    fxlib::destroy_instance(rdram, effect);
}
GUEST_FUNCTION(kPuffBurstSection, 0xE0014260, effect_0a_update)

DrawQueueEntry effect_0a_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kEffectRenderMode, 0, call::effect_0a_appendGfx.address});
}
GUEST_FUNCTION(kPuffBurstSection, 0xE001449C, effect_0a_render)

void effect_0a_appendGfx(guest::Rdram rdram, EffectObject effect) {
  open_effect_gfx(rdram, effect);
  // Set once before the loop, since it applies to all the puffs that follow.
  gfx_append(rdram, gbi::call_list(kSetUpList));
  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), scale = frame.alloc<FloatMatrix>();
  for (int32_t i = 0; i < effect.part_count(); ++i) {
    const Effect0AData p = puff_of(rdram, effect, i);
    if (p.live() == 0)
      continue;
    // The matrix is built anew for each puff because each has its own position. The negative yaw
    // turns it to face the camera about the vertical axis only.
    fxlib::mtx_position(rdram, placed.address(), 0.0f, -current_camera_yaw(rdram), 0.0f, 1.0f, p.x(), p.y(), p.z());
    fxlib::mtx_scale(rdram, scale.address(), p.width(), p.height(), p.depth());
    // The scale is the left operand, so it stretches the puff along its own axes before the turn
    // and placement. In the other order it would scale the position too.
    fxlib::mtx_multiply(rdram, scale.address(), placed.address(), placed.address());
    // Must come before the next pass, which reuses placed for another puff.
    const guest::addr_t slot = fix_into_next_slot(rdram, placed);
    gfx_append(rdram, gbi::set_prim_color(kPuffColour | p.alpha()));
    gfx_append(rdram, gbi::matrix(0, slot));
    gfx_append(rdram, gbi::call_list(kPuffList));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kPuffBurstSection, 0xE00144E0, effect_0a_appendGfx)

}  // namespace game
