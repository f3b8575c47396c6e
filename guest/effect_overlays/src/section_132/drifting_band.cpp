// Effect 0x70, the drifting band: the entry, update, render and draw of its overlay.

#include "effect_overlays/drifting_band.h"

#include "calls/effect_overlays.h"
#include "data/game_data.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

// Draws a band of small sprites that keep appearing at random places, drift for 30 frames and
// appear again elsewhere. Part 0 of the block is a header with the band's position, size, colours
// and life, and the parts after it are sprites with their own timer, offset, velocity and scroll.
// Update ages the header, then steps the sprites, drawing new random values whenever a timer
// reaches 0. AppendGfx places the header's matrix once and draws the started sprites on top of it.
// A sprite with a negative timer has not started: its other fields are not yet set and must not be
// read.
constexpr int32_t kBandHeldLife = 1000, kBandEndLife = 16, kBandFadeFrames = 16, kBandFadeStep = 16;
constexpr int32_t kBandAgeWrap = 324000, kBandAgeRestart = 256;  // past the fade-in for good
constexpr int32_t kBandFlight = 30;                              // frames of one flight
constexpr float kBandStagger = 30.0f;                            // the frames the first flights start over
constexpr double kBandStaggerShare = 0.5;
constexpr int32_t kBandPrim[3] = {127, 0, 0}, kBandEnv[4] = {127, 127, 0, 255};
constexpr int32_t kBandSpeedDraws = 20, kBandSpeedMiddle = 10, kBandRiseDraws = 40, kBandRiseTargetDraws = 30;
constexpr int32_t kBandScrollDraws = 15;
constexpr int32_t kBandSubImages = 4;
// A sub-image is 16 texels square, in quarter texels; sub-image k's top row is 16 k.
constexpr uint32_t kBandImageQuarters = 0x3C, kBandImageRows = 64;

Effect70Part band_header(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect70Part>(rdram, effect, 0);
}
// Sprites are numbered from 1, as index 0 is the header in the same block.
Effect70Sprite band_sprite(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect70Sprite>(rdram, effect, i);
}

uint32_t band_colour(const guest::Field<int32_t>& r, const guest::Field<int32_t>& g, const guest::Field<int32_t>& b,
                     const guest::Field<int32_t>& a) {
  return (static_cast<uint32_t>(r.get()) & 0xFF) << 24 | (static_cast<uint32_t>(g.get()) & 0xFF) << 16 |
         (static_cast<uint32_t>(b.get()) & 0xFF) << 8 | (static_cast<uint32_t>(a.get()) & 0xFF);
}

// A new flight from a random place in the band with random velocities, the draws in
// this order.
void band_appear(guest::Rdram rdram, const Effect70Part& h, const Effect70Sprite& s) {
  const auto r = [rdram](int32_t n) { return fxlib::game_rand_int(rdram, n); };
  const double unit = data::drifting_band_velocity_unit(rdram);
  const float width = h.width(), height = h.height();
  // Across, the start is centred on the band: a width of 40 gives about -20 to 20. Upwards it runs
  // from 0, so the band stands on its origin.
  s.offset(0) = static_cast<float>(static_cast<double>(r(guest::trunc_w(width))) - static_cast<double>(width) * 0.5);
  s.offset(1) = static_cast<float>(r(guest::trunc_w(height)));
  s.offset(2) = 0.0f;
  s.velocity(0) = static_cast<float>(static_cast<double>(r(kBandSpeedDraws) - kBandSpeedMiddle) * unit);
  // The first velocity and the target are drawn separately, and update eases one towards the
  // other, so a flight bends. The caller's rise and rise_target scale the vertical parts only.
  s.velocity(1) = static_cast<float>(static_cast<double>(static_cast<float>(r(kBandRiseDraws) - 1) * h.rise()) * unit);
  s.velocity(2) = 0.0f;
  s.target(0) = static_cast<float>(static_cast<double>(r(kBandSpeedDraws) - kBandSpeedMiddle) * unit);
  s.target(1) =
      static_cast<float>(static_cast<double>(static_cast<float>(r(kBandRiseTargetDraws) - 1) * h.rise_target()) * unit);
  s.target(2) = 0.0f;
  s.scroll_s() = static_cast<float>(r(kBandScrollDraws));
  s.scroll_t() = static_cast<float>(r(kBandScrollDraws));
}

}  // namespace

EffectObject effect_70_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float width, float height,
                            float scale, int32_t count, int32_t life, float rise, float rise_target) {
  const EffectObject effect =
      spawn_effect(rdram, kDriftingBandEffectId,
                   {call::effect_70_init.address, call::effect_70_update.address, call::effect_70_render.address});
  // One part more than the count, for the header.
  const Effect70Part h = alloc_effect_parts<Effect70Part>(rdram, effect, count + 1, EffectBlock::kAsAllocated);
  h.kind() = kind;
  h.x() = x;
  h.y() = y;
  h.z() = z;
  h.width() = width;
  h.height() = height;
  h.life() = life > 0 ? life : kBandHeldLife;
  h.age() = 0;
  for (uint32_t c = 0; c < 3; ++c)
    h.prim_rgb(c) = kBandPrim[c];
  h.alpha() = 0;
  for (uint32_t c = 0; c < 4; ++c)
    h.env_rgba(c) = kBandEnv[c];
  h.scale() = scale;
  h.rise() = rise;
  h.rise_target() = rise_target;
  // The first flights start one after another over about the first 16 frames.
  if (count > 0) {
    // With 15 sprites the stagger is 1 and the timers run from -2 to -16; with 30 it is a half and
    // they run from -1 to -16. The guard above keeps a count of zero out of the division.
    const float stagger =
        static_cast<float>(static_cast<double>(kBandStagger / static_cast<float>(count)) * kBandStaggerShare);
    // The extra -1 keeps each timer below zero. Update adds one before it looks for 0, so a timer
    // starting at 0 would go to 1 and fly with fields that were never set.
    for (int32_t i = 1; i <= count; ++i)
      band_sprite(rdram, effect, i).timer() = guest::trunc_w(-static_cast<float>(i) * stagger) - 1;
  }
  return effect;
}
GUEST_FUNCTION(kDriftingBandSection, 0xE00E0000, effect_70_main)

void effect_70_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kDriftingBandSection, 0xE00E0190, effect_70_init)

void effect_70_update(guest::Rdram rdram, EffectObject effect) {
  const Effect70Part h = band_header(rdram, effect);
  if (take_end_request(effect))
    h.life() = kBandEndLife;
  if (h.life() < kBandHeldLife)
    h.life() -= 1;
  h.age() += 1;
  // The restart value lies above the 16 fade-in frames, so a long-held band does not fade in a
  // second time.
  if (h.age() > kBandAgeWrap)
    h.age() = kBandAgeRestart;
  const int32_t life = h.life(), age = h.age();
  if (life < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  if (life < kBandFadeFrames)
    h.alpha() = life * kBandFadeStep;
  // Age 1 gives alpha 31 and age 15 gives 255. Coming after the fade-out, this wins when both
  // apply.
  if (age < kBandFadeFrames)
    h.alpha() = age * kBandFadeStep + (kBandFadeStep - 1);

  const double ease = data::drifting_band_ease(rdram);
  const double step_s = data::drifting_band_scroll_steps(rdram, 0), step_t = data::drifting_band_scroll_steps(rdram, 1);
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect70Sprite s = band_sprite(rdram, effect, i);
    // A running timer goes from 0 to 29, then back to 0, which starts the next flight. A new
    // sprite also takes its first step in that same update.
    s.timer() += 1;
    if (s.timer() >= kBandFlight)
      s.timer() = 0;
    if (s.timer() < 0)
      continue;
    if (s.timer() == 0)
      band_appear(rdram, h, s);
    for (uint32_t k = 0; k < 3; ++k) {
      // The old velocity is kept in v so that the move and the easing both use it. With an ease of
      // 0.1, a velocity of 1 and a target of 0 would move the sprite by 1 and leave a velocity of
      // 0.9.
      const float v = s.velocity(k);
      s.offset(k) = s.offset(k) + v;
      s.velocity(k) = static_cast<float>(static_cast<double>(v) + static_cast<double>(s.target(k) - v) * ease);
    }
    s.scroll_s() = static_cast<float>(static_cast<double>(s.scroll_s()) + step_s);
    s.scroll_t() = static_cast<float>(static_cast<double>(s.scroll_t()) + step_t);
  }
}
GUEST_FUNCTION(kDriftingBandSection, 0xE00E0198, effect_70_update)

DrawQueueEntry effect_70_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 10, call::effect_70_appendGfx.address});
}
GUEST_FUNCTION(kDriftingBandSection, 0xE00E0580, effect_70_render)

void effect_70_nop(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kDriftingBandSection, 0xE00E05EC, effect_70_nop)

void effect_70_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect70Part h = band_header(rdram, effect);
  open_effect_gfx(rdram, effect);
  guest::Frame frame(rdram);
  // The frame stays open for the whole draw because the sprite loop reuses m.
  const FloatMatrix m = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  const float scale = h.scale();
  fxlib::mtx_translate(rdram, m.address(), h.x(), h.y(), h.z());
  fxlib::mtx_scale(rdram, step.address(), scale, scale, scale);
  fxlib::mtx_multiply(rdram, step.address(), m.address(), m.address());
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));
  gfx_append(rdram, gbi::matrix(gbi::kMatrixNoPush, cameras(rdram, data::current_camera_id(rdram)).billboard_matrix()));
  // The alpha comes from the header, so the sprites fade together.
  gfx_append(rdram, gbi::set_prim_color(band_colour(h.prim_rgb(0), h.prim_rgb(1), h.prim_rgb(2), h.alpha())));
  gfx_append(rdram, gbi::set_env_color(band_colour(h.env_rgba(0), h.env_rgba(1), h.env_rgba(2), h.env_rgba(3))));
  gfx_append(rdram, gbi::call_list(data::drifting_band_setup_list(rdram)));

  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect70Sprite s = band_sprite(rdram, effect, i);
    if (s.timer() < 0)
      continue;
    fxlib::mtx_translate(rdram, m.address(), s.offset(0), s.offset(1), s.offset(2));
    // Pushed on top of the band's matrix and popped at the end of the pass, so one sprite's offset
    // does not carry into the next.
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
    // Sprite 5 takes sub-image 1, whose rows run from 64 to 124 in quarter texels.
    const uint32_t top = static_cast<uint32_t>(i % kBandSubImages) * kBandImageRows;
    gfx_append(rdram,
               gbi::set_tile_size({0, 0, tile_field(top), kBandImageQuarters, tile_field(top + kBandImageQuarters)}));
    // Tile 1 slides with the sprite's own scroll, in whole texels. The mask wraps the near corner
    // every 1024 texels: 1030 becomes 6, or 24 quarters, and -1 becomes 1023.
    const uint32_t ss = static_cast<uint32_t>(guest::trunc_w(s.scroll_s()));
    const uint32_t tt = static_cast<uint32_t>(guest::trunc_w(s.scroll_t()));
    gfx_append(rdram,
               gbi::set_tile_size({1, tile_field((ss & 0x3FF) * 4), tile_field((tt & 0x3FF) * 4),
                                   tile_field(ss * 4 + kBandImageQuarters), tile_field(tt * 4 + kBandImageQuarters)}));
    gfx_append(rdram, gbi::call_list(data::drifting_band_sprite_list(rdram)));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kDriftingBandSection, 0xE00E05F4, effect_70_appendGfx)

}  // namespace game
