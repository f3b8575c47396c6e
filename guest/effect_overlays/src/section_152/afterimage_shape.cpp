// Effect 0x85, the afterimage shape: the entry, update, render and draw of its overlay.

#include "effect_overlays/afterimage_shape.h"

#include <algorithm>

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "game_data/camera.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

// Shows a turning shape around a core, with a fainter copy of the shape behind it at the pose of
// the frame before. The entry fills a single part; update counts down its life, saves the current
// angles and size as the last ones and then, for the animated kind, works out new ones from the
// age. The draw reads both poses, so the saving has to come before the animation. Colour channels
// are kept as plain integers that may leave the byte range, and are limited only when drawn.
constexpr int32_t kAfterimageHeldLife = 1000;  // frames left from this on do not count down
constexpr int32_t kAfterimageEndFrames = 16;   // left after the end request, and of the fade
constexpr int32_t kAfterimageAnimatedKind = 1;
constexpr int32_t kAfterimageStartPrim[3] = {255, 255, 120}, kAfterimageStartEnv[3] = {255, 120, 0};
constexpr double kAfterimageTurnRate = 4.0;  // degrees a frame of the first angle
constexpr double kAfterimageSwing = 127.0, kAfterimageOuterBase = 128.0, kAfterimagePrimBase = 215.0,
                 kAfterimageEnvBase = 188.0;
// The render modes with and without the depth comparison: the shape's, the core's.
constexpr uint32_t kAfterimageShapeMode[2] = {0x00504340, 0x00504B50};
// In both pairs the draw takes entry 1 when the part's depth_tested field is set and entry 0
// otherwise, so the two arrays must keep the same order.
constexpr uint32_t kAfterimageCoreMode[2] = {0x005041C8, 0x005049D8};

Effect85Part afterimage_shape_of(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect85Part>(rdram, effect, 0);
}

double afterimage_rate(guest::Rdram rdram, int32_t which) { return data::afterimage_shape_animation(rdram, which); }

// A channel swung on the sine of the age at the rate given about its base.
int32_t afterimage_swing(guest::Rdram rdram, int32_t age, double rate, double base) {
  // The sine spans -1 to 1, so a channel moves 127 either way: base 128 gives 1 to 255, but base
  // 215 gives 88 to 342 and base 188 gives 61 to 315. Values above 255 are stored as they are, and
  // the draw's clamp makes them stay at full for part of the swing.
  const float s = fxlib::sin_deg(rdram, static_cast<float>(age * rate));
  return guest::trunc_w(static_cast<double>(s) * kAfterimageSwing + base);
}

// Everything here is computed from the age alone, with nothing carried over from the frame before,
// so the same age gives the same pose and colours. The first angle turns 4 degrees a frame, 40 at
// age 10; the other two are that turn times a rate from the data.
void afterimage_animate(guest::Rdram rdram, const Effect85Part& p) {
  const int32_t a = p.age();
  const double turn = kAfterimageTurnRate * a;
  p.angle(0) = static_cast<float>(4 * a);
  p.angle(1) = static_cast<float>(turn * afterimage_rate(rdram, kAfterimageSecondTurn));
  p.angle(2) = static_cast<float>(afterimage_rate(rdram, kAfterimageThirdTurn) * turn);
  p.core_alpha() = 255;
  p.outer_alpha() = afterimage_swing(rdram, a, afterimage_rate(rdram, kAfterimageOuterRate), kAfterimageOuterBase);
  for (uint32_t k = 0; k < 3; ++k) {
    // The three channels take three consecutive rates from the table, so each can swing at its own
    // speed.
    p.prim(k) = afterimage_swing(rdram, a, afterimage_rate(rdram, kAfterimagePrimRates + static_cast<int32_t>(k)),
                                 kAfterimagePrimBase);
  }
  for (uint32_t k = 0; k < 3; ++k) {
    p.env(k) = afterimage_swing(rdram, a, afterimage_rate(rdram, kAfterimageEnvRates + static_cast<int32_t>(k)),
                                kAfterimageEnvBase);
  }
  const float s = fxlib::sin_deg(rdram, static_cast<float>(a * afterimage_rate(rdram, kAfterimageSizeRate)));
  // This replaces the size passed to the entry, which therefore lasts only for kinds that are not
  // animated.
  p.size() = static_cast<float>(afterimage_rate(rdram, kAfterimageSizeBase) +
                                static_cast<double>(s) * afterimage_rate(rdram, kAfterimageSizeSwing));
}

void afterimage_remember(const Effect85Part& p) {
  for (uint32_t k = 0; k < 3; ++k)
    p.last_angle(k) = p.angle(k);
  p.last_size() = p.size();
}

// The shape's matrix at the angles and size given, facing the camera at the point.
void afterimage_place(guest::Rdram rdram, const Effect85Part& p, float p1, float p2, float p3, float size) {
  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), turned = frame.alloc<FloatMatrix>();
  // The facing turn, size and position go into one matrix and the shape's own angles into another.
  // Multiplying with the angles first turns the shape about its own centre before it is faced to
  // the camera and moved into place. The draw must follow each call with one pop_matrix.
  fxlib::mtx_position(rdram, placed.address(), 0.0f, -current_camera_yaw(rdram), 0.0f, size, p.x(), p.y(), p.z());
  fxlib::mtx_position(rdram, turned.address(), p1, p2, p3, 1.0f, 0.0f, 0.0f, 0.0f);
  fxlib::mtx_multiply(rdram, turned.address(), placed.address(), placed.address());
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, placed)));
}

}  // namespace

EffectObject effect_85_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float size, int32_t duration) {
  const EffectObject effect =
      spawn_effect(rdram, kAfterimageShapeEffectId,
                   {call::effect_85_init.address, call::effect_85_update.address, call::effect_85_render.address});
  const Effect85Part p = alloc_effect_parts<Effect85Part>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.depth_tested() = 1;
  p.kind() = static_cast<int16_t>(kind);
  p.x() = x;
  p.y() = y;
  p.z() = z;
  // A duration of zero or less gives the held life, which does not count down, so the effect stays
  // until an end request. A duration of 1000 or more is held in the same way.
  p.life() = duration > 0 ? duration : kAfterimageHeldLife;
  p.age() = 0;
  for (uint32_t k = 0; k < 3; ++k) {
    p.prim(k) = kAfterimageStartPrim[k];
    p.env(k) = kAfterimageStartEnv[k];
    p.angle(k) = 0.0f;
  }
  p.core_alpha() = 255;
  p.outer_alpha() = 255;
  p.size() = size;
  return effect;
}
GUEST_FUNCTION(kAfterimageShapeSection, 0xE0126000, effect_85_main)

void effect_85_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kAfterimageShapeSection, 0xE0126140, effect_85_init)

void effect_85_update(guest::Rdram rdram, EffectObject effect) {
  const Effect85Part p = afterimage_shape_of(rdram, effect);
  // The countdown below runs in the same update, so a request leaves 15 at once. With no further
  // request, life reaches 0 fifteen updates later and the effect is destroyed on the one after
  // that.
  if (take_end_request(effect))
    p.life() = kAfterimageEndFrames;
  if (p.life() < kAfterimageHeldLife)
    p.life() = p.life() - 1;
  p.age() = p.age() + 1;
  // Life 0 is still a living frame. The return keeps the rest of the update from writing to the
  // part of a destroyed effect.
  if (p.life() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  if (p.life() < kAfterimageEndFrames) {
    const int32_t v = p.life() * 16;
    p.core_alpha() = std::min(p.core_alpha().get(), v);
    p.outer_alpha() = std::min(p.outer_alpha().get(), v);
  }
  // Saved before the animation changes them, so the last angles and size are one frame behind. For
  // a kind that is not animated both poses stay equal, and the copy differs only by its size
  // factor.
  afterimage_remember(p);
  if (p.kind() == kAfterimageAnimatedKind)
    afterimage_animate(rdram, p);
  // On the first update the saved pose is just the entry's zero angles and given size. Saving
  // again after the animation starts the copy at the shape's own pose.
  if (p.age() == 1)
    afterimage_remember(p);
}
GUEST_FUNCTION(kAfterimageShapeSection, 0xE0126148, effect_85_update)

DrawQueueEntry effect_85_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 10, call::effect_85_appendGfx.address});
}
GUEST_FUNCTION(kAfterimageShapeSection, 0xE01265A0, effect_85_render)

void effect_85_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect85Part p = afterimage_shape_of(rdram, effect);
  // Without the limit, a channel of 342 would spill out of its byte when shifted and spoil the
  // packed colour.
  const auto limited = [](int32_t v) { return static_cast<uint32_t>(std::clamp(v, 0, 255)); };
  const uint32_t prim = limited(p.prim(0)) << 24 | limited(p.prim(1)) << 16 | limited(p.prim(2)) << 8;
  const uint32_t env = limited(p.env(0)) << 24 | limited(p.env(1)) << 16 | limited(p.env(2)) << 8;
  const uint32_t outer = limited(p.outer_alpha()), core = limited(p.core_alpha());
  const size_t depth = p.depth_tested() != 0 ? 1 : 0;

  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(data::afterimage_shape_setup_list(rdram)));
  // The copy comes first, so the shape and core are drawn after it. Its alpha is half the outer
  // one, 127 for 255; the colour words leave their low byte clear to take it.
  if (outer != 0) {
    afterimage_place(rdram, p, p.last_angle(0), p.last_angle(1), p.last_angle(2),
                     static_cast<float>(static_cast<double>(p.last_size()) * data::afterimage_shape_trail_size(rdram)));
    gfx_append(rdram, gbi::set_render_mode(kAfterimageShapeMode[depth]));
    gfx_append(rdram, gbi::set_prim_color(prim | outer >> 1));
    gfx_append(rdram, gbi::set_env_color(env | outer >> 1));
    gfx_append(rdram, gbi::call_list(data::afterimage_shape_list(rdram)));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  // Placed even when the outer alpha is 0, because the core below uses this matrix too.
  afterimage_place(rdram, p, p.angle(0), p.angle(1), p.angle(2),
                   static_cast<float>(static_cast<double>(p.size()) * data::afterimage_shape_shape_size(rdram)));
  // This block sets no colours and relies on those of the copy's block above, so the two must keep
  // the same condition.
  if (outer != 0) {
    gfx_append(rdram, gbi::set_render_mode(kAfterimageShapeMode[depth]));
    gfx_append(rdram, gbi::call_list(data::afterimage_shape_list(rdram)));
  }
  gfx_append(rdram, gbi::set_render_mode(kAfterimageCoreMode[depth]));
  gfx_append(rdram, gbi::set_prim_color(prim | core));
  gfx_append(rdram, gbi::set_env_color(env | core));
  gfx_append(rdram, gbi::call_list(data::afterimage_shape_core_list(rdram)));
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kAfterimageShapeSection, 0xE01265E4, effect_85_appendGfx)

}  // namespace game
