// Effect 0x69, the rising pulse: the entry, update, render and draw of its overlay.

#include "effect_overlays/rising_pulse.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/frame.h"

namespace game {

namespace {

// Moves a single billboard by a fixed step in y on each update while its size follows a table,
// first through an opening and then round a seven-step cycle. The effect has one part, which the
// entry fills, the update moves, sizes and fades, and the draw turns into commands. The size is
// first written by the update, so the draw relies on one having run. A time left of 1000 or more
// does not count down; such a pulse stays until an end request.
constexpr int32_t kPulseHeldLife = 1000, kPulseEndLife = 16;
constexpr uint8_t kPulseEnvColour[3] = {10, 10, 120};
constexpr int32_t kPulseOpening = 7, kPulseCycleStart = 8, kPulseCycle = 7;
constexpr uint32_t kPulseLists[2] = {0x09000080, 0x09000168};

Effect69Part pulse_of(guest::Rdram rdram, EffectObject effect) { return effect_part<Effect69Part>(rdram, effect, 0); }

}  // namespace

EffectObject effect_69_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale,
                            int32_t duration) {
  const EffectObject effect =
      spawn_effect(rdram, kRisingPulseEffectId,
                   {call::effect_69_init.address, call::effect_69_update.address, call::effect_69_render.address});
  const Effect69Part p = alloc_effect_parts<Effect69Part>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.kind() = kind;
  p.x() = x;
  p.y() = y;
  p.z() = z;
  // A duration of 0 or less asks for a pulse that is held.
  p.time_left() = duration > 0 ? duration : kPulseHeldLife;
  p.age() = 0;
  for (uint32_t k = 0; k < 3; ++k) {
    p.prim_rgb(k) = 255;
    p.env_rgb(k) = kPulseEnvColour[k];
  }
  p.alpha() = 255;
  p.scale() = scale;
  return effect;
}
GUEST_FUNCTION(kRisingPulseSection, 0xE00D2000, effect_69_main)

void effect_69_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kRisingPulseSection, 0xE00D2148, effect_69_init)

void effect_69_update(guest::Rdram rdram, EffectObject effect) {
  const Effect69Part p = pulse_of(rdram, effect);
  // The countdown below runs in the same update, so a request leaves 15 and an alpha of 240. The
  // alpha then falls by 16 an update to 0, and the update after that destroys the effect.
  if (take_end_request(effect))
    p.time_left() = kPulseEndLife;
  if (p.time_left() < kPulseHeldLife)
    p.time_left() = p.time_left() - 1;
  const int32_t age = p.age() + 1;
  p.age() = age;
  const int32_t time_left = p.time_left();
  if (time_left < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  if (time_left < 16)
    p.alpha() = time_left * 16;
  p.y() = static_cast<float>(static_cast<double>(p.y()) + data::effect_69_rise(rdram));
  // The age is at least 1 here. Ages 1 to 6 read the entries of the same number, ages 7 to 13 read
  // entries 8 to 14, and age 14 is back at 8. Entries 0 and 7 are passed over.
  const int32_t at = age < kPulseOpening ? age : kPulseCycleStart + (age - kPulseOpening) % kPulseCycle;
  p.size() = static_cast<float>(static_cast<double>(data::effect_69_sizes(rdram, at).get()) *
                                data::effect_69_size_unit(rdram));
}
GUEST_FUNCTION(kRisingPulseSection, 0xE00D2150, effect_69_update)

DrawQueueEntry effect_69_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 10, call::effect_69_appendGfx.address});
}
GUEST_FUNCTION(kRisingPulseSection, 0xE00D2290, effect_69_render)

void effect_69_nop(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kRisingPulseSection, 0xE00D22D4, effect_69_nop)

void effect_69_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect69Part p = pulse_of(rdram, effect);
  open_effect_gfx(rdram, effect);
  {
    guest::Frame frame(rdram);
    const FloatMatrix placed = frame.alloc<FloatMatrix>(), sized = frame.alloc<FloatMatrix>();
    const float s = p.scale() * p.size();
    fxlib::mtx_translate(rdram, placed.address(), p.x(), p.y(), p.z());
    fxlib::mtx_scale(rdram, sized.address(), s, s, s);
    // The scale is the first operand, so it acts on the sprite before the move and leaves the
    // position unscaled.
    fxlib::mtx_multiply(rdram, sized.address(), placed.address(), placed.address());
    gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, placed)));
  }
  // Multiplies the camera-facing turn into the matrix pushed just above without a push of its own,
  // so the single pop at the end undoes both.
  gfx_append(rdram, gbi::matrix(gbi::kMatrixNoPush, cameras(rdram, data::current_camera_id(rdram)).billboard_matrix()));
  // Keeps each value to its own byte, so that none can spill into the next colour of the packed
  // word.
  const auto low = [](int32_t v) { return static_cast<uint32_t>(v) & 0xFF; };
  gfx_append(rdram, gbi::set_prim_color(low(p.prim_rgb(0)) << 24 | low(p.prim_rgb(1)) << 16 | low(p.prim_rgb(2)) << 8 |
                                        low(p.alpha())));
  gfx_append(rdram, gbi::set_env_color(low(p.env_rgb(0)) << 24 | low(p.env_rgb(1)) << 16 | low(p.env_rgb(2)) << 8));
  for (const uint32_t list : kPulseLists)
    gfx_append(rdram, gbi::call_list(list));
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kRisingPulseSection, 0xE00D22DC, effect_69_appendGfx)

}  // namespace game
