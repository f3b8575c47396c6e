// Effect 0x4c, the tumbling drop: the entry, update, render and draw of its overlay.

#include "effect_overlays/tumbling_drop.h"
#include "../overlay_forms.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "effect_overlays/stretching_sprites.h"
#include "game_data/effect_spawn.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

// Degrees per update; angle 1 turns backwards and angle 2 forwards at this rate.
constexpr float kDropSpin = 20.0f;
// The updates left after landing, and the last stretch of the countdown, in which alpha falls.
constexpr int32_t kDropLandedLife = 30, kDropFadeFrames = 10;
constexpr int32_t kDropSplashKind = 2, kDropSplashLife = 20;
// The low byte is left zero so that the draw can put the current alpha there.
constexpr uint32_t kDropColour = 0xD7D76E00;
constexpr uint32_t kDropOpaqueMode = 0x00552078, kDropTranslucentMode = 0x005049D8;
constexpr uint32_t kDropSetup = 0x09000450;

Effect4CData drop_of(guest::Rdram rdram, EffectObject effect) { return effect_part<Effect4CData>(rdram, effect, 0); }

}  // namespace

// Fills the record for a drop that falls towards the given floor. The caller passes half the
// scale, so 0.5 gives a full scale of 1. The sign of the acceleration is kept as given: a fall
// needs it, or the starting speed, to be negative.
EffectObject effect_4c_main(guest::Rdram rdram, int32_t type, float x, float y, float z, float floor, float speed,
                            float acceleration, float half_scale, int32_t life) {
  const EffectObject effect =
      spawn_effect(rdram, kTumblingDropEffectId,
                   {call::effect_4c_init.address, call::effect_4c_update.address, call::effect_4c_render.address});
  const Effect4CData s = alloc_effect_parts<Effect4CData>(rdram, effect, 1, EffectBlock::kAsAllocated);
  s.type() = type;
  s.x() = x;
  s.y() = y;
  s.z() = z;
  s.floor() = floor;
  s.speed() = speed;
  s.acceleration() = acceleration;
  s.unread_after_floor() = 0;
  s.unread_after_speed() = 0;
  s.unread_after_scale() = 0;
  s.angle(0) = 0.0f;
  s.frames_left() = life;
  // Angle 1 takes its random number before angle 2. Swapping the calls would change which angle
  // gets which number, and so the look of a drop for a given random sequence.
  s.angle(1) = static_cast<float>(fxlib::game_rand_int(rdram, 360));
  s.angle(2) = static_cast<float>(fxlib::game_rand_int(rdram, 360));
  // Angle 0 starts at zero and has no step, so the tumble is made by the other two alone.
  s.angle_step(0) = 0.0f;
  s.angle_step(1) = -kDropSpin;
  s.angle_step(2) = kDropSpin;
  s.scale() = half_scale + half_scale;
  s.alpha() = 255;
  s.age() = 0;
  return effect;
}
GUEST_FUNCTION(kTumblingDropSection, 0xE0098000, effect_4c_main)

void effect_4c_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kTumblingDropSection, 0xE0098168, effect_4c_init)

void effect_4c_update(guest::Rdram rdram, EffectObject effect) {
  const Effect4CData s = drop_of(rdram, effect);
  // Kept in a local because landing rewrites the stored countdown further down, while the fade
  // test at the end still needs this update's own value.
  const int32_t left = s.frames_left() - 1;
  s.frames_left() = left;
  s.age() = s.age() + 1;
  if (left < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // Resting exactly on the floor nothing moves; a NaN height keeps it falling.
  if (!(s.y() == s.floor())) {
    // Speed changes before the height does. From rest with an acceleration of -1 the drop is 1, 3,
    // then 6 units lower after three updates.
    s.speed() = s.speed() + s.acceleration();
    s.y() = s.y() + s.speed();
    for (const int32_t k : {0, 2, 1})
      s.angle(k) = s.angle(k) + s.angle_step(k);
    // Catches a drop that passed the floor within the update: with the floor at 0, a height of 3
    // and a speed of -5 give -2, which is put back to 0. That exact copy makes the equality test
    // above hold from the next update on, so the splash is spawned once. A drop that starts
    // exactly on the floor neither moves nor splashes.
    if (s.floor() >= s.y()) {
      s.y() = s.floor();
      // The splash is another effect, so that effect is loaded before it is spawned.
      fxlib::load_effect(rdram, kStretchingSpritesEffectId);
      effects::spawn_effect_15(rdram, kDropSplashKind, s.x(), s.y(), s.z(), kDropSplashLife);
      // Replaces whatever life was left, longer or shorter. The drop then rests for 30 more
      // updates and is destroyed on the 31st.
      s.frames_left() = kDropLandedLife;
    }
  }
  // Runs for the countdown values 9 to 0. A drop landing with 5 left still fades once here,
  // although its stored countdown has just become 30.
  if (left < kDropFadeFrames)
    s.alpha() = faded_out(s.alpha(), data::effect_4c_fade(rdram));
}
GUEST_FUNCTION(kTumblingDropSection, 0xE0098170, effect_4c_update)

// Nearer objects sort by their z.
DrawQueueEntry effect_4c_render(guest::Rdram rdram, EffectObject effect) {
  const int32_t depth = guest::trunc_w(drop_of(rdram, effect).z().get());
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, depth, call::effect_4c_appendGfx.address});
}
GUEST_FUNCTION(kTumblingDropSection, 0xE009829C, effect_4c_render)

// A type past the overlay's table calls the last type's object list.
void effect_4c_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect4CData s = drop_of(rdram, effect);
  open_effect_gfx(rdram, effect);
  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>();
  // Angle 2 is passed ahead of angle 1; the order decides which axis each one turns.
  fxlib::mtx_position(rdram, placed.address(), s.angle(0), s.angle(2), s.angle(1), s.scale(), s.x(), s.y(), s.z());
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, placed)));
  const int32_t alpha = s.alpha();
  // The mask keeps an alpha outside 0..255 from spilling into the colour bytes. At 255 the word is
  // 0xD7D76EFF.
  gfx_append(rdram, gbi::set_prim_color(kDropColour | (static_cast<uint32_t>(alpha) & 0xFF)));
  // The opaque mode needs an alpha of exactly 255, so the first step of the fade already changes
  // the mode.
  gfx_append(rdram, gbi::set_render_mode(alpha == 255 ? kDropOpaqueMode : kDropTranslucentMode));
  gfx_append(rdram, gbi::call_list(kDropSetup));
  gfx_append(rdram, gbi::call_list(kind_row(rdram, data::effect_4c_lists, s.type())));
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kTumblingDropSection, 0xE00982EC, effect_4c_appendGfx)

}  // namespace game
