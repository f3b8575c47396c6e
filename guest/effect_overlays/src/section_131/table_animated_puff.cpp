// Effect 0x6f, the table-animated puff: the entry, update, render and draw of its overlay.

#include "effect_overlays/table_animated_puff.h"

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

// Draws a camera-facing puff whose roll, size, offset and image come from tables indexed by kind
// and age. The entry fills one part; update counts life and age, fades the puff at the end and
// lets some kinds drift up or down; render queues appendGfx, which looks up the row for the
// current age and blends two neighbouring images. Age picks the animation frame and life only the
// end, so a long-lived puff rests on its last frame.
constexpr int32_t kAnimatedPuffHeldLife = 1000, kAnimatedPuffEndLife = 16, kAnimatedPuffFadeFrames = 16,
                  kAnimatedPuffFadeStep = 16;
constexpr int32_t kAnimatedPuffDriftingKinds = 2;  // kinds below it drift
constexpr float kAnimatedPuffRiseLimit = 0.5f, kAnimatedPuffFallLimit = -1.5f;
constexpr double kAnimatedPuffPrimAlpha = 0.5, kAnimatedPuffSizeUnit = 0.01;
// An image position of 256 spans the five images; the fraction to the next in 256ths.
constexpr float kAnimatedPuffImageSpan = 5.0f, kAnimatedPuffImageUnit = 0.00390625f, kAnimatedPuffBlendSteps = 256.0f;
constexpr int32_t kAnimatedPuffLastImage = kTableAnimatedPuffImages - 1;
// Tile 1: 32 by 128 texels while there is a next image to blend to, one texel for the last.
constexpr gbi::TileFields kAnimatedPuffBlendTile{1, 0, 0, 31 << 2, 127 << 2}, kAnimatedPuffLastTile{1, 0, 0, 0, 0};
constexpr uint32_t kAnimatedPuffDitherNoise = 0x20, kAnimatedPuffDitherOff = 0x30;

Effect6fPart animated_puff_part(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect6fPart>(rdram, effect, 0);
}

// Leaves the low byte clear, so that the caller can put the alpha or the blend fraction there.
uint32_t animated_puff_rgb(int32_t r, int32_t g, int32_t b) {
  return (static_cast<uint32_t>(r) & 0xFF) << 24 | (static_cast<uint32_t>(g) & 0xFF) << 16 |
         (static_cast<uint32_t>(b) & 0xFF) << 8;
}

}  // namespace

EffectObject effect_6f_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t life) {
  const EffectObject effect =
      spawn_effect(rdram, kTableAnimatedPuffEffectId,
                   {call::effect_6f_init.address, call::effect_6f_update.address, call::effect_6f_render.address});
  const Effect6fPart p = alloc_effect_parts<Effect6fPart>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.kind() = kind;
  p.x() = x;
  p.y() = y;
  p.z() = z;
  // Zero or less means held: update counts down only lives below 1000, so such a puff stays until
  // an end request.
  p.life() = life > 0 ? life : kAnimatedPuffHeldLife;
  p.age() = 0;
  for (uint32_t c = 0; c < 3; ++c) {
    p.prim_rgb(c) = 255;
    p.env_rgb(c) = 255;
  }
  // The puff starts at full alpha, as update has a fade-out but no fade-in.
  p.alpha() = 255;
  p.unread_word() = 255;
  p.unread_float() = 0.0f;
  p.velocity() = 0.0f;
  p.scale() = scale;
  return effect;
}
GUEST_FUNCTION(kTableAnimatedPuffSection, 0xE00DE000, effect_6f_main)

void effect_6f_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kTableAnimatedPuffSection, 0xE00DE10C, effect_6f_init)

void effect_6f_update(guest::Rdram rdram, EffectObject effect) {
  const Effect6fPart p = animated_puff_part(rdram, effect);
  // The same update takes one off, so the fade starts at life 15 with alpha 240 and falls by 16 a
  // frame to 0 before the puff is destroyed.
  if (take_end_request(effect))
    p.life() = kAnimatedPuffEndLife;
  if (p.life() < kAnimatedPuffHeldLife)
    p.life() -= 1;
  p.age() += 1;
  if (p.life() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  if (p.life() < kAnimatedPuffFadeFrames)
    p.alpha() = p.life() * kAnimatedPuffFadeStep;
  // The unsigned comparison also shuts out negative kinds. A kind that does not drift keeps the
  // zero velocity it was given, so its height never changes here.
  if (static_cast<uint32_t>(p.kind()) < kAnimatedPuffDriftingKinds)
    p.velocity() = static_cast<float>(static_cast<double>(p.velocity()) + data::table_animated_puff_drift(rdram));
  // It moves by the velocity before the velocity is held in its range.
  p.y() = p.y() + p.velocity();
  // The velocity is kept from -1.5 to 0.5. Since the move comes first, a step can pass a limit by
  // at most one frame's drift.
  if (p.velocity() > kAnimatedPuffRiseLimit)
    p.velocity() = kAnimatedPuffRiseLimit;
  if (p.velocity() < kAnimatedPuffFallLimit)
    p.velocity() = kAnimatedPuffFallLimit;
}
GUEST_FUNCTION(kTableAnimatedPuffSection, 0xE00DE114, effect_6f_update)

DrawQueueEntry effect_6f_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 6, call::effect_6f_appendGfx.address});
}
GUEST_FUNCTION(kTableAnimatedPuffSection, 0xE00DE230, effect_6f_render)

void effect_6f_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect6fPart p = animated_puff_part(rdram, effect);
  open_effect_gfx(rdram, effect);
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  const float scale = p.scale();
  fxlib::mtx_translate(rdram, m.address(), p.x(), p.y(), p.z());
  fxlib::mtx_scale(rdram, step.address(), scale, scale, scale);
  fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));
  gfx_append(rdram, gbi::matrix(gbi::kMatrixNoPush, cameras(rdram, data::current_camera_id(rdram)).billboard_matrix()));
  // Half the stored alpha, cut to a whole number: 255 gives 127 and 240 gives 120.
  const uint32_t alpha = static_cast<uint32_t>(guest::trunc_w(static_cast<double>(p.alpha()) * kAnimatedPuffPrimAlpha));
  gfx_append(rdram,
             gbi::set_prim_color(animated_puff_rgb(p.prim_rgb(0), p.prim_rgb(1), p.prim_rgb(2)) | (alpha & 0xFF)));
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kAlphaDither, kAnimatedPuffDitherNoise));
  // The row of every table by kind: a kind without one takes the last kind's.
  const int32_t kind = kind_index(p.kind(), kTableAnimatedPuffKinds);
  gfx_append(rdram, gbi::call_list(data::table_animated_puff_setup_lists(rdram, kind)));

  const int32_t age = p.age();
  // Each kind owns a run of consecutive rows, one for each frame. An age past the run stays on its
  // last row and does not read into the next kind's.
  const int32_t row =
      kTableAnimatedPuffFrames * kind + (age < kTableAnimatedPuffFrames ? age : kTableAnimatedPuffFrames - 1);
  // The frame's own turn, size and sideways offset, built in the same m because the puff's
  // placement has already been fixed into its slot. The table roll is negated, and a table size of
  // 100 means 1.0.
  fxlib::mtx_position(
      rdram, m.address(), 0.0f, 0.0f, -static_cast<float>(table_animated_puff_rolls(rdram, row).get()),
      static_cast<float>(static_cast<double>(table_animated_puff_sizes(rdram, row).get()) * kAnimatedPuffSizeUnit),
      static_cast<float>(table_animated_puff_offsets(rdram, row).get()), 0.0f, 0.0f);
  // This multiplies onto the placement and pushes a second level, hence the two pops at the end.
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));

  // A table position of 128 gives 2.5, so image 2 with a blend of 128 towards image 3.
  const float v = static_cast<float>(table_animated_puff_images(rdram, row).get()) * kAnimatedPuffImageSpan *
                  kAnimatedPuffImageUnit;
  const int32_t image = guest::trunc_w(v);
  const int32_t blend = guest::trunc_w((v - static_cast<float>(image)) * kAnimatedPuffBlendSteps);
  // A position of 256 gives image 5, one past the last, and no image is drawn. The pops and the
  // dither reset stay outside the test so that they run in that case too.
  if (image < kTableAnimatedPuffImages) {
    gfx_append(rdram,
               gbi::set_tile_size(image < kAnimatedPuffLastImage ? kAnimatedPuffBlendTile : kAnimatedPuffLastTile));
    // The blend fraction travels in the alpha byte of the environment colour, where the image list
    // can use it.
    gfx_append(rdram, gbi::set_env_color(animated_puff_rgb(p.env_rgb(0), p.env_rgb(1), p.env_rgb(2)) |
                                         (static_cast<uint32_t>(blend) & 0xFF)));
    gfx_append(rdram,
               gbi::call_list(data::table_animated_puff_image_lists(rdram, kTableAnimatedPuffImages * kind + image)));
  }
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pop_matrix(1));
  // The dither mode outlives this draw, so it is switched back before other drawing follows in the
  // list.
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kAlphaDither, kAnimatedPuffDitherOff));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kTableAnimatedPuffSection, 0xE00DE274, effect_6f_appendGfx)

}  // namespace game
