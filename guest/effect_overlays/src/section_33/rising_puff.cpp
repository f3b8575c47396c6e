// Effect 0x0b, the rising puff: the entry, update, render and draw of its overlay.

#include "effect_overlays/rising_puff.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/frame.h"
#include "player_movement/player_record.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Runs a one-part effect that pops upward, wobbles in size and fades away within 15 updates unless
// it is held. The entry fills the part and gives spawn_effect the addresses of the other stages;
// update then ages, resizes and moves the part, and render queues the draw, which turns the stored
// fields into a matrix and a colour. The part block is the state they share, and the draw only
// reads it. Update and draw skip a part whose live flag is 0, and the effect is destroyed once an
// update finds no live part.
constexpr int16_t kPuffLife = 15, kHeldAt = 5;
// Alpha starts at 255 and a part completes at most 14 fading updates, ending at 255 - 14 * 15 =
// 45. A longer life or a bigger step must keep that result at or above zero, or the byte wraps
// back to nearly opaque.
constexpr uint8_t kPuffFadeStep = 15;
constexpr float kWobbleStep = 12.0f;
constexpr double kHeightBase = 1.5;
constexpr uint32_t kBrown = 0x70601800;
constexpr uint32_t kOpeningList = 0x090000E0, kRisingPuffList = 0x090001B8;

Effect0BData rising_puff_of(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect0BData>(rdram, effect, i);
}

}  // namespace

void effect_0b_main(guest::Rdram rdram, int32_t kind, float x, float y, float z) {
  const EffectObject effect =
      spawn_effect(rdram, kRisingPuffEffectId,
                   {call::effect_0b_init.address, call::effect_0b_update.address, call::effect_0b_render.address});
  alloc_effect_parts<Effect0BData>(rdram, effect, 1, EffectBlock::kCleared);
  const double spread = data::rising_puff_size_spread(rdram);
  for (int32_t i = 0; i < effect.part_count(); ++i) {
    const Effect0BData p = rising_puff_of(rdram, effect, i);
    p.live() = 1;
    p.kind() = static_cast<uint16_t>(kind);
    p.acceleration_change() = 0.0f;
    p.unread() = 0;
    p.x() = x;
    p.y() = y;
    p.z() = z;
    // These sizes last until the first update, which derives width and height from the base sizes.
    // Depth is not recomputed and keeps its 1.
    p.width() = 1.0f;
    p.height() = 1.0f;
    p.depth() = 1.0f;
    p.alpha() = 255;
    p.base_width() = static_cast<float>(static_cast<double>(fxlib::game_rand_int(rdram, 10)) * spread +
                                        data::rising_puff_width_base(rdram));
    p.base_height() = static_cast<float>(static_cast<double>(fxlib::game_rand_int(rdram, 10)) * spread + kHeightBase);
    p.phase() = static_cast<float>(call::fxlib_local_rand_int(rdram, 60));
    p.frames_left() = kPuffLife;
    p.vertical_speed() = 2.0f;
    p.vertical_acceleration() = -0.5f;
    p.roll() = static_cast<float>(call::fxlib_local_rand_int(rdram, 360));
  }
}
GUEST_FUNCTION(kRisingPuffSection, 0xE0016000, effect_0b_main)

void effect_0b_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kRisingPuffSection, 0xE0016220, effect_0b_init)

void effect_0b_update(guest::Rdram rdram, EffectObject effect) {
  bool alive = false;
  const double wobble = data::rising_puff_wobble(rdram);
  for (int32_t i = 0; i < effect.part_count(); ++i) {
    const Effect0BData p = rising_puff_of(rdram, effect, i);
    if (p.live() == 0)
      continue;
    // Counting down before the test means a life of 15 gives 14 live updates, and the fifteenth
    // clears the flag.
    p.frames_left() = static_cast<int16_t>(p.frames_left() - 1);
    if (p.frames_left() <= 0) {
      p.live() = 0;
      continue;
    }
    const float phase = fxlib::wrap_angle(rdram, p.phase() + kWobbleStep);
    p.phase() = phase;
    // Width follows the sine and height the cosine of one phase, so the two swing a quarter turn
    // apart. Both start from the base sizes, which keeps the wobble from accumulating.
    p.width() = static_cast<float>(static_cast<double>(p.base_width()) +
                                   static_cast<double>(fxlib::sin_deg(rdram, phase)) * wobble);
    p.height() = static_cast<float>(static_cast<double>(p.base_height()) +
                                    static_cast<double>(fxlib::cos_deg(rdram, phase)) * wobble);
    alive = true;
    // The hold leaves the whole update here, the destroy test with it.
    if (p.kind() == 0 && p.frames_left() == kHeldAt && player_record(rdram).action_state() == 0) {
      // Putting back 6 makes the next update count down to 5 and test again, so the part waits
      // here for as long as the action state stays 0. The wobble above goes on meanwhile, but
      // alpha stays at 255 - 9 * 15 = 120 and the height does not change.
      p.frames_left() = kHeldAt + 1;
      return;
    }
    // The base sizes change after this frame's width and height were taken from them, so the
    // change shows one update later.
    p.base_height() = static_cast<float>(static_cast<double>(p.base_height()) * data::rising_puff_height_factor(rdram));
    p.alpha() = static_cast<uint8_t>(p.alpha() - kPuffFadeStep);
    p.vertical_acceleration() = p.vertical_acceleration() + p.acceleration_change();
    p.vertical_speed() = p.vertical_speed() + p.vertical_acceleration();
    p.y() = p.y() + p.vertical_speed();
    p.base_width() = static_cast<float>(static_cast<double>(p.base_width()) + data::rising_puff_width_growth(rdram));
    // The clamp comes after the move, so one small downward step gets through. From a speed of 2
    // the moves are 1.5, 1, 0.5, 0 and -0.5, a net rise of 2.5, and then speed and acceleration
    // both rest at 0.
    if (p.vertical_speed() < 0.0f) {
      p.vertical_acceleration() = 0.0f;
      p.vertical_speed() = 0.0f;
    }
  }
  if (!alive)
    fxlib::destroy_instance(rdram, effect);
}
GUEST_FUNCTION(kRisingPuffSection, 0xE0016228, effect_0b_update)

DrawQueueEntry effect_0b_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kEffectRenderMode, 0, call::effect_0b_appendGfx.address});
}
GUEST_FUNCTION(kRisingPuffSection, 0xE0016410, effect_0b_render)

void effect_0b_appendGfx(guest::Rdram rdram, EffectObject effect) {
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(kOpeningList));
  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  for (int32_t i = 0; i < effect.part_count(); ++i) {
    const Effect0BData p = rising_puff_of(rdram, effect, i);
    if (p.live() == 0)
      continue;
    fxlib::mtx_position(rdram, placed.address(), 0.0f, -current_camera_yaw(rdram), 0.0f, 1.0f, p.x(), p.y(), p.z());
    fxlib::mtx_scale(rdram, step.address(), p.width(), p.height(), p.depth());
    // Width and height differ, so scaling and rolling cannot be swapped without changing the
    // outline.
    fxlib::mtx_multiply(rdram, step.address(), placed.address(), placed.address());
    fxlib::mtx_rotate(rdram, step.address(), p.roll(), 0.0f, 0.0f, 1.0f);
    fxlib::mtx_multiply(rdram, step.address(), placed.address(), placed.address());
    // The scratch matrices are overwritten for the next part, so the queued command needs a slot
    // of its own.
    const guest::addr_t slot = fix_into_next_slot(rdram, placed);
    // The low byte of the colour is zero and takes the alpha: 120 gives 0x70601878.
    gfx_append(rdram, gbi::set_prim_color(kBrown | p.alpha()));
    gfx_append(rdram, gbi::matrix(0, slot));
    gfx_append(rdram, gbi::call_list(kRisingPuffList));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kRisingPuffSection, 0xE0016454, effect_0b_appendGfx)

}  // namespace game
