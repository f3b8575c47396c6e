#pragma once

// Effect 0x72, the sprite band: small camera-facing sprites that appear one after another
// at random places in a band across the view round a point and play a 30-frame cycle,
// their scale or alpha taken from small tables of the overlay, with a scrolling texture
// window. Kinds 0 and 1 drift with an eased vertical speed, kind 2 in a random direction,
// kind 3 stays; kinds 4 and 5 (and any kind above 3) stay and give every sprite its own
// random bright colour. During the last 30 frames a sprite that ends its cycle replays
// frames 20 to 29 where it is; the whole band fades over its last 8 frames. A duration of
// 0 or less gives 1000, which does not count down; the end request leaves 16 frames.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kSpriteBandSection, 134);

inline constexpr int32_t kSpriteBandEffectId = 0x72;
inline constexpr int32_t kSpriteBandHeldLife = 1000;  // frames left from this on do not count down
inline constexpr int32_t kSpriteBandKinds = 6;
inline constexpr int32_t kSpriteBandCycle = 30;  // frames of a sprite's cycle

// Part 0 is the band's header, parts 1 on its sprites.
struct Effect72Part : guest::Record<Effect72Part, 100> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // header
  GUEST_FIELD(float, x, 0x04);       // header: the origin; sprite: its position
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, width, 0x10);           // header: across the view
  GUEST_FIELD(float, height, 0x14);          // header: upwards
  GUEST_FIELD(float, speed_x, 0x18);         // sprite
  GUEST_FIELD(float, speed_y, 0x1C);         // sprite
  GUEST_FIELD(float, target_speed_x, 0x24);  // sprite: the speed eases towards it
  GUEST_FIELD(float, target_speed_y, 0x28);
  GUEST_FIELD(int32_t, timer, 0x2C);   // sprite: the cycle's frame; negative while it waits
  GUEST_FIELD(int32_t, life, 0x30);    // header: frames left
  GUEST_FIELD(int32_t, age, 0x34);     // header
  GUEST_ARRAY(int32_t, rgb, 0x38, 3);  // header: the base colour; sprite: its colour
  GUEST_FIELD(int32_t, alpha, 0x44);   // header: the whole band's; sprite: its own
  GUEST_ARRAY(int32_t, env, 0x48, 4);  // header: red, green, blue, alpha
  GUEST_FIELD(float, scale, 0x58);     // header: the whole band's; sprite: its own
  GUEST_FIELD(float, scroll_s, 0x5C);  // sprite: the texture window, in texels
  GUEST_FIELD(float, scroll_t, 0x60);
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kSpriteBandSection, 0xE00E4D90, sprite_band_sprite_lists, guest::GlobalArray<uint32_t, 6>)  // segment 9
GUEST_DATA(kSpriteBandSection, 0xE00E4DA8, sprite_band_setup_lists, guest::GlobalArray<uint32_t, 6>)
GUEST_DATA(kSpriteBandSection, 0xE00E4DC0, sprite_band_scales_a, guest::GlobalArray<uint8_t, 30>)  // kinds 2, 3, 5
GUEST_DATA(kSpriteBandSection, 0xE00E4DE0, sprite_band_scales_b, guest::GlobalArray<uint8_t, 30>)  // kind 4
GUEST_DATA(kSpriteBandSection, 0xE00E4E00, sprite_band_alphas, guest::GlobalArray<uint8_t, 30>)    // kinds 0, 1
GUEST_DATA(kSpriteBandSection, 0xE00E4E20, sprite_band_speed_unit,
           guest::Global<double>)  // random speeds, kinds 0/1 scales
GUEST_DATA(kSpriteBandSection, 0xE00E4E28, sprite_band_easing,
           guest::Global<double>)  // of the speed towards its target
GUEST_DATA(kSpriteBandSection, 0xE00E4E30, sprite_band_drift_scroll_s, guest::Global<double>)  // kinds 0, 1, a frame
GUEST_DATA(kSpriteBandSection, 0xE00E4E38, sprite_band_drift_scroll_t, guest::Global<double>)
GUEST_DATA(kSpriteBandSection, 0xE00E4E40, sprite_band_still_scale,
           guest::Global<double>)  // table A's factor, kinds 2, 3
GUEST_DATA(kSpriteBandSection, 0xE00E4E48, sprite_band_still_scroll_s, guest::Global<double>)  // kinds 2, 3, a frame
GUEST_DATA(kSpriteBandSection, 0xE00E4E50, sprite_band_still_scroll_t, guest::Global<double>)
GUEST_DATA(kSpriteBandSection, 0xE00E4E58, sprite_band_bright_scale,
           guest::Global<double>)  // the tables' factor, kinds 4, 5

// (kind 0 to 5, x, y, z, width, height, scale, sprites, duration in frames): the instance
EffectObject effect_72_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float width, float height,
                            float scale, int32_t sprites, int32_t duration);
void effect_72_init(guest::Rdram rdram, EffectObject effect);
void effect_72_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_72_render(guest::Rdram rdram, EffectObject effect);
void effect_72_nop(guest::Rdram rdram, EffectObject effect);
void effect_72_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
