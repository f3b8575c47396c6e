// Effect 0x39, the growing glow: the entry, update, render and draw of its overlay.

#include "effect_overlays/growing_glow.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "effect_overlays/particle_ring.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Draws one shape that grows by an equal step at each update while two texture windows scroll over
// it. The entry fills a single data part, which the update then changes and the draw only reads.
// The update counts the life down and the age up, and at odd ages starts a particle ring at the
// same point, so the glow sits inside a set of ever wider rings. The render step draws nothing
// itself: it queues the address of the display-list function.
constexpr float kGrowingGlowTileSpeeds[4] = {-1.1f, 0.0f, 0.4f, 1.0f};
constexpr uint8_t kGrowingGlowEnvRgb[3] = {255, 255, 64};
// Below a life of 10 the alpha is life times 25, so it drops from 255 to 225 at life 9 and reaches
// 0 at life 0, the last update before the effect goes.
constexpr int32_t kGrowingGlowFadeFrom = 10, kGrowingGlowFadeStep = 25;
constexpr float kGrowingGlowTileWrap = 128.0f;
// The rings it starts: 8 units of radius for each update of its age.
constexpr int32_t kGrowingGlowRingWidening = 8, kGrowingGlowRingParticles = 10, kGrowingGlowRingDuration = 20;
constexpr float kGrowingGlowRingSpread = 10.0f;
constexpr int32_t kGrowingGlowRenderMode = 34, kGrowingGlowDepth = 10;
constexpr uint32_t kGrowingGlowSetupList = 0x09000E60, kGrowingGlowShapeList = 0x09000DC0;  // in the graphics
// The low byte of the primitive colour is zero because the draw ORs the current alpha into it.
constexpr uint32_t kGrowingGlowPrimRgb = 0xFFB31E00, kGrowingGlowEnvAlpha = 0x80;
constexpr uint16_t kGrowingGlowTile0Span = 252, kGrowingGlowTile1Span = 124;  // 64 and 32 texels less one, in quarters

Effect39Data growing_glow_part(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect39Data>(rdram, effect, 0);
}

// A tile's window from its offsets, in quarter texels.
gbi::Command growing_glow_tile(uint8_t tile, float s, float t, uint16_t span) {
  // Truncates to quarter texels: an offset of 1.3 becomes 5.
  const auto corner = [](float v) { return static_cast<uint32_t>(guest::trunc_w(4.0f * v)); };
  const uint32_t a = corner(s), b = corner(t);
  // The far corner is the truncated near corner plus the span, so the window keeps its exact size
  // at any fraction of an offset.
  return gbi::set_tile_size({tile, tile_field(a), tile_field(b), tile_field(a + span), tile_field(b + span)});
}

}  // namespace

// A life of 30 survives 30 updates, which leave 29 down to 0, and the 31st destroys the effect. A
// life of 0 ends at the first update.
void effect_39_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float growth, int32_t life) {
  const EffectObject effect =
      spawn_effect(rdram, kGrowingGlowEffectId,
                   {call::effect_39_init.address, call::effect_39_update.address, call::effect_39_render.address});
  // Every field that the update and the draw read is set below, so none depends on what the
  // allocation holds.
  const Effect39Data g = alloc_effect_parts<Effect39Data>(rdram, effect, kGrowingGlowParts, EffectBlock::kAsAllocated);
  g.kind() = kind;
  g.x() = x;
  g.y() = y;
  g.z() = z;
  g.scale() = 0.0f;
  // The factor is applied in double and rounded once to single. The update adds the result as it
  // stands, so after n updates the scale is about n times this.
  g.growth() = static_cast<float>(static_cast<double>(growth) * data::growing_glow_growth_factor(rdram));
  g.alpha() = 255;
  g.life() = life;
  g.age() = 0;
  for (uint32_t k = 0; k < 4; ++k) {
    g.tile_offset(k) = 0.0f;
    // Offsets 0 and 1 are s and t of tile 0, offsets 2 and 3 are s and t of tile 1. Tile 0
    // therefore slides along s only, and tile 1 along both.
    g.tile_speed(k) = kGrowingGlowTileSpeeds[k];
  }
  for (uint32_t k = 0; k < 3; ++k)
    g.env_rgb(k) = kGrowingGlowEnvRgb[k];
}
GUEST_FUNCTION(kGrowingGlowSection, 0xE0072000, effect_39_main)

void effect_39_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kGrowingGlowSection, 0xE0072148, effect_39_init)

void effect_39_update(guest::Rdram rdram, EffectObject effect) {
  const Effect39Data g = growing_glow_part(rdram, effect);
  const int32_t life = g.life() - 1, age = g.age() + 1;
  g.life() = life;
  g.age() = age;
  // The return is needed because everything below works on the data of the instance just
  // destroyed.
  if (life < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // Ages 1, 3 and 5 start rings of radius 8, 24 and 40. The ring's entry belongs to another
  // overlay, so it is loaded before the call.
  if (age % 2 != 0) {
    fxlib::load_effect(rdram, kParticleRingEffectId);
    call::effect_3a_main(rdram, 0, g.x(), g.y(), g.z(), static_cast<float>(age * kGrowingGlowRingWidening),
                         kGrowingGlowRingSpread, kGrowingGlowRingParticles, kGrowingGlowRingDuration);
  }
  g.scale() = g.scale() + g.growth();
  if (life < kGrowingGlowFadeFrom)
    g.alpha() = life * kGrowingGlowFadeStep;
  for (uint32_t k = 0; k < 4; ++k)
    g.tile_offset(k) = g.tile_offset(k) + g.tile_speed(k);
  // One subtraction is enough, as no speed is larger than 1.1. An offset of exactly 128 stays
  // until it next moves.
  for (uint32_t k = 0; k < 4; ++k) {
    if (g.tile_offset(k) > kGrowingGlowTileWrap)
      g.tile_offset(k) = g.tile_offset(k) - kGrowingGlowTileWrap;
  }
  // Negative speeds wrap here: tile 0 goes from 0 to -1.1 and comes out at 126.9.
  for (uint32_t k = 0; k < 4; ++k) {
    if (g.tile_offset(k) < 0.0f)
      g.tile_offset(k) = g.tile_offset(k) + kGrowingGlowTileWrap;
  }
}
GUEST_FUNCTION(kGrowingGlowSection, 0xE0072150, effect_39_update)

DrawQueueEntry effect_39_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect,
                           {kGrowingGlowRenderMode, kGrowingGlowDepth, call::effect_39_appendGfx.address});
}
GUEST_FUNCTION(kGrowingGlowSection, 0xE007238C, effect_39_render)

void effect_39_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect39Data g = growing_glow_part(rdram, effect);
  open_effect_gfx(rdram, effect);
  const uint32_t env = uint32_t{g.env_rgb(0).get()} << 24 | uint32_t{g.env_rgb(1).get()} << 16 |
                       uint32_t{g.env_rgb(2).get()} << 8 | kGrowingGlowEnvAlpha;
  // The set-up list runs first so that the colours and windows after it are the ones in force when
  // the shape is drawn.
  const gbi::Command look[] = {
      gbi::call_list(kGrowingGlowSetupList),
      gbi::set_prim_color(kGrowingGlowPrimRgb | (static_cast<uint32_t>(g.alpha()) & 0xFF)),
      gbi::set_env_color(env),
      growing_glow_tile(0, g.tile_offset(0), g.tile_offset(1), kGrowingGlowTile0Span),
      growing_glow_tile(1, g.tile_offset(2), g.tile_offset(3), kGrowingGlowTile1Span),
  };
  gfx_append(rdram, look);

  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, m.address(), g.x(), g.y(), g.z());
  const float scale = g.scale();
  fxlib::mtx_scale(rdram, step.address(), scale, scale, scale);
  // The scale is the first factor and the translation the second, so the shape grows about its own
  // origin and its position is not scaled.
  fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
  gfx_append(rdram, gbi::call_list(kGrowingGlowShapeList));
  // Takes off the matrix added for the shape, leaving the stack as this draw found it.
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kGrowingGlowSection, 0xE00723D4, effect_39_appendGfx)

}  // namespace game
