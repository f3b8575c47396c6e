// Effect 0x0d, the tilting shape: the entry, update, render and draw of its overlay.

#include "effect_overlays/tilting_shape.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "game_data/models.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Moves a single shape through two phases chosen by the frames it has left: first an accelerating
// vertical movement with a capped speed, then a steady climb with sideways drift, tilt and spin.
// The entry sets the motion by kind, update advances it and destroys the effect when its life runs
// out, and the draw builds a matrix straight from the stored position and angles. The direction of
// spin for kind 0 comes from a flag in game data that outlives the single effect and flips on each
// call of the entry.
constexpr int32_t kRisingFramesLeft = 150, kCounterTop = 20;
constexpr float kRiseOffset = 10.0f, kTopRise = 1.0f, kKindZeroRise = 1.4f, kOtherRise = 1.0f;
constexpr float kLowestTilt = 10.0f, kHighestTilt = 45.0f;
constexpr uint8_t kBlendTintMode = 1;
constexpr uint32_t kTiltingShapeList = 0x090002F0;

Effect0DData shape_of(guest::Rdram rdram, EffectObject effect) { return effect_part<Effect0DData>(rdram, effect, 0); }

}  // namespace

void effect_0d_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, int32_t life) {
  const EffectObject effect =
      spawn_effect(rdram, kTiltingShapeEffectId,
                   {call::effect_0d_init.address, call::effect_0d_update.address, call::effect_0d_render.address});
  const Effect0DData s = alloc_effect_parts<Effect0DData>(rdram, effect, 1, EffectBlock::kAsAllocated);
  s.kind() = kind;
  s.x() = x;
  s.y() = y + kRiseOffset;
  s.z() = z;
  s.x_speed() = 0.0f;
  s.vertical_speed() = 0.0f;
  s.z_speed() = 0.0f;
  if (kind != 0) {
    s.vertical_acceleration() = 0.12f;
    s.acceleration_change() = -0.0152f;
    // The draw is turned into one of two values: 0 gives -15 and 1 gives 15. With a tilt speed of
    // 0, the shape keeps that lean. The spin speed and counter step below use the same pattern for
    // -4 or 4 and -1 or 1.
    s.tilt() = static_cast<float>(30 * fxlib::game_rand_int(rdram, 1) - 15);
    s.spin() = static_cast<float>(fxlib::game_rand_int(rdram, 360));
    s.tilt_speed() = 0.0f;
    s.spin_speed() = static_cast<float>(8 * fxlib::game_rand_int(rdram, 1) - 4);
    s.frames_left() = life;
    s.age() = 0;
    s.unread() = fxlib::game_rand_int(rdram, 10);
    // The counter fields are set in this branch alone, which is enough because update reads them
    // for kind 1 alone.
    s.counter() = fxlib::game_rand_int(rdram, kCounterTop);
    s.counter_step() = 2 * fxlib::game_rand_int(rdram, 1) - 1;
  } else {
    s.tilt() = 0.0f;
    s.spin() = 0.0f;
    s.vertical_acceleration() = 0.12f;
    s.acceleration_change() = -0.0152f;
    s.tilt_speed() = 3.0f;
    s.spin_speed() = data::tilting_shape_alternation(rdram) != 0 ? -10.0f : 10.0f;
    s.frames_left() = life;
  }
  // Runs for every kind, so calls with a non-zero kind also flip the spin of the next kind 0
  // shape. The flag goes 0, 1, 0, and is advanced after it has been read above.
  const int32_t next = data::tilting_shape_alternation(rdram) + 1;
  data::tilting_shape_alternation(rdram) = next == 2 ? 0 : next;
}
GUEST_FUNCTION(kTiltingShapeSection, 0xE001A000, effect_0d_main)

void effect_0d_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kTiltingShapeSection, 0xE001A21C, effect_0d_init)

void effect_0d_update(guest::Rdram rdram, EffectObject effect) {
  const Effect0DData s = shape_of(rdram, effect);
  // The test counts from the end of the life. A life of 160 spends 11 updates here, from 160 down
  // to 150, while a life below 150 goes straight to the drift.
  if (s.frames_left() >= kRisingFramesLeft) {
    s.acceleration_change() =
        static_cast<float>(static_cast<double>(s.acceleration_change()) + data::tilting_shape_rise_step(rdram));
    // The change feeds the acceleration and that feeds the speed, in this order, so a new step
    // reaches the speed in the same update.
    s.vertical_acceleration() = s.vertical_acceleration() + s.acceleration_change();
    s.vertical_speed() = s.vertical_speed() + s.vertical_acceleration();
    if (s.vertical_speed() > kTopRise)
      s.vertical_speed() = kTopRise;
  } else {
    s.x_speed() = static_cast<float>(static_cast<double>(s.x_speed()) - data::tilting_shape_drift_step(rdram));
    s.z() = s.z() + s.z_speed();
    s.tilt() = s.tilt() + s.tilt_speed();
    s.x() = s.x() + s.x_speed();
    if (s.kind() == 0) {
      // The limit is stored as well as the sign flipped. Tilt starts at 0, so the first step gives
      // 3, which becomes 10 with speed -3; the next gives 7, which becomes 10 with speed 3, and
      // the swing begins. Flipping alone would leave it going between 0 and 3.
      if (s.tilt() < kLowestTilt) {
        s.tilt() = kLowestTilt;
        s.tilt_speed() = -s.tilt_speed();
      }
      if (s.tilt() > kHighestTilt) {
        s.tilt() = kHighestTilt;
        s.tilt_speed() = -s.tilt_speed();
      }
    }
    s.spin() = s.spin() + s.spin_speed();
    // Replaces the speed reached in the first phase, so the climb no longer depends on the
    // acceleration fields.
    s.vertical_speed() = s.kind() == 0 ? kKindZeroRise : kOtherRise;
  }
  if (s.kind() == 1) {
    // Sweeps the counter between 0 and 20, turning at both ends: 19 with step 1 is stored as 20
    // and the step becomes -1. It runs in both phases.
    const int32_t n = s.counter() + s.counter_step();
    if (n >= kCounterTop) {
      s.counter() = kCounterTop;
      s.counter_step() = -1;
    } else {
      s.counter() = n;
      if (n <= 0) {
        s.counter() = 0;
        s.counter_step() = 1;
      }
    }
  }
  s.y() = s.y() + s.vertical_speed();
  s.frames_left() = s.frames_left() - 1;
  s.age() = s.age() + 1;
  // The test follows the decrement and is strict, so a life of 0 ends at the first update and a
  // life of 160 at the 161st.
  if (s.frames_left() < 0)
    fxlib::destroy_instance(rdram, effect);
}
GUEST_FUNCTION(kTiltingShapeSection, 0xE001A224, effect_0d_update)

DrawQueueEntry effect_0d_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 0, call::effect_0d_appendGfx.address});
}
GUEST_FUNCTION(kTiltingShapeSection, 0xE001A3FC, effect_0d_render)

void effect_0d_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect0DData s = shape_of(rdram, effect);
  open_effect_gfx(rdram, effect);
  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>();
  fxlib::mtx_position(rdram, placed.address(), s.tilt(), s.spin(), 0.0f, 1.0f, s.x(), s.y(), s.z());
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, placed)));
  uint32_t alpha = 255;
  if (guest::load<uint8_t>(rdram, data::current_model_byte(rdram)) == kBlendTintMode) {
    const guest::addr_t scratch = frame.bytes(4), blend = frame.bytes(4);
    // Three of the outputs share one scratch address because their values are not needed; the
    // fourth, in its own bytes, sets the alpha. A value of 55 gives 200.
    fxlib::get_blend_color(rdram, scratch, scratch, scratch, blend);
    alpha = 255u - guest::load<uint8_t>(rdram, blend);
  }
  // At alpha 0 the shape is left out, but the matrix has already been loaded, so the pop below
  // stays outside this test.
  if (alpha != 0) {
    // Red, green and blue are zero here, so the shape's primitive colour is black and alpha alone
    // varies.
    gfx_append(rdram, gbi::set_prim_color(alpha & 0xFF));
    gfx_append(rdram, gbi::call_list(kTiltingShapeList));
  }
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kTiltingShapeSection, 0xE001A440, effect_0d_appendGfx)

}  // namespace game
