// Effect 0x31, the ray burst: the entry, update, render and draw of its overlay.

#include "effect_overlays/ray_burst.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// The effect moves for 30 updates: ages 1 to 9 are the early stage, age 10 changes no size or
// radius, and ages 11 to 30 are the late stage.
constexpr int32_t kRayBurstLife = 30;
constexpr int32_t kRayBurstRays = kRayBurstParts - 1;
constexpr int32_t kLateStage = 11, kEarlyStageEnd = 10;  // the ages from which, and below which, the rays ease
constexpr float kRayStartScale = 0.1f, kRayStartRadius = 1.0f, kRayTurn = 90.0f;
// Targets of the early stage: rays grow long while staying close to the centre. The late targets
// then shorten them, widen them and send them far out.
constexpr float kEarlyLength = 7.0f, kEarlyWidth = 1.0f, kEarlyRadius = 10.0f;
// Being a double, this target makes the length's difference a double subtraction, while the other
// targets subtract in float and widen afterwards.
constexpr double kLateLength = 1.0;
constexpr float kLateWidth = 2.4f, kLateRadius = 100.0f;
constexpr uint8_t kKindZeroColour[3] = {20, 21, 242}, kOtherColour[3] = {200, 21, 212};

Effect31Data ray_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect31Data>(rdram, effect, i);
}

// The bytes are packed from the top and the low byte is left zero for alpha. The colour 20, 21,
// 242 becomes 0x1415F200. Widening each byte to 32 bits first keeps the shift by 24 unsigned.
uint32_t rgb(const Effect31Data& h, bool environment) {
  const auto byte = [&](uint32_t k) { return uint32_t{(environment ? h.env_rgb(k) : h.prim_rgb(k)).get()}; };
  return byte(0) << 24 | byte(1) << 16 | byte(2) << 8;
}

// The ray's offset at its angle round the centre, its radius out.
void place_ray(guest::Rdram rdram, const Effect31Data& ray) {
  const float radius = ray.radius();
  // The extra 90 degrees matches the drawing, where a ray's length lies along its own y axis. At
  // angle 0 the ray points along +y, and its offset is (0, radius) to agree.
  ray.x() = fxlib::cos_deg(rdram, ray.angle() + kRayTurn) * radius;
  ray.y() = fxlib::sin_deg(rdram, ray.angle() + kRayTurn) * radius;
}

}  // namespace

// The head in part 0 carries the centre, timing and colours, and the rest are rays. Unlike the ray
// fields, alpha starts at its final strength of 255 and has no fade-in.
EffectObject effect_31_main(guest::Rdram rdram, int32_t kind, float x, float y, float z) {
  const EffectObject effect =
      spawn_effect(rdram, kRayBurstEffectId,
                   {call::effect_31_init.address, call::effect_31_update.address, call::effect_31_render.address});
  const Effect31Data h = alloc_effect_parts<Effect31Data>(rdram, effect, kRayBurstParts, EffectBlock::kCleared);
  h.life() = kRayBurstLife;
  h.age() = 0;
  h.kind() = static_cast<int16_t>(kind);
  h.x() = x;
  h.y() = y;
  h.z() = z;
  h.alpha() = 255;
  const uint8_t* colour = kind == 0 ? kKindZeroColour : kOtherColour;
  // Both colours get the same bytes but are stored apart, and the draw sends them separately.
  for (uint32_t k = 0; k < 3; ++k) {
    h.prim_rgb(k) = colour[k];
    h.env_rgb(k) = colour[k];
  }
  // The loop takes its bound from the effect's part count, so it has to follow the allocation.
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect31Data ray = ray_part(rdram, effect, i);
    // Whole degrees: the quotient truncates.
    const int32_t a = guest::divide<int32_t>(360 * (i - 1), kRayBurstRays).quotient;
    const float t = static_cast<float>(a) + kRayTurn;
    // No radius is multiplied in because the starting radius is 1; the result matches what
    // place_ray would give.
    ray.x() = fxlib::cos_deg(rdram, t);
    ray.y() = fxlib::sin_deg(rdram, t);
    ray.z() = 0.0f;
    for (uint32_t k = 0; k < 3; ++k)
      ray.spare(k) = 0.0f;
    ray.length() = kRayStartScale;
    ray.width() = kRayStartScale;
    ray.angle() = static_cast<float>(a);
    ray.radius() = kRayStartRadius;
  }
  return effect;
}
GUEST_FUNCTION(kRayBurstSection, 0xE0062000, effect_31_main)

void effect_31_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kRayBurstSection, 0xE0062218, effect_31_init)

void effect_31_update(guest::Rdram rdram, EffectObject effect) {
  const Effect31Data h = ray_part(rdram, effect, 0);
  const int32_t age = h.age() + 1, life = h.life() - 1;
  h.age() = age;
  h.life() = life;
  // Life goes from 30 to 0 over the 30 moving updates. The next one destroys the effect and
  // returns before the rays are touched.
  if (life < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // The fade begins with the late stage. Multiplying and truncating at each update takes alpha
  // down in whole steps from 255.
  if (age >= kLateStage)
    h.alpha() = guest::trunc_w(static_cast<double>(h.alpha()) * data::ray_burst_fade(rdram));
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect31Data ray = ray_part(rdram, effect, i);
    // The old values are read once, and each new value is worked out from its own old value and a
    // target.
    const float length = ray.length(), width = ray.width(), radius = ray.radius();
    const auto eased = [](float v, double step) { return static_cast<float>(static_cast<double>(v) + step); };
    // The two tests leave age 10 out on purpose of neither easing formula: the rays hold their
    // size and radius for that update.
    if (age >= kLateStage) {
      const double ease = data::ray_burst_ease(rdram);
      ray.length() = eased(length, (kLateLength - static_cast<double>(length)) * ease);
      ray.width() = eased(width, static_cast<double>(kLateWidth - width) * ease);
      // The radius step is scaled by two factors in turn, so changing either one alters how
      // quickly the rays fly out.
      ray.radius() = eased(radius, static_cast<double>(kLateRadius - radius) * data::ray_burst_late_radius(rdram) *
                                       data::ray_burst_late_radius_scale(rdram));
    } else if (age < kEarlyStageEnd) {
      const double ease = data::ray_burst_early_ease(rdram);
      ray.length() = eased(length, static_cast<double>(kEarlyLength - length) * ease);
      // The width uses the same factor as the late stage, while length and radius use the early
      // one.
      ray.width() = eased(width, static_cast<double>(kEarlyWidth - width) * data::ray_burst_ease(rdram));
      ray.radius() =
          eased(radius, static_cast<double>(kEarlyRadius - radius) * ease * data::ray_burst_early_radius_scale(rdram));
    }
    // The offset is derived from the radius, so it is refreshed after the easing.
    place_ray(rdram, ray);
  }
}
GUEST_FUNCTION(kRayBurstSection, 0xE0062220, effect_31_update)

DrawQueueEntry effect_31_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kEffectRenderMode, 0, call::effect_31_appendGfx.address});
}
GUEST_FUNCTION(kRayBurstSection, 0xE00624A8, effect_31_render)

void effect_31_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect31Data h = ray_part(rdram, effect, 0);
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(data::ray_burst_setup_list(rdram)));

  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, m.address(), h.x(), h.y(), h.z());
  face_current_camera(rdram, step);
  fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
  // The fading alpha goes into the primitive colour. The environment colour is sent with alpha 0.
  gfx_append(rdram, gbi::set_prim_color(rgb(h, false) | (static_cast<uint32_t>(h.alpha()) & 0xFF)));
  gfx_append(rdram, gbi::set_env_color(rgb(h, true)));

  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect31Data ray = ray_part(rdram, effect, i);
    fxlib::mtx_translate(rdram, m.address(), ray.x(), ray.y(), ray.z());
    fxlib::mtx_rotate(rdram, step.address(), ray.angle(), 0.0f, 0.0f, 1.0f);
    fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
    // Width scales x and length scales y, in the ray's own axes. With the starting values both are
    // 0.1.
    fxlib::mtx_scale(rdram, step.address(), ray.width(), ray.length(), 1.0f);
    fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
    gfx_append(rdram, gbi::call_list(data::ray_burst_ray_list(rdram)));
    // Dropping the ray's matrix brings back the burst's facing matrix for the next ray.
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::pop_matrix(1));
  // The sync makes the pipeline finish the rays before later commands change its drawing state.
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kRayBurstSection, 0xE00624EC, effect_31_appendGfx)

}  // namespace game
