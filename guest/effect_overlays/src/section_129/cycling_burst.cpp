// Effect 0x6d, the cycling burst: the entry, update, render and draw of its overlay.

#include "effect_overlays/cycling_burst.h"

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/frame.h"

namespace game {

namespace {

// Draws one camera-facing burst that swells for a few frames and then collapses, taking its colour
// from a table by age. The entry spawns the instance and fills its single part, update counts life
// down and works out the growth, and render queues appendGfx, which turns scale times growth into
// a matrix. The part is the state they share, so a draw shows whatever the last update left in it.
constexpr int32_t kCyclingBurstLife = 10, kCyclingBurstHeldLife = 1000, kCyclingBurstShrinkFrames = 4;
constexpr int32_t kCyclingBurstUnused[3] = {70, 180, 120};
constexpr float kCyclingBurstGrowthStep = 0.2f;
constexpr double kCyclingBurstShrink = 0.5;
constexpr uint32_t kCyclingBurstSetupList = 0x09000240, kCyclingBurstList = 0x090002E0;

Effect6dPart cycling_burst_part(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect6dPart>(rdram, effect, 0);
}

}  // namespace

EffectObject effect_6d_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale) {
  const EffectObject effect =
      spawn_effect(rdram, kCyclingBurstEffectId,
                   {call::effect_6d_init.address, call::effect_6d_update.address, call::effect_6d_render.address});
  const Effect6dPart p = alloc_effect_parts<Effect6dPart>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.kind() = kind;
  p.x() = x;
  p.y() = y;
  p.z() = z;
  p.life() = kCyclingBurstLife;
  p.age() = 0;
  for (uint32_t c = 0; c < 3; ++c)
    p.unused_rgb(c) = kCyclingBurstUnused[c];
  p.alpha() = 255;
  p.scale() = scale;
  // With no growth the drawn size is zero until the first update has run.
  p.growth() = 0.0f;
  return effect;
}
GUEST_FUNCTION(kCyclingBurstSection, 0xE00DA000, effect_6d_main)

void effect_6d_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kCyclingBurstSection, 0xE00DA0FC, effect_6d_init)

void effect_6d_update(guest::Rdram rdram, EffectObject effect) {
  const Effect6dPart p = cycling_burst_part(rdram, effect);
  // An end request sets life to 10 instead of destroying the burst, so it still passes through its
  // shrink.
  if (take_end_request(effect))
    p.life() = kCyclingBurstLife;
  // A life of 1000 or more is held and not counted down. From 10, ten updates leave 9 down to 0
  // and the eleventh destroys the instance.
  if (p.life() < kCyclingBurstHeldLife)
    p.life() -= 1;
  p.age() += 1;
  if (p.life() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // Lives 9 to 4 grow: ages 1 to 6 give 0.2 to 1.2 plus the start value. Lives 3 to 0 halve the
  // last growth four times, down to a sixteenth of it.
  if (p.life() < kCyclingBurstShrinkFrames) {
    p.growth() = static_cast<float>(static_cast<double>(p.growth()) * kCyclingBurstShrink);
  } else {
    const float grown = static_cast<float>(p.age()) * kCyclingBurstGrowthStep;
    p.growth() = static_cast<float>(static_cast<double>(grown) + data::cycling_burst_growth_start(rdram));
  }
}
GUEST_FUNCTION(kCyclingBurstSection, 0xE00DA104, effect_6d_update)

DrawQueueEntry effect_6d_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 10, call::effect_6d_appendGfx.address});
}
GUEST_FUNCTION(kCyclingBurstSection, 0xE00DA22C, effect_6d_render)

void effect_6d_nop(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kCyclingBurstSection, 0xE00DA298, effect_6d_nop)

void effect_6d_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect6dPart p = cycling_burst_part(rdram, effect);
  open_effect_gfx(rdram, effect);
  {
    guest::Frame frame(rdram);
    const FloatMatrix m = frame.alloc<FloatMatrix>(), scale = frame.alloc<FloatMatrix>();
    const float size = p.scale() * p.growth();
    fxlib::mtx_translate(rdram, m.address(), p.x(), p.y(), p.z());
    fxlib::mtx_scale(rdram, scale.address(), size, size, size);
    // The scale goes in front of the translation, so the size changes the burst about its own
    // origin and leaves its position alone.
    fxlib::mtx_multiply(rdram, scale.address(), m.address(), m.address());
    gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));
  }
  gfx_append(rdram, gbi::matrix(gbi::kMatrixNoPush, cameras(rdram, data::current_camera_id(rdram)).billboard_matrix()));
  gfx_append(rdram, gbi::call_list(kCyclingBurstSetupList));
  // This equals 3 times the age modulo the number of colours, so the colour moves on one row a
  // frame and starts again after the last.
  const int32_t row = p.age() * 3 % (3 * kCyclingBurstColours);
  gfx_append(rdram, gbi::set_prim_color(colour_row(rdram, data::cycling_burst_colours, row) |
                                        (static_cast<uint32_t>(p.alpha()) & 0xFF)));
  gfx_append(rdram, gbi::call_list(kCyclingBurstList));
  // The load above pushed one level and the billboard matrix pushed none, so one pop restores the
  // stack.
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kCyclingBurstSection, 0xE00DA2A0, effect_6d_appendGfx)

}  // namespace game
