// Effect 0x5b, the rising strip curtain: the entry, update, render and draw of its overlay.

#include "effect_overlays/strip_curtain.h"

#include "../overlay_forms.h"
#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "game_data/camera.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "hud_sprites/sprites.h"

namespace game {

namespace {

// Draws a camera-facing curtain as a row of vertex pairs, one edge fixed and the other following a
// height kept per column. The entry gives each column a random speed, the update moves the heights
// and fades the alpha, and the draw turns both into fresh vertices every time. Life counts down
// only below 1000, and the instance is destroyed when it passes below zero.
constexpr int32_t kCurtainUnlimited = 1000, kCurtainEndLife = 16, kCurtainFadeFrames = 16;
constexpr int32_t kCurtainColour[3] = {20, 120, 255};
constexpr double kCurtainSpeedStart = -1.0, kCurtainSpeedTop = 5.0;
constexpr uint32_t kCurtainSetupList = 0x09000200;
constexpr uint32_t kCurtainVertexBytes = 2 * kStripCurtainStrips * SpriteVertex::kSize;
// The base equals the lift times the height scale (60 * 10 = 600), so a column of height 0 has its
// two edges together and the curtain opens from nothing.
constexpr int32_t kCurtainLeft = -300, kCurtainStripWidth = 50, kCurtainBase = 600;
constexpr float kCurtainLift = 60.0f, kCurtainHeightScale = 10.0f;
constexpr int16_t kCurtainTopT = 0x400;

Effect5BData curtain_part(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect5BData>(rdram, effect, 0);
}

}  // namespace

EffectObject effect_5b_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t life) {
  const EffectObject effect =
      spawn_effect(rdram, kStripCurtainEffectId,
                   {call::effect_5b_init.address, call::effect_5b_update.address, call::effect_5b_render.address});
  const Effect5BData p = alloc_effect_parts<Effect5BData>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.kind() = kind;
  // Zero or a negative life selects the unlimited value, which the update doesn't count down.
  p.life() = life >= 1 ? life : kCurtainUnlimited;
  p.age() = 0;
  p.alpha() = 0;
  p.x() = x;
  p.y() = y;
  p.z() = z;
  p.red() = kCurtainColour[0];
  p.green() = kCurtainColour[1];
  p.blue() = kCurtainColour[2];
  p.scale() = scale;
  // The random part is added to -1.0, so a draw of 0 makes a column sink before it rises.
  for (int32_t i = 0; i < kStripCurtainStrips; ++i) {
    p.height(i) = 0.0f;
    p.speed(i) = static_cast<float>(static_cast<double>(fxlib::game_rand_int(rdram, 10)) *
                                        data::strip_curtain_speed_unit(rdram) +
                                    kCurtainSpeedStart);
  }
  return effect;
}
GUEST_FUNCTION(kStripCurtainSection, 0xE00B6000, effect_5b_main)

void effect_5b_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kStripCurtainSection, 0xE00B6178, effect_5b_init)

void effect_5b_update(guest::Rdram rdram, EffectObject effect) {
  const Effect5BData p = curtain_part(rdram, effect);
  // Handled before the countdown, so the first ending frame already has life 15 and alpha 240.
  if (take_end_request(effect))
    p.life() = kCurtainEndLife;
  if (p.life() < kCurtainUnlimited)
    p.life() = p.life() - 1;
  p.age() = p.age() + 1;
  const int32_t life = p.life(), age = p.age();
  if (life < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // The fade in is tested last and wins when both apply. Age 1 gives 31 and age 15 gives 255,
  // which then holds until life falls under 16.
  if (life < kCurtainFadeFrames)
    p.alpha() = 16 * life;
  if (age < kCurtainFadeFrames)
    p.alpha() = 16 * age + 15;
  const double step = data::strip_curtain_speed_step(rdram), ease = data::strip_curtain_speed_ease(rdram);
  for (int32_t i = 0; i < kStripCurtainStrips; ++i) {
    // The height moves by the old speed, while the new one is kept for the next update. Above 5
    // only a share of the excess is removed, so the speed is eased back and not clamped.
    const float v = p.speed(i);
    float next = static_cast<float>(static_cast<double>(v) + step);
    p.height(i) = p.height(i) + v;
    if (next > kCurtainSpeedTop)
      next = static_cast<float>(static_cast<double>(next) + (kCurtainSpeedTop - static_cast<double>(next)) * ease);
    p.speed(i) = next;
  }
}
GUEST_FUNCTION(kStripCurtainSection, 0xE00B6180, effect_5b_update)

DrawQueueEntry effect_5b_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 10, call::effect_5b_appendGfx.address, false});
}
GUEST_FUNCTION(kStripCurtainSection, 0xE00B629C, effect_5b_render)

void effect_5b_empty(guest::Rdram) {}
GUEST_FUNCTION(kStripCurtainSection, 0xE00B62D8, effect_5b_empty)

void effect_5b_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect5BData p = curtain_part(rdram, effect);
  open_effect_gfx(rdram, effect);
  {
    // The list refers to the slot that fix_into_next_slot fills, so the frame's matrices can be
    // released at the end of this block.
    guest::Frame frame(rdram);
    const FloatMatrix m = frame.alloc<FloatMatrix>(), scale = frame.alloc<FloatMatrix>();
    const float k = scaled(p.scale(), data::strip_curtain_model_scale(rdram));
    fxlib::mtx_translate(rdram, m.address(), p.x(), p.y(), p.z());
    fxlib::mtx_scale(rdram, scale.address(), k, k, k);
    // Scale comes first and translation second, which keeps the position itself unscaled.
    fxlib::mtx_multiply(rdram, scale.address(), m.address(), m.address());
    gfx_append(rdram, gbi::matrix(2, fix_into_next_slot(rdram, m)));
  }
  // Multiplies without a push, so the single pop at the end is enough. It turns the curtain about
  // its own position.
  gfx_append(rdram, gbi::matrix(1, cameras(rdram, data::current_camera_id(rdram)).billboard_matrix()));
  gfx_append(rdram, gbi::set_prim_color((static_cast<uint32_t>(p.red()) & 0xFF) << 24 |
                                        (static_cast<uint32_t>(p.green()) & 0xFF) << 16 |
                                        (static_cast<uint32_t>(p.blue()) & 0xFF) << 8 |
                                        (static_cast<uint32_t>(p.alpha()) & 0xFF)));
  gfx_append(rdram, gbi::call_list(kCurtainSetupList));

  const guest::addr_t vertices = reserve_in_list(rdram, kCurtainVertexBytes);
  const int32_t age = p.age();
  for (int32_t i = 0; i < kStripCurtainStrips; ++i) {
    const float height = p.height(i);
    for (int side = 0; side < 2; ++side) {
      // Each column writes its base vertex and then its moving one, and the quads rely on that
      // pairing. A height of 10 puts the moving edge at 700.
      const SpriteVertex v(rdram, vertices + SpriteVertex::kSize * static_cast<uint32_t>(2 * i + side));
      v.x() = static_cast<int16_t>(kCurtainLeft + kCurtainStripWidth * i);
      v.y() = static_cast<int16_t>(side == 0 ? kCurtainBase
                                             : guest::trunc_w((height + kCurtainLift) * kCurtainHeightScale));
      v.z() = 0;
      // Texture coordinates have five fraction bits, so 32 is one texel: the texture slides one
      // texel per frame and columns lie four apart.
      v.s() = static_cast<int16_t>((age + 4 * i) * 32);
      v.t() = side == 0 ? static_cast<int16_t>(guest::trunc_w(height) * 32) : kCurtainTopT;
      for (int32_t c = 0; c < 3; ++c)
        v.color(c) = 255;
      // Each column is 20 fainter than the last. The value stays positive up to column 12 (15) and
      // would wrap beyond that.
      v.color(3) = static_cast<uint8_t>(255 - 20 * i);
    }
  }
  // The vertex cache holds 32 entries, which limits one load to 16 columns.
  gfx_append(rdram, gbi::vertex(vertices, 2 * kStripCurtainStrips, 0));
  append_strip_quads(rdram, kStripCurtainStrips);
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kStripCurtainSection, 0xE00B62E0, effect_5b_appendGfx)

}  // namespace game
