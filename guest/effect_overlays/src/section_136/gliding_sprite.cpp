// Effect 0x74, the gliding sprite: the entry, update, render and draw of its overlay.

#include "effect_overlays/gliding_sprite.h"

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

// Moves one camera-facing sprite in a straight line from a start point to an end point, fading it
// in and out. The entry turns distance and speed into a whole number of frames and a step per
// frame, and copies the colours of the kind's look into the single part. The update counts the
// life down, sets the alpha from age and life, and moves the sprite until the life drops below 0
// and the instance is destroyed. The draw reads the part without changing it.
constexpr int32_t kGlideEndLife = 16, kGlideFull = 255;
// The two looks: kinds 0 and 2 warm with slow fades, every other kind pale with quick ones.
struct GlideLook {
  int32_t prim[3], env[4];
  // Their product is 256 in both looks, which lets the fade-in in the update end exactly at 255;
  // keep that when changing either.
  int32_t fade_frames, fade_step;
};
constexpr GlideLook kGlideWarm{{215, 215, 185}, {215, 200, 100, 255}, 16, 16};
constexpr GlideLook kGlidePale{{255, 255, 255}, {220, 245, 255, 255}, 4, 64};

const GlideLook& glide_look(int32_t kind) { return kind == 0 || kind == 2 ? kGlideWarm : kGlidePale; }

Effect74Part glide_of(guest::Rdram rdram, EffectObject effect) { return effect_part<Effect74Part>(rdram, effect, 0); }

// Masks each channel to a byte so that no value can spill into its neighbour.
uint32_t glide_low_bytes(int32_t r, int32_t g, int32_t b, int32_t a) {
  return (static_cast<uint32_t>(r) & 0xFF) << 24 | (static_cast<uint32_t>(g) & 0xFF) << 16 |
         (static_cast<uint32_t>(b) & 0xFF) << 8 | (static_cast<uint32_t>(a) & 0xFF);
}

}  // namespace

EffectObject effect_74_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float end_x, float end_y,
                            float end_z, float speed, float scale) {
  const EffectObject effect =
      spawn_effect(rdram, kGlidingSpriteEffectId,
                   {call::effect_74_init.address, call::effect_74_update.address, call::effect_74_render.address});
  const Effect74Part p = alloc_effect_parts<Effect74Part>(rdram, effect, 1, EffectBlock::kAsAllocated);
  const float dx = end_x - x, dy = end_y - y, dz = end_z - z;
  const float square = dx * dx + dy * dy + dz * dz;
  const float length = square != 0.0f ? fxlib::sqrtf(rdram, square) : 0.0f;
  int32_t frames = 0;
  float vx = 0.0f, vy = 0.0f, vz = 0.0f;
  // Without a positive speed the frame count and the step stay 0, and the sprite does not travel.
  if (speed > 0.0f) {
    // Cutting to whole frames means the real step can be a little longer than asked: length 100 at
    // speed 30 gives 3 frames of about 33.3, so the sprite lands on the end point. A path shorter
    // than one step gives 0 frames, and the check below keeps that from dividing by zero.
    frames = guest::trunc_w(length / speed);
    if (frames != 0) {
      const float share = 1.0f / static_cast<float>(frames);
      vx = dx * share;
      vy = dy * share;
      vz = dz * share;
    }
  }
  p.speed_x() = vx;
  p.speed_y() = vy;
  p.speed_z() = vz;
  p.life() = frames < 0 ? kGlidingSpriteHeldLife : frames;
  p.age() = 0;
  p.alpha() = 0;
  p.x() = x;
  p.y() = y;
  p.z() = z;
  p.scale() = scale;
  p.kind() = kind;
  const GlideLook& look = glide_look(kind);
  for (uint32_t c = 0; c < 3; ++c)
    p.prim(c) = look.prim[c];
  for (uint32_t c = 0; c < 4; ++c)
    p.env(c) = look.env[c];
  return effect;
}
GUEST_FUNCTION(kGlidingSpriteSection, 0xE00E8000, effect_74_main)

void effect_74_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kGlidingSpriteSection, 0xE00E81E0, effect_74_init)

void effect_74_update(guest::Rdram rdram, EffectObject effect) {
  const Effect74Part p = glide_of(rdram, effect);
  // Replaces whatever life remains, and the countdown below already takes one off in this same
  // update, leaving 15.
  if (take_end_request(effect))
    p.life() = kGlideEndLife;
  // A life at the held value or above is not counted down, so such an effect stays until its end
  // is requested.
  if (p.life() < kGlidingSpriteHeldLife)
    p.life() = p.life() - 1;
  p.age() = p.age() + 1;
  const int32_t life = p.life(), age = p.age();
  // Life 0 still gets a move, so a life of 3 makes three moves and is destroyed on the fourth
  // update.
  if (life < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  const GlideLook& look = glide_look(p.kind());
  // Age is already 1 on the first update: the warm look goes 31, 47 and so on to 255 at age 15,
  // the pale one 127, 191, 255.
  int32_t alpha = age < look.fade_frames ? age * look.fade_step + look.fade_step - 1 : kGlideFull;
  // Tested second so that the fade-out wins when a short glide is in both fades at once.
  if (life < look.fade_frames)
    alpha = life * look.fade_step;
  p.alpha() = alpha;
  p.x() = p.x() + p.speed_x();
  p.y() = p.y() + p.speed_y();
  p.z() = p.z() + p.speed_z();
}
GUEST_FUNCTION(kGlidingSpriteSection, 0xE00E81E8, effect_74_update)

DrawQueueEntry effect_74_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 10, call::effect_74_appendGfx.address});
}
GUEST_FUNCTION(kGlidingSpriteSection, 0xE00E8314, effect_74_render)

void effect_74_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect74Part p = glide_of(rdram, effect);
  open_effect_gfx(rdram, effect);
  {
    // The matrices are needed only until the result is in its slot, so the frame closes before the
    // rest of the list is built.
    guest::Frame frame(rdram);
    const FloatMatrix m = frame.alloc<FloatMatrix>(), scale = frame.alloc<FloatMatrix>();
    fxlib::mtx_translate(rdram, m.address(), p.x(), p.y(), p.z());
    const float s = p.scale();
    fxlib::mtx_scale(rdram, scale.address(), s, s, s);
    fxlib::mtx_multiply(rdram, scale.address(), m.address(), m.address());
    gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));
  }
  gfx_append(rdram, gbi::matrix(gbi::kMatrixNoPush, cameras(rdram, data::current_camera_id(rdram)).billboard_matrix()));
  // Only this colour carries the fade; the environment alpha stays as the look set it.
  gfx_append(rdram, gbi::set_prim_color(glide_low_bytes(p.prim(0), p.prim(1), p.prim(2), p.alpha())));
  gfx_append(rdram, gbi::set_env_color(glide_low_bytes(p.env(0), p.env(1), p.env(2), p.env(3))));
  gfx_append(rdram, gbi::call_list(data::gliding_sprite_setup_list(rdram)));
  gfx_append(rdram, gbi::call_list(data::gliding_sprite_shape_list(rdram)));
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kGlidingSpriteSection, 0xE00E8358, effect_74_appendGfx)

}  // namespace game
