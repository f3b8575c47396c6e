// Effect 0x58, the pulsing glow: the entry, update, render and draw of its overlay.

#include "effect_overlays/pulsing_glow.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Draws a ring of five shapes that swells and shrinks as it faces the camera, optionally with
// larger copies around it. effect_58_main fills a single record, and each update counts its life
// and age and derives alpha and growth from them. The draw records the ring once as a sub-list
// inside the display list, then calls it for each copy under a different turn and size. An
// unlimited effect stays until an end request gives it a finite life.
constexpr int32_t kPulsingGlowEndLife = 16, kPulsingGlowFadeIn = 16, kPulsingGlowLastFrames = 8;
constexpr uint8_t kPulsingGlowColour[3] = {255, 230, 50};
// The ring: five shapes from 90 degrees on, 72 apart, 30 units out.
constexpr int32_t kPulsingGlowShapes = 5;
// The shapes stand at 90, 162, 234, 306 and 378 degrees, the last being the same as 18.
constexpr float kPulsingGlowFirstAngle = 90.0f, kPulsingGlowShapeTurn = 72.0f, kPulsingGlowRadius = 30.0f;
// Each copy of the ring turns 36 degrees further; the swing runs 8 degrees a frame.
constexpr int32_t kPulsingGlowCopyTurn = 36, kPulsingGlowSwingRate = 8;
constexpr uint32_t kPulsingGlowSetupList = 0x09000000, kPulsingGlowShapeList = 0x090000C8;
constexpr uint32_t kPulsingGlowEnvironment = 0xFFFFFF00;

Effect58Data pulsing_glow_record(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect58Data>(rdram, effect, 0);
}

}  // namespace

EffectObject effect_58_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t life) {
  const EffectObject effect =
      spawn_effect(rdram, kPulsingGlowEffectId,
                   {call::effect_58_init.address, call::effect_58_update.address, call::effect_58_render.address});
  const Effect58Data d = alloc_effect_parts<Effect58Data>(rdram, effect, 1, EffectBlock::kAsAllocated);
  d.kind() = kind;
  d.x() = x;
  d.y() = y;
  d.z() = z;
  // A life below 1 becomes the unlimited value, which effect_58_update does not count down.
  d.life() = life >= 1 ? life : kPulsingGlowUnlimited;
  d.age() = 0;
  for (int32_t k = 0; k < 3; ++k)
    d.rgb(k) = kPulsingGlowColour[k];
  d.alpha() = 255;
  d.scale() = scale;
  d.growth() = 1.0f;
  // With no extra rings the draw still makes one copy, since it adds 1 to this count.
  d.extra_rings() = 0;
  return effect;
}
GUEST_FUNCTION(kPulsingGlowSection, 0xE00B0000, effect_58_main)

void effect_58_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kPulsingGlowSection, 0xE00B011C, effect_58_init)

void effect_58_update(guest::Rdram rdram, EffectObject effect) {
  const Effect58Data d = pulsing_glow_record(rdram, effect);
  // This has to come before the countdown: it brings an unlimited life under the limit, so
  // counting starts in the same update and life is 15 by the end of it.
  if (take_end_request(effect))
    d.life() = kPulsingGlowEndLife;
  if (d.life() < kPulsingGlowUnlimited)
    d.life() = d.life() - 1;
  d.age() = d.age() + 1;
  const int32_t life = d.life(), age = d.age();
  if (life < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // The growth accumulates: lives 7 down to 0 add 1, 2 and so on up to 8 steps, 36 in all on top
  // of the starting 1.
  if (life < kPulsingGlowLastFrames)
    d.growth() =
        static_cast<float>(static_cast<double>(d.growth()) +
                           static_cast<double>(kPulsingGlowLastFrames - life) * data::pulsing_glow_growth_step(rdram));
  // Age is already counted up here, so the first update gives 31 and age 15 reaches 255.
  if (age < kPulsingGlowFadeIn)
    d.alpha() = 16 * age + 15;
  // Tested after the fade-in, so the fade-out wins when both apply. It runs from 255 at life 7
  // down to 31 at life 0, and the next update destroys the effect.
  if (life < kPulsingGlowLastFrames)
    d.alpha() = 32 * life + 31;
}
GUEST_FUNCTION(kPulsingGlowSection, 0xE00B0124, effect_58_update)

// Not marked for the mirror image.
DrawQueueEntry effect_58_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 10, call::effect_58_appendGfx.address, false});
}
GUEST_FUNCTION(kPulsingGlowSection, 0xE00B01F8, effect_58_render)

void effect_58_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect58Data d = pulsing_glow_record(rdram, effect);
  open_effect_gfx(rdram, effect);

  guest::Frame frame(rdram);
  const FloatMatrix a = frame.alloc<FloatMatrix>(), b = frame.alloc<FloatMatrix>();
  // The negated camera yaw turns the ring towards the camera about the vertical axis only.
  fxlib::mtx_position(rdram, a.address(), 0.0f, -current_camera_yaw(rdram), 0.0f, d.scale(), d.x(), d.y(), d.z());
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, a)));
  gfx_append(rdram, gbi::call_list(kPulsingGlowSetupList));

  // The ring goes into a sub-list that the stream branches past and each copy calls.
  const guest::addr_t branch = data::display_list_head(rdram);
  // Skips one 8-byte command, to be filled in once the end of the ring is known.
  data::display_list_head(rdram) = branch + 8;
  const guest::addr_t ring = data::display_list_head(rdram);
  for (int32_t k = 0; k < kPulsingGlowShapes; ++k) {
    const float angle = kPulsingGlowFirstAngle + kPulsingGlowShapeTurn * static_cast<float>(k);
    fxlib::mtx_rotate(rdram, a.address(), angle, 0.0f, 0.0f, 1.0f);
    fxlib::mtx_position(rdram, b.address(), 0.0f, 0.0f, 0.0f, 1.0f, kPulsingGlowRadius, 0.0f, 0.0f);
    // The shape is moved out along x first and turned about z afterwards, which carries it round
    // the circle and tilts it by the same angle.
    fxlib::mtx_multiply(rdram, b.address(), a.address(), a.address());
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, a)));
    gfx_append(rdram, gbi::call_list(kPulsingGlowShapeList));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  // Ends the sub-list, so that a call to it returns to the copy loop's commands.
  gfx_append(rdram, gbi::end_list());
  // Without this branch the main stream would run into the ring's commands and stop at their end
  // command.
  gfx_store(rdram, branch, gbi::branch_list(data::display_list_head(rdram)));

  const auto low = [](int32_t v) { return static_cast<uint32_t>(v) & 0xFF; };
  gfx_append(rdram,
             gbi::set_prim_color(low(d.rgb(0)) << 24 | low(d.rgb(1)) << 16 | low(d.rgb(2)) << 8 | low(d.alpha())));
  gfx_append(rdram, gbi::set_env_color(kPulsingGlowEnvironment));

  // A count of -1 gives no copies; the loop is then skipped, and with it the division by the
  // count.
  const int32_t copies = guest::add32(d.extra_rings(), 1);
  const double pulse = data::pulsing_glow_pulse(rdram);
  for (int32_t i = 0; i < copies; ++i) {
    // Spaces the copies over half a swing: three copies start at 0, 60 and 120 degrees. At 8
    // degrees a frame a full swing takes 45 frames.
    const int32_t phase = guest::divide<int32_t>(i * 180, copies).quotient + d.age() * kPulsingGlowSwingRate;
    const float swing = fxlib::cos_deg(rdram, static_cast<float>(phase));
    // Copy i swings about a size of i + 1, so the copies nest outwards, and the growth enlarges
    // them all together at the end.
    const float size = static_cast<float>(static_cast<double>(i + 1) + pulse * static_cast<double>(swing)) * d.growth();
    // A turn of 36 degrees is half the spacing of the shapes, so the shapes of neighbouring copies
    // fall into each other's gaps.
    fxlib::mtx_position(rdram, a.address(), 0.0f, 0.0f, static_cast<float>(i * kPulsingGlowCopyTurn), size, 0.0f, 0.0f,
                        0.0f);
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, a)));
    gfx_append(rdram, gbi::call_list(ring));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  // Matches the load that opened the drawing; the ring and the copies pop their own matrices.
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kPulsingGlowSection, 0xE00B0234, effect_58_appendGfx)

}  // namespace game
