// Effect 0x6e, the scrolling window sprite: the entry, update, render and draw of its
// overlay.

#include "effect_overlays/scrolling_window_sprite.h"

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

// Draws a camera-facing sprite through a small texture window that slides over its image, fading
// in at the start and out at the end. The entry fills one part with position, colours, a random
// window start and a speed; update then moves life, age, alpha and the window, and the queued
// appendGfx turns the part into display list commands. Life decides when the sprite goes, while
// age drives only the fade-in.
constexpr int32_t kWindowHeldLife = 1000, kWindowEndLife = 16, kWindowFadeFrames = 16, kWindowFadeStep = 16;
constexpr int32_t kWindowPrim[3] = {255, 255, 150}, kWindowEnv[4] = {215, 210, 10, 255};
constexpr int32_t kWindowStartS = 32, kWindowStartT = 16;  // the random start's bounds, texels
constexpr float kWindowWrap = 256.0f;
// The window's far corner from its near one, in quarter texels: 31 across, 15 down.
constexpr int32_t kWindowWidthQuarters = 0x7C, kWindowHeightQuarters = 0x3C;

Effect6ePart window_part(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect6ePart>(rdram, effect, 0);
}

// Adds one step and brings the result back into 0 to 256: 250 + 10 becomes 4, and 3 - 5 becomes
// 254. It wraps once at most, so the speed must stay below 256 in size.
float window_scrolled(float at, float speed) {
  float v = at + speed;
  if (v >= kWindowWrap)
    v -= kWindowWrap;
  if (v < 0.0f)
    v += kWindowWrap;
  return v;
}

}  // namespace

EffectObject effect_6e_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float roll, float speed,
                            float scale, int32_t life) {
  const EffectObject effect =
      spawn_effect(rdram, kScrollingWindowSpriteEffectId,
                   {call::effect_6e_init.address, call::effect_6e_update.address, call::effect_6e_render.address});
  const Effect6ePart p = alloc_effect_parts<Effect6ePart>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.kind() = kind;
  p.x() = x;
  p.y() = y;
  p.z() = z;
  // A life of zero or less asks for a sprite that stays until an end request. A life above 1000 is
  // held in the same way, as update counts down only those below it.
  p.life() = life > 0 ? life : kWindowHeldLife;
  p.age() = 0;
  for (uint32_t c = 0; c < 3; ++c)
    p.prim_rgb(c) = kWindowPrim[c];
  p.alpha() = 0;
  for (uint32_t c = 0; c < 4; ++c)
    p.env_rgba(c) = kWindowEnv[c];
  p.scroll_s() = static_cast<float>(fxlib::game_rand_int(rdram, kWindowStartS));
  p.speed_s() = speed;
  p.scroll_t() = static_cast<float>(fxlib::game_rand_int(rdram, kWindowStartT));
  // With no speed in T the window keeps its random row and slides along S alone.
  p.speed_t() = 0.0f;
  p.roll() = roll;
  p.scale() = scale;
  return effect;
}
GUEST_FUNCTION(kScrollingWindowSpriteSection, 0xE00DC000, effect_6e_main)

void effect_6e_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kScrollingWindowSpriteSection, 0xE00DC13C, effect_6e_init)

void effect_6e_update(guest::Rdram rdram, EffectObject effect) {
  const Effect6ePart p = window_part(rdram, effect);
  // The count below runs in the same update, so an end request is first seen as life 15, alpha
  // 240. Life 0 gives alpha 0, and the next update destroys the sprite.
  if (take_end_request(effect))
    p.life() = kWindowEndLife;
  if (p.life() < kWindowHeldLife)
    p.life() -= 1;
  p.age() += 1;
  const int32_t life = p.life(), age = p.age();
  if (life < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  if (life < kWindowFadeFrames)
    p.alpha() = life * kWindowFadeStep;
  // Age 1 gives 31 and age 15 gives 255, which then stays until the fade-out. This test comes
  // second, so it wins over the fade-out while the sprite is young: a life of 10 rises to alpha
  // 175 and is then destroyed without fading.
  if (age < kWindowFadeFrames)
    p.alpha() = age * kWindowFadeStep + (kWindowFadeStep - 1);
  p.scroll_s() = window_scrolled(p.scroll_s(), p.speed_s());
  p.scroll_t() = window_scrolled(p.scroll_t(), p.speed_t());
}
GUEST_FUNCTION(kScrollingWindowSpriteSection, 0xE00DC144, effect_6e_update)

DrawQueueEntry effect_6e_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 10, call::effect_6e_appendGfx.address, false});
}
GUEST_FUNCTION(kScrollingWindowSpriteSection, 0xE00DC2A0, effect_6e_render)

void effect_6e_nop(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kScrollingWindowSpriteSection, 0xE00DC2E4, effect_6e_nop)

void effect_6e_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect6ePart p = window_part(rdram, effect);
  open_effect_gfx(rdram, effect);
  // The tile size command counts in quarter texels, so a scroll of 10.3 becomes 41.
  const int32_t s = guest::trunc_w(p.scroll_s() * 4.0f), t = guest::trunc_w(p.scroll_t() * 4.0f);
  {
    guest::Frame frame(rdram);
    const FloatMatrix m = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
    const float scale = p.scale();
    fxlib::mtx_translate(rdram, m.address(), p.x(), p.y(), p.z());
    fxlib::mtx_rotate(rdram, step.address(), p.roll(), 0.0f, 0.0f, 1.0f);
    // The step matrix is reused for roll and then scale. Each product goes into m before step is
    // overwritten, so these lines must keep their order.
    fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
    fxlib::mtx_scale(rdram, step.address(), scale, scale, scale);
    fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
    gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));
  }
  gfx_append(rdram, gbi::matrix(gbi::kMatrixNoPush, cameras(rdram, data::current_camera_id(rdram)).billboard_matrix()));
  // Red goes to the top byte and alpha to the lowest. The entry's colours with alpha 31 pack to
  // 0xFFFF961F, and its environment colour to 0xD7D20AFF.
  uint32_t prim = static_cast<uint32_t>(p.alpha()) & 0xFF, env = 0;
  for (uint32_t c = 0; c < 3; ++c)
    prim |= (static_cast<uint32_t>(p.prim_rgb(c)) & 0xFF) << (24 - 8 * c);
  for (uint32_t c = 0; c < 4; ++c)
    env |= (static_cast<uint32_t>(p.env_rgba(c)) & 0xFF) << (24 - 8 * c);
  gfx_append(rdram, gbi::set_prim_color(prim));
  gfx_append(rdram, gbi::set_env_color(env));
  const int32_t kind = p.kind();
  gfx_append(rdram, gbi::call_list(kind_row(rdram, data::scrolling_window_sprite_setup_lists, kind)));
  const auto quarters = [](int32_t v) { return tile_field(static_cast<uint32_t>(v)); };
  // The window is set after the setup list, so it replaces any tile size that list sets, and
  // before the list that draws with it. Both corners move by the same amount, which keeps the
  // window's size fixed.
  gfx_append(rdram, gbi::set_tile_size({0, quarters(s), quarters(t), quarters(s + kWindowWidthQuarters),
                                        quarters(t + kWindowHeightQuarters)}));
  gfx_append(rdram, gbi::call_list(kind_row(rdram, data::scrolling_window_sprite_lists, kind)));
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kScrollingWindowSpriteSection, 0xE00DC2EC, effect_6e_appendGfx)

}  // namespace game
