// Effect 0x72, the sprite band: the entry, update, render and draw of its overlay.

#include "effect_overlays/sprite_band.h"

#include <algorithm>

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

// Runs an effect made of many sprites scattered over a band that faces the camera. Part 0 is a
// header with the shared kind, place, size, colour and fade; the parts after it are the sprites,
// each on its own timer. The entry fills the header but writes only the timers of the sprites,
// staggered below zero. The update advances each timer, places a sprite when it reaches 0 and then
// steps it by kind. The render only queues the draw callback, which turns header and sprites into
// display list commands.
constexpr int32_t kSpriteBandEndLife = 16, kSpriteBandFadeFrames = 8, kSpriteBandFadeStep = 32, kSpriteBandFull = 255;
constexpr int32_t kSpriteBandReplayFrom = 20;  // the frame a sprite replays from during the last cycle
constexpr int32_t kSpriteBandBrightTop = 127, kSpriteBandBrightBase = 128;
constexpr int32_t kSpriteBandLodBase = 80;
// Start colours by kind; every kind from 4 on draws a bright base colour instead.
constexpr int32_t kSpriteBandLastFixedKind = 3;
// Indexed straight by kind, so only kinds 0 to 3 may reach it. The columns are red, green, blue
// and alpha, the order in which the draw packs them.
constexpr int32_t kSpriteBandEnv[4][4] = {
    {255, 255, 255, 255}, {0, 127, 255, 255}, {255, 255, 128, 255}, {255, 255, 128, 255}};
constexpr int32_t kSpriteBandBrightEnv[4] = {127, 127, 127, 127};
constexpr int32_t kSpriteBandSwirlKind = 2;  // also picks a texture column by sprite
constexpr int32_t kSpriteBandScaleBKind = 4;

Effect72Part band_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect72Part>(rdram, effect, i);
}

// Three channels from 128 on whose excesses add up to at most 127.
void band_bright_colour(guest::Rdram rdram, const Effect72Part& p) {
  // Each bound is what the earlier draws left of 127: r = 100 leaves at most 27 for g, and g = 20
  // then leaves at most 7 for b. The three calls therefore have to stay in this order.
  const int32_t r = fxlib::game_rand_int(rdram, kSpriteBandBrightTop);
  p.rgb(0) = kSpriteBandBrightBase + r;
  const int32_t g = fxlib::game_rand_int(rdram, kSpriteBandBrightTop - r);
  p.rgb(1) = kSpriteBandBrightBase + g;
  const int32_t b = fxlib::game_rand_int(rdram, kSpriteBandBrightTop - r - g);
  p.rgb(2) = kSpriteBandBrightBase + b;
}

// Closes the given share of the gap to the target: speed 1 with target 0 and easing 0.1 gives 0.9.
float band_eased(float speed, float target, double easing) {
  return static_cast<float>(static_cast<double>(speed) + static_cast<double>(target - speed) * easing);
}

// The position takes the speed from before the easing, so a start speed set on the restart frame
// counts in full once. Depth is left alone.
void band_move(guest::Rdram rdram, const Effect72Part& s) {
  s.x() = s.x() + s.speed_x();
  s.y() = s.y() + s.speed_y();
  const double easing = data::sprite_band_easing(rdram);
  s.speed_x() = band_eased(s.speed_x(), s.target_speed_x(), easing);
  s.speed_y() = band_eased(s.speed_y(), s.target_speed_y(), easing);
}

// The offsets are not wrapped here; the draw masks them when it builds the tile.
void band_scroll(const Effect72Part& s, double ds, double dt) {
  s.scroll_s() = static_cast<float>(static_cast<double>(s.scroll_s()) + ds);
  s.scroll_t() = static_cast<float>(static_cast<double>(s.scroll_t()) + dt);
}

float band_random_speed(guest::Rdram rdram) {
  return static_cast<float>((fxlib::game_rand_int(rdram, 20) - 10) * data::sprite_band_speed_unit(rdram));
}

// A sprite's own step of its kind, on its restart frame first.
void band_kind_step(guest::Rdram rdram, int32_t kind, const Effect72Part& s, bool restart) {
  // Indexes the alpha and scale tables below, so the caller must skip sprites whose timer is still
  // negative.
  const int32_t timer = s.timer();
  if (kind == 0 || kind == 1) {
    // These kinds start at rest and gain vertical speed bit by bit, toward a random target of at
    // least 2 units on the negative side.
    if (restart) {
      s.speed_x() = 0.0f;
      s.speed_y() = 0.0f;
      s.target_speed_x() = 0.0f;
      s.target_speed_y() =
          static_cast<float>((-2 - fxlib::game_rand_int(rdram, 10)) * data::sprite_band_speed_unit(rdram));
      s.scroll_s() = 0.0f;
      s.scroll_t() = 0.0f;
      s.scale() = static_cast<float>(fxlib::game_rand_int(rdram, 10) * data::sprite_band_speed_unit(rdram) + 0.5);
    }
    band_move(rdram, s);
    band_scroll(s, data::sprite_band_drift_scroll_s(rdram), data::sprite_band_drift_scroll_t(rdram));
    s.alpha() = data::sprite_band_alphas(rdram, timer);
  } else if (kind == 2 || kind == 3) {
    // Kind 2 starts with a random speed that eases away to nothing, while kind 3 starts and stays
    // at rest; both scroll from a random texture offset.
    if (restart) {
      if (kind == kSpriteBandSwirlKind) {
        s.speed_x() = band_random_speed(rdram);
        s.speed_y() = band_random_speed(rdram);
      } else {
        s.speed_x() = 0.0f;
        s.speed_y() = 0.0f;
      }
      s.target_speed_x() = 0.0f;
      s.target_speed_y() = 0.0f;
      s.scroll_s() = static_cast<float>(fxlib::game_rand_int(rdram, 15));
      s.scroll_t() = static_cast<float>(fxlib::game_rand_int(rdram, 15));
      s.alpha() = kSpriteBandFull;
    }
    band_move(rdram, s);
    band_scroll(s, data::sprite_band_still_scroll_s(rdram), data::sprite_band_still_scroll_t(rdram));
    s.scale() = static_cast<float>(data::sprite_band_scales_a(rdram, timer) * data::sprite_band_still_scale(rdram));
  } else {
    // Gives each sprite a bright colour of its own over the header colour the update has just
    // copied in. These kinds do not call band_move, so they stay where they were placed.
    if (restart) {
      s.scroll_s() = 0.0f;
      s.scroll_t() = 0.0f;
      s.alpha() = kSpriteBandFull;
      s.scale() = 1.0f;
      band_bright_colour(rdram, s);
    }
    const uint8_t step = kind == kSpriteBandScaleBKind ? data::sprite_band_scales_b(rdram, timer)
                                                       : data::sprite_band_scales_a(rdram, timer);
    s.scale() = static_cast<float>(step * data::sprite_band_bright_scale(rdram));
  }
}

}  // namespace

EffectObject effect_72_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float width, float height,
                            float scale, int32_t sprites, int32_t duration) {
  const EffectObject effect =
      spawn_effect(rdram, kSpriteBandEffectId,
                   {call::effect_72_init.address, call::effect_72_update.address, call::effect_72_render.address});
  // One part more than the sprites, for the header at index 0.
  const int32_t count = sprites + 1;
  const Effect72Part h = alloc_effect_parts<Effect72Part>(rdram, effect, count, EffectBlock::kAsAllocated);
  h.kind() = kind;
  h.x() = x;
  h.y() = y;
  h.z() = z;
  h.age() = 0;
  h.life() = duration > 0 ? duration : kSpriteBandHeldLife;
  h.alpha() = kSpriteBandFull;
  h.width() = width;
  h.height() = height;
  h.scale() = scale;
  for (uint32_t c = 0; c < 3; ++c)
    h.rgb(c) = kSpriteBandFull;
  // Guards the table lookup below; a negative kind takes the bright colours too.
  const bool fixed = kind >= 0 && kind <= kSpriteBandLastFixedKind;
  if (!fixed)
    band_bright_colour(rdram, h);
  for (uint32_t c = 0; c < 4; ++c)
    h.env(c) = fixed ? kSpriteBandEnv[kind][c] : kSpriteBandBrightEnv[c];

  // With no sprites there is nothing to stagger, and the step would divide by zero.
  if (count > 1) {
    const float step =
        static_cast<float>(std::min<int32_t>(h.life(), kSpriteBandCycle)) / static_cast<float>(count - 1);
    // The extra -1 makes up for the update adding 1 before it tests the timer. With a step of 2.5,
    // sprite 2 starts at -6 and reaches 0 on the sixth update.
    for (int32_t i = 1; i < count; ++i)
      band_part(rdram, effect, i).timer() = guest::trunc_w(-(static_cast<float>(i) * step)) - 1;
  }
  return effect;
}
GUEST_FUNCTION(kSpriteBandSection, 0xE00E4000, effect_72_main)

void effect_72_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kSpriteBandSection, 0xE00E4338, effect_72_init)

void effect_72_update(guest::Rdram rdram, EffectObject effect) {
  const Effect72Part h = band_part(rdram, effect, 0);
  if (!step_effect_life(rdram, effect, h, kSpriteBandEndLife, kSpriteBandHeldLife))
    return;
  const int32_t life = h.life();
  // Runs from 224 at life 7 down to 0 at life 0.
  if (life < kSpriteBandFadeFrames)
    h.alpha() = life * kSpriteBandFadeStep;

  const float yaw = current_camera_yaw(rdram);
  const float a = fxlib::cos_deg(rdram, yaw), b = fxlib::sin_deg(rdram, yaw);
  const int32_t kind = h.kind();
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect72Part s = band_part(rdram, effect, i);
    int32_t timer = s.timer() + 1;
    // In the last cycle a finished sprite goes back to frame 20 instead of 0. It thus skips the
    // restart and keeps its place and colour rather than jumping elsewhere just before the end.
    if (timer >= kSpriteBandCycle)
      timer = life < kSpriteBandCycle ? kSpriteBandReplayFrom : 0;
    s.timer() = timer;
    if (timer < 0)
      continue;
    const bool restart = timer == 0;
    if (restart) {
      const float width = h.width();
      // Centres the random offset on the header, from minus half the width to plus half.
      const auto u = static_cast<float>(static_cast<double>(fxlib::game_rand_int(rdram, guest::trunc_w(width))) -
                                        static_cast<double>(width) * 0.5);
      // The offset u runs along (cos, sin) of the yaw, and the sprite is also pushed one unit
      // along the perpendicular (-sin, cos). At yaw 0 that is x + u and z + 1. Height is not
      // centred: it is added on top of the header's y.
      s.x() = (h.x() + u * a) - b;
      s.y() = h.y() + static_cast<float>(fxlib::game_rand_int(rdram, guest::trunc_w(h.height())));
      s.z() = a + (h.z() + u * b);
      for (uint32_t c = 0; c < 3; ++c)
        s.rgb(c) = h.rgb(c);
    }
    band_kind_step(rdram, kind, s, restart);
  }
}
GUEST_FUNCTION(kSpriteBandSection, 0xE00E4340, effect_72_update)

DrawQueueEntry effect_72_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 7, call::effect_72_appendGfx.address});
}
GUEST_FUNCTION(kSpriteBandSection, 0xE00E4A50, effect_72_render)

void effect_72_nop(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kSpriteBandSection, 0xE00E4A94, effect_72_nop)

void effect_72_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect72Part h = band_part(rdram, effect, 0);
  const int32_t kind = h.kind();
  open_effect_gfx(rdram, effect);
  uint32_t env = 0;
  for (uint32_t c = 0; c < 4; ++c)
    env |= (static_cast<uint32_t>(h.env(c)) & 0xFF) << (24 - 8 * c);
  gfx_append(rdram, gbi::set_env_color(env));
  gfx_append(rdram, gbi::call_list(kind_row(rdram, data::sprite_band_setup_lists, kind)));
  // Carries the header's fade into both the size and the alpha of the sprites, so they shrink as
  // they dim.
  const auto s = static_cast<float>(h.scale() * (h.alpha() / 255.0));
  const float yaw = current_camera_yaw(rdram);

  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect72Part p = band_part(rdram, effect, i);
    const int32_t timer = p.timer();
    // Until its first restart a sprite has had only its timer written, so its other fields must
    // not be read.
    if (timer < 0)
      continue;
    {
      guest::Frame frame(rdram);
      const FloatMatrix m = frame.alloc<FloatMatrix>();
      fxlib::mtx_position(rdram, m.address(), 0.0f, -yaw, 0.0f, s * p.scale(), p.x(), p.y(), p.z());
      // Pushes a matrix for this sprite alone, which the pop at the end of the loop body takes off
      // again.
      gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
    }
    const uint32_t alpha = static_cast<uint32_t>(guest::trunc_w(static_cast<float>(p.alpha()) * s)) & 0xFF;
    uint32_t colour = alpha;
    for (uint32_t c = 0; c < 3; ++c)
      colour |= (static_cast<uint32_t>(p.rgb(c)) & 0xFF) << (24 - 8 * c);
    // The second value falls by one a frame: 80 at timer 0, 60 at timer 20.
    gfx_append(rdram, gbi::set_prim_color({0, static_cast<uint8_t>((kSpriteBandLodBase - timer) & 0xFF), colour}));
    const auto ss = static_cast<uint32_t>(guest::trunc_w(p.scroll_s()));
    const auto st = static_cast<uint32_t>(guest::trunc_w(p.scroll_t()));
    // Tile corners are in quarter texels, hence the times 4. A scroll of 3 gives corners 12 and
    // 72, which are 15 texels apart and span 16 inclusive.
    gfx_append(rdram,
               gbi::set_tile_size({1, static_cast<uint16_t>((ss & 0x3FF) * 4), static_cast<uint16_t>((st & 0x3FF) * 4),
                                   tile_field(ss * 4 + 0x3C), tile_field(st * 4 + 0x3C)}));
    if (kind == kSpriteBandSwirlKind) {
      // Each column is 128 quarter texels, or 32 texels, wide: sprite 3 gets 384 to 508. The mask
      // repeats the columns every 32 sprites, and since the low seven bits are clear the OR below
      // acts as an addition.
      const auto column = static_cast<uint16_t>((static_cast<uint32_t>(i) & 0x1F) << 7);
      gfx_append(rdram, gbi::set_tile_size({0, column, 0x7C, static_cast<uint16_t>(column | 0x7C), 0x7C}));
    }
    gfx_append(rdram, gbi::call_list(kind_row(rdram, data::sprite_band_sprite_lists, kind)));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
}
GUEST_FUNCTION(kSpriteBandSection, 0xE00E4A9C, effect_72_appendGfx)

}  // namespace game
