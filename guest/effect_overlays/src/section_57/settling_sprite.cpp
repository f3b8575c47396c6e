// Effect 0x23, the sprite that rises, settles and scrolls: the entry, update, render and
// draw of its overlay.

#include "effect_overlays/settling_sprite.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Moves a single sprite through two phases, told apart by whether its height is still below its
// top. While it rises, the update lifts it at full alpha; after that a countdown runs, in which it
// grows, scrolls, eases towards a dimmer alpha and fades before it is destroyed. The draw makes
// the same height test on the one part they share, and picks lists, colours and matrix by it.
constexpr int32_t kSettlingCountdown = 32, kSettlingScrollFrames = 32, kSettlingFadeFrom = 6;
constexpr int32_t kSettlingAlphaTarget = 120, kSettlingFadeStep = 20;
constexpr float kSettlingRise = 2.0f;
constexpr uint32_t kSettlingRisingColour = 0xFFFFFF00, kSettlingRisingEnv = 0x8080FF00;
constexpr uint32_t kSettlingSettledColour = 0x7F7F7F00;
constexpr uint8_t kSettlingScrollTile = 1;

Effect23Data settling_sprite_of(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect23Data>(rdram, effect, 0);
}

}  // namespace

void effect_23_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float rise) {
  const EffectObject effect =
      spawn_effect(rdram, kSettlingSpriteEffectId,
                   {call::effect_23_init.address, call::effect_23_update.address, call::effect_23_render.address});
  const Effect23Data p = alloc_effect_parts<Effect23Data>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.kind() = kind;
  p.x() = x;
  p.y() = y;
  p.z() = z;
  p.alpha() = 0;
  p.age() = 0;
  // Without a rise the top equals y, so the sprite is settled from its first update, at a fixed
  // starting scale of 1.
  if (rise == 0.0f) {
    p.scale() = 1.0f;
  } else {
    const int32_t r = fxlib::game_rand_int(rdram, 3);
    p.scale() = static_cast<float>(
        (static_cast<double>(r) * data::settling_sprite_scale_step(rdram) + data::settling_sprite_scale_base(rdram)) *
        data::settling_sprite_scale_factor(rdram));
  }
  p.countdown() = kSettlingCountdown;
  p.scroll_frame() = fxlib::game_rand_int(rdram, kSettlingScrollFrames - 1);
  p.top() = rise + y;
}
GUEST_FUNCTION(kSettlingSpriteSection, 0xE0046000, effect_23_main)

void effect_23_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kSettlingSpriteSection, 0xE0046158, effect_23_init)

void effect_23_update(guest::Rdram rdram, EffectObject effect) {
  const Effect23Data p = settling_sprite_of(rdram, effect);
  // The return keeps the countdown from running during the rise. From y = 10 with a top of 15 the
  // heights go 12, 14, 16; the overshoot stays, and the fourth update begins to settle.
  if (p.y() < p.top()) {
    p.alpha() = 255;
    p.age() = p.age() + 1;
    p.y() = p.y() + kSettlingRise;
    return;
  }
  // c is the value before lowering: from 32 the sprite settles for 32 updates and is destroyed on
  // the 33rd.
  const int32_t c = p.countdown();
  p.countdown() = c - 1;
  p.age() = p.age() + 1;
  if (c - 1 < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // c runs from 5 to 1 here, giving alpha 100, 80, 60, 40 and 20. That carries on from the easing
  // target, as 120 is 20 times 6.
  if (c < kSettlingFadeFrom) {
    p.alpha() = kSettlingFadeStep * c;
  } else {
    const double alpha = static_cast<double>(p.alpha());
    p.alpha() = static_cast<int32_t>(alpha + static_cast<double>(kSettlingAlphaTarget - p.alpha()) *
                                                 data::settling_sprite_alpha_easing(rdram));
  }
  const int32_t frame = p.scroll_frame() + 1;
  p.scroll_frame() = frame >= kSettlingScrollFrames ? frame - kSettlingScrollFrames : frame;
  p.scale() = static_cast<float>(static_cast<double>(p.scale()) + data::settling_sprite_growth(rdram));
}
GUEST_FUNCTION(kSettlingSpriteSection, 0xE0046160, effect_23_update)

DrawQueueEntry effect_23_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 0, call::effect_23_appendGfx.address});
}
GUEST_FUNCTION(kSettlingSpriteSection, 0xE004627C, effect_23_render)

void effect_23_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect23Data p = settling_sprite_of(rdram, effect);
  const uint32_t alpha = static_cast<uint32_t>(p.alpha()) & 0xFF;
  // Already false on the draw after the last lift, while alpha is still 255; the easing starts
  // with the next update.
  const bool rising = p.y() < p.top();
  open_effect_gfx(rdram, effect);
  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>();
  if (rising) {
    gfx_append(rdram, gbi::call_list(data::settling_sprite_rising_setup(rdram)));
    gfx_append(rdram, gbi::set_prim_color(kSettlingRisingColour | alpha));
    gfx_append(rdram, gbi::set_env_color(kSettlingRisingEnv | alpha));
    fxlib::mtx_position(rdram, m.address(), 0.0f, -current_camera_yaw(rdram), 0.0f, p.scale(), p.x(), p.y(), p.z());
  } else {
    gfx_append(rdram, gbi::call_list(data::settling_sprite_settled_setup(rdram)));
    gfx_append(rdram, gbi::set_prim_color(kSettlingSettledColour | alpha));
    const auto t = static_cast<uint32_t>(p.scroll_frame());
    // A window 32 texels high in quarter-texel units: frame 5 gives 20 to 148. The wrap from 32 to
    // 0 moves it by exactly its own height.
    gfx_append(rdram, gbi::set_tile_size(
                          {kSettlingScrollTile, 0, tile_field(4 * t), tile_field(4 * 32), tile_field(4 * (t + 32))}));
    const FloatMatrix s = frame.alloc<FloatMatrix>();
    fxlib::mtx_translate(rdram, m.address(), p.x(), p.y(), p.z());
    // Grows in x and z with the height left at 1. The scale comes first in the product, so the
    // position is not scaled.
    fxlib::mtx_scale(rdram, s.address(), p.scale(), 1.0f, p.scale());
    fxlib::mtx_multiply(rdram, s.address(), m.address(), m.address());
  }
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
  // Each rising list lasts two ages: 2 and 3 give index 1, while 8 and 9 start again at 0.
  const auto age = static_cast<uint32_t>(p.age());
  gfx_append(rdram,
             gbi::call_list(rising ? data::settling_sprite_rising_lists(rdram, static_cast<int32_t>((age >> 1) & 3))
                                   : data::settling_sprite_settled_list(rdram).get()));
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kSettlingSpriteSection, 0xE00462C0, effect_23_appendGfx)

}  // namespace game
