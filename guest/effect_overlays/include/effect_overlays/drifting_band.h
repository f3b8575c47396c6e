#pragma once

// Effect 0x70, the drifting band: small sprites that appear one after another at random
// places in a band round a point, each flying for 30 frames with a random velocity that
// eases towards a random target velocity, then appearing afresh elsewhere. All hang below
// one matrix (the point and scale, turned to the current camera); sprite i shows sub-image
// i mod 4 through a second texture window that scrolls steadily. The band fades in over
// its first 16 frames and out over its last 16; a life of 0 or less lasts until the end
// request.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kDriftingBandSection, 132);

inline constexpr int32_t kDriftingBandEffectId = 0x70;

// Record 0: the band's header.
struct Effect70Part : guest::Record<Effect70Part, 112> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // kept, read by nobody
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, width, 0x10);  // the band's
  GUEST_FIELD(float, height, 0x14);
  GUEST_FIELD(int32_t, life, 0x18);  // frames left; 1000 or more does not count down
  GUEST_FIELD(int32_t, age, 0x1C);
  GUEST_ARRAY(int32_t, prim_rgb, 0x20, 3);  // low bytes drawn
  GUEST_FIELD(int32_t, alpha, 0x2C);
  GUEST_ARRAY(int32_t, env_rgba, 0x30, 4);
  GUEST_FIELD(float, scale, 0x40);
  GUEST_FIELD(float, rise, 0x68);         // the vertical velocity's factor
  GUEST_FIELD(float, rise_target, 0x6C);  // the vertical target's
};

// Records 1 to the count: the sprites, laid out in the same 112 bytes.
struct Effect70Sprite : guest::Record<Effect70Sprite, 112> {
  using Record::Record;
  GUEST_ARRAY(float, offset, 0x04, 3);  // below the band's matrix
  GUEST_ARRAY(float, velocity, 0x44, 3);
  GUEST_ARRAY(float, target, 0x50, 3);  // the velocity eases towards it
  GUEST_FIELD(float, scroll_s, 0x5C);   // texels
  GUEST_FIELD(float, scroll_t, 0x60);
  GUEST_FIELD(int32_t, timer, 0x64);  // 0 to 29 in flight; negative before the first
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kDriftingBandSection, 0xE00E0A40, drifting_band_sprite_list, guest::Global<uint32_t>)
GUEST_DATA(kDriftingBandSection, 0xE00E0A44, drifting_band_setup_list, guest::Global<uint32_t>)
GUEST_DATA(kDriftingBandSection, 0xE00E0AC0, drifting_band_velocity_unit, guest::Global<double>)
GUEST_DATA(kDriftingBandSection, 0xE00E0AC8, drifting_band_ease, guest::Global<double>)
GUEST_DATA(kDriftingBandSection, 0xE00E0AD0, drifting_band_scroll_steps, guest::GlobalArray<double, 2>)  // s, t a frame

// (kind, x, y, z, band width, height, scale, sprite count, life in frames, rise factor,
// rise target factor): the instance
EffectObject effect_70_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float width, float height,
                            float scale, int32_t count, int32_t life, float rise, float rise_target);
void effect_70_init(guest::Rdram rdram, EffectObject effect);
void effect_70_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_70_render(guest::Rdram rdram, EffectObject effect);
void effect_70_nop(guest::Rdram rdram, EffectObject effect);
void effect_70_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
