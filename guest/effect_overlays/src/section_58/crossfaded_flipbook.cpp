// Effect 0x24, the cross-faded flipbook sprite: the entry, update, render and draw of its
// overlay.

#include "effect_overlays/crossfaded_flipbook.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

// Plays an eight-frame flipbook on one camera-facing sprite, blending each frame into the next.
// The update turns elapsed time into a fractional position from 0 towards 8; the draw splits it
// into a whole frame, which places two neighbouring tiles, and a fraction, which goes into the
// environment colour's low byte as the blend weight. A nonzero type spins at constant colours,
// while type 0 grows and darkens to black near the end.
constexpr float kFlipbookSpinRate = 40.0f, kFlipbookFrames = 8.0f;
constexpr float kFlipbookFadeStart = 5.0f;
constexpr uint32_t kFlipbookCell = 32;          // texels a side of a flipbook frame
constexpr int32_t kFlipbookLastFrameOfRow = 7;  // its successor lies one row down

// Type 1: yellow, the two frames blended.
constexpr uint64_t kFlipbookSpinningCombine = 0x262AC3'10FC9238;
constexpr uint32_t kFlipbookSpinningPrim = 0xFFFF287F, kFlipbookSpinningEnv = 0xFFFF8B00;
// Type 0: red over orange with key colours, all faded together.
constexpr uint64_t kFlipbookGrowingCombine = 0x262A60'16FC9378;
// Channel values at full strength, held as floats because each is multiplied by the fade before it
// becomes a byte.
struct FlipbookGrowingLevels {
  float prim_r, prim_g, prim_b, env_r, env_g, env_b, key_r, key_g, key_b;
};
constexpr FlipbookGrowingLevels kFlipbookGrowingLevels{255, 18, 59, 255, 53, 24, 211, 255, 216};

Effect24Data flipbook_sprite_of(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect24Data>(rdram, effect, 0);
}

// A channel of full value `level` at the fade `k`, as a byte of a colour word.
uint32_t flipbook_faded(float level, float k) { return static_cast<uint32_t>(guest::trunc_w(level * k)); }

void append_flipbook_growing_colours(guest::Rdram rdram, float position, uint32_t blend) {
  float k = 1.0f;
  // Fades over one frame's length: position 5.25 gives 0.75, and from 6 on k is 0, the clamp
  // keeping negative values from the byte conversion.
  if (position > kFlipbookFadeStart) {
    k = 1.0f - (position - kFlipbookFadeStart);
    if (0.0f > k)
      k = 0.0f;
  }
  const FlipbookGrowingLevels& l = kFlipbookGrowingLevels;
  gfx_append(rdram, gbi::set_prim_color(flipbook_faded(l.prim_r, k) << 24 | flipbook_faded(l.prim_g, k) << 16 |
                                        flipbook_faded(l.prim_b, k) << 8));
  // The blend weight takes the low byte unfaded, so the cross-fade goes on while the colours
  // darken.
  gfx_append(rdram, gbi::set_env_color(flipbook_faded(l.env_r, k) << 24 | flipbook_faded(l.env_g, k) << 16 |
                                       flipbook_faded(l.env_b, k) << 8 | blend));
  gfx_append(rdram, gbi::set_key_r({static_cast<uint8_t>(flipbook_faded(l.key_r, k)), 0, 0}));
  gfx_append(rdram, gbi::set_key_gb({static_cast<uint8_t>(flipbook_faded(l.key_g, k)), 0, 0,
                                     static_cast<uint8_t>(flipbook_faded(l.key_b, k))}));
  gfx_append(rdram, gbi::set_combine(kFlipbookGrowingCombine));
}

}  // namespace

void effect_24_main(guest::Rdram rdram, int32_t type, float x, float y, float z, float scale, int32_t duration) {
  const EffectObject effect =
      spawn_effect(rdram, kCrossfadedFlipbookEffectId,
                   {call::effect_24_init.address, call::effect_24_update.address, call::effect_24_render.address});
  const Effect24Data s = alloc_effect_parts<Effect24Data>(rdram, effect, 1, EffectBlock::kCleared);
  s.frames_left() = duration;
  s.elapsed() = 0;
  s.duration() = duration;
  s.flipbook() = 0.0f;
  s.type() = static_cast<uint16_t>(type);
  s.x() = x;
  s.y() = y;
  s.z() = z;
  s.spin() = 0.0f;
  s.scale() = scale;
  // Added to the spin on each live update, so type 0 stays upright and the others turn 40 degrees
  // at a time, a full turn in nine updates.
  s.spin_rate() = type != 0 ? kFlipbookSpinRate : 0.0f;
}
GUEST_FUNCTION(kCrossfadedFlipbookSection, 0xE0048000, effect_24_main)

void effect_24_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kCrossfadedFlipbookSection, 0xE0048128, effect_24_init)

void effect_24_update(guest::Rdram rdram, EffectObject effect) {
  const Effect24Data s = flipbook_sprite_of(rdram, effect);
  // The old count gives the position, so the first update yields 0 rather than a step ahead. With
  // a duration of 16 the positions run 0, 0.5 and so on, up to 7.5 on the 16th update.
  const int32_t old = s.elapsed();
  s.elapsed() = guest::add32(old, 1);
  s.frames_left() = guest::sub32(s.frames_left(), 1);
  s.flipbook() = static_cast<float>(old) * kFlipbookFrames / static_cast<float>(s.duration().get());
  // In that example the 17th update ends the effect here, with the position at 8. A duration of 0
  // makes the division above 0 / 0, a NaN, and also ends here, on the first update.
  if (s.frames_left() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  s.spin() = s.spin() + s.spin_rate();
  if (s.type() == 0)
    s.scale() = static_cast<float>(static_cast<double>(s.scale()) + data::effect_24_scale_step(rdram));
}
GUEST_FUNCTION(kCrossfadedFlipbookSection, 0xE0048130, effect_24_update)

DrawQueueEntry effect_24_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kEffectRenderMode, 0, call::effect_24_appendGfx.address});
}
GUEST_FUNCTION(kCrossfadedFlipbookSection, 0xE00481D4, effect_24_render)

void effect_24_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect24Data s = flipbook_sprite_of(rdram, effect);
  const int32_t type = s.type();
  const float position = s.flipbook();
  const int32_t frame_index = guest::trunc_w(position);
  // Position 3.75 gives frame 3 and a blend of 192, three quarters of 256.
  const auto blend =
      static_cast<uint32_t>(guest::trunc_w((position - static_cast<float>(frame_index)) * 256.0f)) & 0xFF;
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(kind_row(rdram, data::effect_24_setup_lists, type)));

  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), spun = frame.alloc<FloatMatrix>();
  fxlib::mtx_position(rdram, placed.address(), 0.0f, -current_camera_yaw(rdram), 0.0f, s.scale(), s.x(), s.y(), s.z());
  fxlib::mtx_rotate(rdram, spun.address(), s.spin(), 0.0f, 0.0f, 1.0f);
  // The spin comes first in the product, so it turns the sprite in its own plane before the
  // scaling, facing and placing.
  fxlib::mtx_multiply(rdram, spun.address(), placed.address(), placed.address());
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, placed)));

  if (type != 0) {
    gfx_append(rdram, gbi::set_combine(kFlipbookSpinningCombine));
    gfx_append(rdram, gbi::set_prim_color(kFlipbookSpinningPrim));
    gfx_append(rdram, gbi::set_env_color(kFlipbookSpinningEnv | blend));
  } else {
    append_flipbook_growing_colours(rdram, position, blend);
  }
  // Tile 0 on the frame's cell, tile 1 on the next frame's, side by side in a row; the
  // last frame's successor starts the row below.
  const uint32_t s0 = static_cast<uint32_t>(frame_index) * kFlipbookCell;
  const uint32_t t1 = frame_index == kFlipbookLastFrameOfRow ? kFlipbookCell : 0;
  gfx_append(rdram, gbi::set_tile_size({0, tile_field(4 * s0), 0, tile_field(4 * (s0 + kFlipbookCell)),
                                        tile_field(4 * kFlipbookCell)}));
  gfx_append(rdram,
             gbi::set_tile_size({1, tile_field(4 * (s0 + kFlipbookCell)), tile_field(4 * t1),
                                 tile_field(4 * (s0 + 2 * kFlipbookCell)), tile_field(4 * (t1 + kFlipbookCell))}));
  gfx_append(rdram, gbi::call_list(kind_row(rdram, data::effect_24_sprite_lists, type)));
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kCrossfadedFlipbookSection, 0xE0048218, effect_24_appendGfx)

}  // namespace game
