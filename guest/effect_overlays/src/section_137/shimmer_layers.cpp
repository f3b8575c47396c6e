// Effect 0x75, the shimmer: the entry, update, render and draw of its overlay.

#include "effect_overlays/shimmer_layers.h"

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

// Draws a single camera-facing shape textured with two layers that scroll at their own speeds
// while its alpha pulses. The entry sets the scroll speeds and pulse limits together with equal
// targets, and the update eases the first toward the second, then moves the scrolls and works out
// the pulse. The render projects the effect's point to choose a queue depth, and the queued draw
// turns the stored scrolls into tile corners and the pulse into the primitive alpha. All state
// lives in one part, so the steps share nothing else.
constexpr int32_t kShimmerEndLife = 16, kShimmerFadeFrames = 16, kShimmerFadeStep = 16;
constexpr int32_t kShimmerAgeTop = 108000;  // past it the age starts again at 0
constexpr float kShimmerWrap = 256.0f;      // texels of a layer's scroll
constexpr float kShimmerPulseStep = 20.0f;  // degrees of the pulse a frame
constexpr int32_t kShimmerDepthBase = 5000, kShimmerDepthTop = 10000;
constexpr int32_t kShimmerRenderMode = 17;
constexpr int32_t kShimmerTurnedKind = 1;
constexpr uint32_t kShimmerWindow = 0xFC;  // 64 texels, in quarter texels less one

// The entry's values of the eased quantities, current and target alike.
constexpr float kShimmerSpeeds[4] = {1.0f, 0.9f, -2.0f, 1.25f};
constexpr float kShimmerPulseLow = 190.0f, kShimmerPulseHigh = 220.0f;

Effect75Part shimmer_of(guest::Rdram rdram, EffectObject effect) { return effect_part<Effect75Part>(rdram, effect, 0); }

// Assigning to the field handle writes the part itself, though it is passed by value. The new
// value is the old one plus the easing share of the gap.
void shimmer_ease(guest::Field<float> current, float target, double easing) {
  current = static_cast<float>(static_cast<double>(current) + static_cast<double>(target - current) * easing);
}

// A layer's scroll on by twice its speed, brought back once into 0 to 256.
void shimmer_scroll(guest::Field<float> at, float speed) {
  // One correction is enough only while twice the speed stays within 256. From 255 at speed 1 the
  // result is 257, brought back to 1; from 1 at speed -2 it is -3, brought back to 253. Exactly
  // 256 is left as it is.
  float v = at + 2.0f * speed;
  if (v < 0.0f)
    v += kShimmerWrap;
  else if (v > kShimmerWrap)
    v -= kShimmerWrap;
  at = v;
}

// The far corner is 252 quarter texels, or 63 texels, past the near one, as both ends count.
gbi::Command shimmer_tile(uint8_t tile, uint32_t s, uint32_t t) {
  return gbi::set_tile_size(
      {tile, tile_field(s), tile_field(t), tile_field(s + kShimmerWindow), tile_field(t + kShimmerWindow)});
}

}  // namespace

EffectObject effect_75_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale,
                            int32_t duration) {
  const EffectObject effect =
      spawn_effect(rdram, kShimmerLayersEffectId,
                   {call::effect_75_init.address, call::effect_75_update.address, call::effect_75_render.address});
  const Effect75Part p = alloc_effect_parts<Effect75Part>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.kind() = kind;
  p.x() = x;
  p.y() = y;
  p.z() = z;
  p.life() = duration > 0 ? duration : kShimmerLayersHeldLife;
  p.age() = 0;
  constexpr int32_t kPrim[3] = {0, 180, 220};
  for (uint32_t c = 0; c < 3; ++c) {
    p.prim(c) = kPrim[c];
    p.env(c) = 0;
  }
  p.alpha() = 0;
  p.pulse() = 0;
  // Scales the environment alpha in the draw, which therefore stays 0 for as long as this does.
  p.env_alpha_factor() = 0;
  p.scale() = scale;
  p.layer0_s() = 0.0f;
  p.layer0_t() = 0.0f;
  p.layer1_s() = 0.0f;
  p.layer1_t() = 0.0f;
  p.layer0_speed_s() = kShimmerSpeeds[0];
  p.layer0_speed_t() = kShimmerSpeeds[1];
  p.layer1_speed_s() = kShimmerSpeeds[2];
  p.layer1_speed_t() = kShimmerSpeeds[3];
  p.pulse_low() = kShimmerPulseLow;
  p.pulse_high() = kShimmerPulseHigh;
  // Starting the targets equal to the current values leaves a gap of 0, so the easing changes
  // nothing until a target is changed.
  const ShimmerEased t = p.targets();
  t.layer0_speed_s() = kShimmerSpeeds[0];
  t.layer0_speed_t() = kShimmerSpeeds[1];
  t.layer1_speed_s() = kShimmerSpeeds[2];
  t.layer1_speed_t() = kShimmerSpeeds[3];
  t.pulse_low() = kShimmerPulseLow;
  t.pulse_high() = kShimmerPulseHigh;
  return effect;
}
GUEST_FUNCTION(kShimmerLayersSection, 0xE00EA000, effect_75_main)

void effect_75_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kShimmerLayersSection, 0xE00EA1A0, effect_75_init)

void effect_75_update(guest::Rdram rdram, EffectObject effect) {
  const Effect75Part p = shimmer_of(rdram, effect);
  if (take_end_request(effect))
    p.life() = kShimmerEndLife;
  if (p.life() < kShimmerLayersHeldLife)
    p.life() = p.life() - 1;
  int32_t age = p.age() + 1;
  // The pulse repeats every 18 frames at 20 degrees each, and 108000 is a whole number of those
  // periods, so going back to 0 does not break its phase.
  if (age > kShimmerAgeTop)
    age = 0;
  p.age() = age;
  const int32_t life = p.life();
  // Leaves before the easing and scrolling, since the part must not be touched once the instance
  // is destroyed.
  if (life < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // Between the two fades the alpha is not written and keeps the 255 reached at age 15.
  if (life < kShimmerFadeFrames)
    p.alpha() = life * kShimmerFadeStep;
  // Comes after the fade-out and so overrides it when an effect is both young and about to end.
  if (age < kShimmerFadeFrames)
    p.alpha() = age * kShimmerFadeStep + 15;

  const double easing = data::shimmer_layers_easing(rdram);
  const ShimmerEased t = p.targets();
  shimmer_ease(p.layer0_speed_s(), t.layer0_speed_s(), easing);
  shimmer_ease(p.layer0_speed_t(), t.layer0_speed_t(), easing);
  shimmer_ease(p.layer1_speed_s(), t.layer1_speed_s(), easing);
  shimmer_ease(p.layer1_speed_t(), t.layer1_speed_t(), easing);
  shimmer_ease(p.pulse_low(), t.pulse_low(), easing);
  shimmer_ease(p.pulse_high(), t.pulse_high(), easing);

  shimmer_scroll(p.layer0_s(), p.layer0_speed_s());
  shimmer_scroll(p.layer0_t(), p.layer0_speed_t());
  shimmer_scroll(p.layer1_s(), p.layer1_speed_s());
  shimmer_scroll(p.layer1_t(), p.layer1_speed_t());

  // The swing runs from 0 to twice the range and is then halved, which keeps the pulse between low
  // and high. With 190 and 220, age 1 gives about 190 + 20.1, cut to 210.
  const float low = p.pulse_low(), range = p.pulse_high() - low;
  const float swing = range * fxlib::sin_deg(rdram, kShimmerPulseStep * static_cast<float>(age)) + range;
  p.pulse() = guest::trunc_w(static_cast<double>(low) + static_cast<double>(swing) * 0.5);
}
GUEST_FUNCTION(kShimmerLayersSection, 0xE00EA1A8, effect_75_update)

// The draw's depth from the point's place in the current camera's view.
DrawQueueEntry effect_75_render(guest::Rdram rdram, EffectObject effect) {
  const Effect75Part p = shimmer_of(rdram, effect);
  int32_t depth = 0;
  {
    guest::Frame frame(rdram);
    // Room for four floats, x, y, z and w, of which only the last two are read back.
    const guest::addr_t out = frame.bytes(16);
    fxlib::camera_transform_point(rdram, cameras(rdram, data::current_camera_id(rdram)).projection().address(), p.x(),
                                  p.y(), p.z(), 1.0f, out, out + 4, out + 8, out + 12);
    const float tz = guest::load<float>(rdram, out + 8), tw = guest::load<float>(rdram, out + 12);
    // Shifts the transformed z by 5000 before limiting it to 0 to 10000: a z of 1200 gives 6200,
    // and anything under -5000 gives 0. It is queued negated.
    depth = guest::trunc_w(static_cast<double>(tz) + kShimmerDepthBase);
    if (depth < 0)
      depth = 0;
    if (depth > kShimmerDepthTop)
      depth = kShimmerDepthTop;
    // Comes after the limits so that a w strictly between the two bounds forces depth 0 whatever z
    // was.
    if (data::shimmer_layers_near_w_bottom(rdram) < tw && tw < data::shimmer_layers_near_w_top(rdram))
      depth = 0;
  }
  return queue_effect_draw(rdram, effect, {kShimmerRenderMode, -depth, call::effect_75_appendGfx.address});
}
GUEST_FUNCTION(kShimmerLayersSection, 0xE00EA3F0, effect_75_render)

void effect_75_nop(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kShimmerLayersSection, 0xE00EA4E4, effect_75_nop)

void effect_75_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect75Part p = shimmer_of(rdram, effect);
  open_effect_gfx(rdram, effect);
  // Multiplying before the cut keeps quarter-texel steps: a scroll of 1.25 becomes 5. The scrolls
  // stay within 0 to 256, so the unsigned conversion meets no negative value.
  const auto s0 = static_cast<uint32_t>(guest::trunc_w(p.layer0_s() * 4.0f));
  const auto t0 = static_cast<uint32_t>(guest::trunc_w(p.layer0_t() * 4.0f));
  const auto s1 = static_cast<uint32_t>(guest::trunc_w(p.layer1_s() * 4.0f));
  const auto t1 = static_cast<uint32_t>(guest::trunc_w(p.layer1_t() * 4.0f));
  {
    guest::Frame frame(rdram);
    const FloatMatrix m = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
    fxlib::mtx_translate(rdram, m.address(), p.x(), p.y(), p.z());
    const float s = p.scale();
    fxlib::mtx_scale(rdram, step.address(), s, s, s);
    fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
    // Kind 1 is the same placement turned half way round about z. The step matrix can be reused
    // because the scale has already been multiplied into m.
    if (p.kind() == kShimmerTurnedKind) {
      fxlib::mtx_rotate(rdram, step.address(), 180.0f, 0.0f, 0.0f, 1.0f);
      fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
    }
    gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));
  }
  gfx_append(rdram, gbi::matrix(gbi::kMatrixNoPush, cameras(rdram, data::current_camera_id(rdram)).billboard_matrix()));
  // The pulse is the primitive alpha, while the life and age fade acts only on the environment
  // alpha below.
  uint32_t prim = static_cast<uint32_t>(p.pulse()) & 0xFF, env = 0;
  for (uint32_t c = 0; c < 3; ++c) {
    prim |= (static_cast<uint32_t>(p.prim(c)) & 0xFF) << (24 - 8 * c);
    env |= (static_cast<uint32_t>(p.env(c)) & 0xFF) << (24 - 8 * c);
  }
  // At full alpha this is the factor itself; at alpha 127 a factor of 128 gives 63.
  env |= static_cast<uint32_t>(p.alpha() * p.env_alpha_factor() / 255) & 0xFF;
  gfx_append(rdram, gbi::set_prim_color(prim));
  gfx_append(rdram, gbi::set_env_color(env));
  gfx_append(rdram, gbi::call_list(data::shimmer_layers_setup_list(rdram)));
  // Both tile windows have to be in the list before the shape, which is drawn with whatever is set
  // by then.
  gfx_append(rdram, shimmer_tile(0, s0, t0));
  gfx_append(rdram, shimmer_tile(1, s1, t1));
  gfx_append(rdram, gbi::call_list(kind_row(rdram, data::shimmer_layers_shape_lists, p.kind())));
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kShimmerLayersSection, 0xE00EA4EC, effect_75_appendGfx)

}  // namespace game
