// Effect 0x1a, the pulsing and spinning camera-facing layers: the entry, update, render
// and draw of its overlay.

#include "effect_overlays/pulsing_layers.h"

#include <algorithm>

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"

namespace game {

namespace {

// Animates one camera-facing effect from a single record: a layer that grows and fades, and for
// kind 0 also spins, with a second, pulsing layer drawn before it for kind 0. The spawn routine
// sets the starting values, each update works out the next ones, and the draw only reads them. The
// caller's life sets both the length of the effect and, through two sines, the phase of the pulse.
constexpr float kPulseSpinRate = 30.0f, kPulseStartGrowth = 0.8f;
constexpr int32_t kPulseRiseAges = 7, kPulseAlphaTarget = 218;
// Eight rows of three bytes, one row per update.
constexpr int32_t kPulseColourBytes = 24;

Effect1AData pulse_record(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect1AData>(rdram, effect, 0);
}

// The two-entry list tables: kind 0's row, and kind 1's for every other kind.
int32_t pulse_list_row(int32_t kind) { return kind == 0 ? 0 : 1; }

}  // namespace

void effect_1a_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, int32_t life) {
  const EffectObject effect =
      spawn_effect(rdram, kPulsingLayersEffectId,
                   {call::effect_1a_init.address, call::effect_1a_update.address, call::effect_1a_render.address});
  const Effect1AData p = alloc_effect_parts<Effect1AData>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.kind() = kind;
  p.x() = x;
  p.y() = y;
  p.z() = z;
  p.spin() = 0.0f;
  // The other kinds keep a rate of 0 for good, since the update only multiplies it.
  p.spin_rate() = kind == 0 ? kPulseSpinRate : 0.0f;
  p.scale() = 0.0f;
  p.growth() = kPulseStartGrowth;
  p.pulse_scale() = 0.0f;
  p.alpha() = 0;
  p.pulse_alpha() = 0;
  // The life is the number of full updates; 0 or less ends the effect on the first one.
  p.life() = life;
  p.age() = 0;
}
GUEST_FUNCTION(kPulsingLayersSection, 0xE0034000, effect_1a_main)

void effect_1a_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kPulsingLayersSection, 0xE0034108, effect_1a_init)

void effect_1a_update(guest::Rdram rdram, EffectObject effect) {
  const Effect1AData p = pulse_record(rdram, effect);
  p.life() = p.life() - 1;
  p.age() = p.age() + 1;
  if (p.life() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  const int32_t a = p.alpha();
  // Ages 1 to 6 close half the gap to 218 each time and drop the fraction: 109, 163, 190, 204,
  // 211, 214. From age 7 the alpha is multiplied by the fade factor instead.
  if (p.age() < kPulseRiseAges)
    p.alpha() = static_cast<int32_t>(static_cast<double>(a) + static_cast<double>(kPulseAlphaTarget - a) * 0.5);
  else
    p.alpha() = static_cast<int32_t>(static_cast<double>(a) * data::effect_1a_fade(rdram));
  // The old rate and growth move the layer, and their new values count from the next update. The
  // first update therefore gives a scale of 0.8.
  const float rate = p.spin_rate(), growth = p.growth();
  p.spin() = p.spin() + rate;
  p.scale() = p.scale() + growth;
  p.spin_rate() = static_cast<float>(static_cast<double>(rate) * data::effect_1a_spin_slowing(rdram));
  p.growth() = static_cast<float>(static_cast<double>(growth) + data::effect_1a_growth_step(rdram));
  // The sines follow the life and not the age, so the pulse has the same phase at the end whatever
  // the starting life: both sines are 0 at life 0.
  const int32_t life = p.life();
  // Swings 0.5 to either side of the base and repeats after 36 updates, which is five turns.
  p.pulse_scale() = static_cast<float>(data::effect_1a_pulse_base(rdram) +
                                       0.5 * static_cast<double>(fxlib::sin_deg(rdram, static_cast<float>(50 * life))));
  // Stays between 80 and 208, which fits a byte, and repeats every 9 updates.
  p.pulse_alpha() = static_cast<int32_t>(64.0f * fxlib::sin_deg(rdram, static_cast<float>(40 * life)) + 144.0f);
}
GUEST_FUNCTION(kPulsingLayersSection, 0xE0034110, effect_1a_update)

DrawQueueEntry effect_1a_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 20, call::effect_1a_appendGfx.address});
}
GUEST_FUNCTION(kPulsingLayersSection, 0xE00342C8, effect_1a_render)

void effect_1a_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect1AData p = pulse_record(rdram, effect);
  const int32_t row = pulse_list_row(p.kind());
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(data::effect_1a_setup_lists(rdram, row)));

  guest::Frame frame(rdram);
  const FloatMatrix base = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  const FloatMatrix layer = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, layer.address(), p.x(), p.y(), p.z());
  face_current_camera(rdram, step);
  // The unscaled placement is kept in base so that both layers can start from it; step and layer
  // are scratch from here on.
  fxlib::mtx_multiply(rdram, step.address(), layer.address(), base.address());

  // The colour row cycles through the table's eight rows with the age; every kind keeps
  // to the table.
  const int32_t c = guest::divide<int32_t>(3 * p.age(), kPulseColourBytes).remainder;
  const uint32_t colour = colour_row(rdram, data::effect_1a_colours, c);
  if (p.kind() == 0) {
    const float s = p.pulse_scale();
    fxlib::mtx_scale(rdram, step.address(), s, s, s);
    fxlib::mtx_multiply(rdram, step.address(), base.address(), layer.address());
    const guest::addr_t slot = fix_into_next_slot(rdram, layer);
    gfx_append(rdram, gbi::set_prim_color(colour | (static_cast<uint32_t>(p.pulse_alpha()) & 0xFF)));
    gfx_append(rdram, gbi::matrix(0, slot));
    gfx_append(rdram, gbi::call_list(data::effect_1a_layer_lists(rdram, 0)));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  // The upper limit keeps alpha inside its byte when it is joined to the colour, and at 0 or below
  // the layer is left out.
  const int32_t a = std::min(p.alpha().get(), 255);
  if (a > 0) {
    const float s = p.scale();
    fxlib::mtx_scale(rdram, step.address(), s, s, s);
    fxlib::mtx_multiply(rdram, step.address(), base.address(), layer.address());
    fxlib::mtx_rotate(rdram, step.address(), p.spin(), 0.0f, 0.0f, 1.0f);
    // The rotation is the left factor, so the sprite turns about its own z axis before it is
    // scaled, faced and moved.
    fxlib::mtx_multiply(rdram, step.address(), layer.address(), layer.address());
    const guest::addr_t slot = fix_into_next_slot(rdram, layer);
    gfx_append(rdram, gbi::set_prim_color(colour | static_cast<uint32_t>(a)));
    gfx_append(rdram, gbi::set_prim_color(0xFFFFFF00u | static_cast<uint32_t>(a)));
    gfx_append(rdram, gbi::matrix(0, slot));
    // For kind 0 the row is 0, so this layer uses the same list as the pulse.
    gfx_append(rdram, gbi::call_list(data::effect_1a_layer_lists(rdram, row)));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kPulsingLayersSection, 0xE0034310, effect_1a_appendGfx)

}  // namespace game
