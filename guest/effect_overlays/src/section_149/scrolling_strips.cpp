// Effect 0x82, the scrolling strips: the entry, update, render and draw of its overlay.

#include "effect_overlays/scrolling_strips.h"

#include <algorithm>

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "game_data/camera.h"
#include "game_data/display_list.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

// Draws a set of textured strips across a fixed orthographic view, with each strip's texture
// sliding back and forth at its own pace. The update counts life, eases the opacity towards a
// target and advances one texture offset per strip. The render queues the draw, which turns those
// offsets into tile windows. The draw replaces the camera's projection for its own use and has to
// load it again before it ends.
constexpr int32_t kScrollingStripsHeldLife = 1000;  // frames left from this on do not count down
constexpr int32_t kScrollingStripsEndFrames = 16;   // left after the end request, and of the fade
constexpr int32_t kScrollingStripsAgeLimit = 324000, kScrollingStripsAgeAgain = 256;
constexpr int32_t kScrollingStripsFade = 16, kScrollingStripsEase = 8;
constexpr float kScrollingStripsWrap = 256.0f;  // texels of a strip's texture
constexpr float kScrollingStripsHalfWidth = 1600.0f, kScrollingStripsHalfHeight = 1200.0f;
constexpr float kScrollingStripsDepth = 100.0f;
constexpr uint32_t kScrollingStripsTileStep = 44;      // quarter texels between the strips' windows
constexpr uint16_t kScrollingStripsTileWidth = 0xFC;   // 64 texels less one, in quarters
constexpr uint16_t kScrollingStripsTileHeight = 0x7C;  // 32 rows less one, in quarters
constexpr uint8_t kScrollingStripsTile = 1;

Effect82Part scrolling_strips_of(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect82Part>(rdram, effect, 0);
}

}  // namespace

EffectObject effect_82_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale,
                            int32_t duration) {
  const EffectObject effect =
      spawn_effect(rdram, kScrollingStripsEffectId,
                   {call::effect_82_init.address, call::effect_82_update.address, call::effect_82_render.address});
  const Effect82Part p = alloc_effect_parts<Effect82Part>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.kind() = kind;
  p.x() = x;
  p.y() = y;
  p.z() = z;
  // Zero or a negative duration means held: 1000 does not count down, whereas 999 does.
  p.life() = duration > 0 ? duration : kScrollingStripsHeldLife;
  p.age() = 0;
  for (uint32_t k = 0; k < 3; ++k)
    p.prim(k) = 255;
  for (uint32_t k = 0; k < 4; ++k)
    p.env(k) = 255;
  for (uint32_t i = 0; i < kScrollingStrips; ++i)
    p.offset(i) = 0.0f;
  p.scale() = scale;
  // Starting at 0 with a target of 255 makes the strips ease in; the draw emits nothing until the
  // first update raises this.
  p.alpha() = 0;
  p.target_alpha() = 255;
  return effect;
}
GUEST_FUNCTION(kScrollingStripsSection, 0xE0120000, effect_82_main)

void effect_82_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kScrollingStripsSection, 0xE0120120, effect_82_init)

void effect_82_update(guest::Rdram rdram, EffectObject effect) {
  const Effect82Part p = scrolling_strips_of(rdram, effect);
  if (take_end_request(effect))
    p.life() = kScrollingStripsEndFrames;
  if (p.life() < kScrollingStripsHeldLife)
    p.life() = p.life() - 1;
  p.age() = p.age() + 1;
  // Age restarts at 256 after passing 324000, which keeps the angles computed from it below
  // bounded.
  if (p.age() > kScrollingStripsAgeLimit)
    p.age() = kScrollingStripsAgeAgain;
  if (p.life() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  if (p.life() < kScrollingStripsFade)
    p.alpha() = std::max(p.alpha() - kScrollingStripsFade, 0);
  // The target is clamped and written back, so a value outside 0 to 255 left in the part cannot
  // carry the opacity out of range.
  const int32_t target = std::clamp(p.target_alpha().get(), 0, 255);
  p.target_alpha() = target;
  // Moves by at most 8 per update and stops exactly on the target: from 0, 31 steps reach 248 and
  // the next gives 255 instead of 256.
  if (target < p.alpha())
    p.alpha() = std::max(p.alpha() - kScrollingStripsEase, target);
  else if (p.alpha() < target)
    p.alpha() = std::min(p.alpha() + kScrollingStripsEase, target);

  const int32_t age = p.age();
  const double swing = data::scrolling_strips_speed_swing(rdram), base = data::scrolling_strips_speed_base(rdram);
  for (int32_t i = 0; i < kScrollingStrips; ++i) {
    // The strip number shifts the phase of both waves, so strips do not move in step. This wave
    // repeats every 180 updates and varies the speed; the slower one repeats every 1440 and
    // reverses the direction when its sign changes.
    const float a = fxlib::sin_deg(rdram, static_cast<float>(2 * age + 20 * i));
    const float b = fxlib::sin_deg(rdram, static_cast<float>(age * 0.25 + static_cast<double>(20 * i * i)));
    const double d = (static_cast<double>(a) * swing + base) * 4.0 * static_cast<double>(b);
    const auto at = static_cast<uint32_t>(i);
    // One correction each way keeps the offset within 0 to 256 as long as a step is no larger than
    // 256. For example, offset 3 less a step of 5 gives -2, which becomes 254.
    float v = static_cast<float>(static_cast<double>(p.offset(at)) - d);
    if (v < 0.0f)
      v += kScrollingStripsWrap;
    if (v > kScrollingStripsWrap)
      v -= kScrollingStripsWrap;
    p.offset(at) = v;
  }
}
GUEST_FUNCTION(kScrollingStripsSection, 0xE0120128, effect_82_update)

DrawQueueEntry effect_82_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 10, call::effect_82_appendGfx.address});
}
GUEST_FUNCTION(kScrollingStripsSection, 0xE01203A0, effect_82_render)

void effect_82_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect82Part p = scrolling_strips_of(rdram, effect);
  // Returns before the display list is opened, so there is no matrix or projection to undo.
  if (p.alpha() == 0)
    return;
  open_effect_gfx(rdram, effect);
  {
    guest::Frame frame(rdram);
    const FloatMatrix m = frame.alloc<FloatMatrix>();
    // Left and right are negatives of each other, so a nonzero kind swaps them and mirrors the
    // picture sideways.
    const float left = p.kind() == 0 ? -kScrollingStripsHalfWidth : kScrollingStripsHalfWidth;
    fxlib::mtx_ortho(rdram, m.address(), left, -left, -kScrollingStripsHalfHeight, kScrollingStripsHalfHeight,
                     -kScrollingStripsDepth, kScrollingStripsDepth, 1.0f);
    gfx_append(rdram, load_projection(fix_into_next_slot(rdram, m)));
    // A translation by zero is the identity, so the strips' vertices are taken directly in the
    // orthographic view's units.
    fxlib::mtx_translate(rdram, m.address(), 0.0f, 0.0f, 0.0f);
    gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));
  }
  // Opacity is halved on its way into the colour, so the full 255 is drawn as 127.
  gfx_append(rdram,
             gbi::set_prim_color(uint32_t{p.prim(0).get()} << 24 | uint32_t{p.prim(1).get()} << 16 |
                                 uint32_t{p.prim(2).get()} << 8 | ((static_cast<uint32_t>(p.alpha()) >> 1) & 0xFF)));
  gfx_append(rdram, gbi::set_env_color(uint32_t{p.env(0).get()} << 24 | uint32_t{p.env(1).get()} << 16 |
                                       uint32_t{p.env(2).get()} << 8 | uint32_t{p.env(3).get()}));
  gfx_append(rdram, gbi::call_list(data::scrolling_strips_setup_list(rdram)));
  for (uint32_t i = 0; i < kScrollingStrips; ++i) {
    // Offsets are in texels and the tile fields in quarter texels, hence the factor of 4. Strip 2
    // at offset 10.5 starts at 88 + 42 = 130 and ends at 130 + 252 = 382.
    const uint32_t u =
        kScrollingStripsTileStep * i + static_cast<uint32_t>(guest::trunc_w(static_cast<double>(p.offset(i)) * 4.0));
    // The window must be set before the strip's list is called, since each strip reuses the same
    // tile.
    gfx_append(rdram, gbi::set_tile_size({kScrollingStripsTile, tile_field(u), 0,
                                          tile_field(u + kScrollingStripsTileWidth), kScrollingStripsTileHeight}));
    gfx_append(rdram, gbi::call_list(data::scrolling_strips_lists(rdram, i)));
  }
  gfx_append(rdram, gbi::pop_matrix(1));
  // The pop brings back only the model matrix, so the current camera's projection is loaded again
  // from the pool, where the matrices lie 64 bytes apart; camera 2 is 128 bytes in.
  gfx_append(rdram, load_projection(data::display_list_pool(rdram) + kPoolCameraProjection +
                                    64u * static_cast<uint32_t>(data::current_camera_id(rdram))));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kScrollingStripsSection, 0xE01203E4, effect_82_appendGfx)

}  // namespace game
