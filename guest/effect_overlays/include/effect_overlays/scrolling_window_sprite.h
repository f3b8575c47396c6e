#pragma once

// Effect 0x6e, the scrolling window sprite: one sprite at a point, turned to the current
// camera, rolled by a fixed angle and scaled, its texture seen through a 32 x 16 texel
// window that scrolls every frame and wraps at 256 texels, tinted by a primitive and an
// environment colour its holder may change. It fades in over its first 16 frames and out
// over its last 16; kinds 0 and 1 choose its pair of lists. A life of 0 or less lasts
// until the end request.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kScrollingWindowSpriteSection, 130);

inline constexpr int32_t kScrollingWindowSpriteEffectId = 0x6E;

// The one part. Its holder may write the colours.
struct Effect6ePart : guest::Record<Effect6ePart, 80> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(int32_t, life, 0x10);  // frames left; 1000 or more does not count down
  GUEST_FIELD(int32_t, age, 0x14);
  GUEST_ARRAY(int32_t, prim_rgb, 0x18, 3);  // low bytes drawn
  GUEST_FIELD(int32_t, alpha, 0x24);
  GUEST_ARRAY(int32_t, env_rgba, 0x28, 4);
  GUEST_FIELD(float, scroll_s, 0x38);  // texels
  GUEST_FIELD(float, speed_s, 0x3C);   // texels a frame
  GUEST_FIELD(float, scroll_t, 0x40);
  GUEST_FIELD(float, speed_t, 0x44);
  GUEST_FIELD(float, roll, 0x48);  // degrees
  GUEST_FIELD(float, scale, 0x4C);
};

// The overlay's read-only data, as its image brings it: a list by kind drawn after the
// window is set, and one drawn before.
GUEST_DATA(kScrollingWindowSpriteSection, 0xE00DC640, scrolling_window_sprite_lists, guest::GlobalArray<uint32_t, 2>)
GUEST_DATA(kScrollingWindowSpriteSection, 0xE00DC648, scrolling_window_sprite_setup_lists,
           guest::GlobalArray<uint32_t, 2>)

// (kind, x, y, z, roll in degrees, scroll speed along s, scale, life in frames): the instance
EffectObject effect_6e_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float roll, float speed,
                            float scale, int32_t life);
void effect_6e_init(guest::Rdram rdram, EffectObject effect);
void effect_6e_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_6e_render(guest::Rdram rdram, EffectObject effect);
void effect_6e_nop(guest::Rdram rdram, EffectObject effect);
void effect_6e_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
