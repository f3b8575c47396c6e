#pragma once

// Effect 0x15: a few camera-facing sprites round a point in one pale colour. Modes 0 and
// 1 spread four over a 200-unit band above the point, sinking a unit a frame and
// stretching upward ever faster, alternate sprites from two lists; the other modes keep
// three close to the point, growing evenly. The group fades out over its last 24 frames.

#include "data/effect_overlays.h"
#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kStretchingSpritesSection, 43);

inline constexpr int32_t kStretchingSpritesEffectId = 0x15;

// One 72-byte part. Part 0 is the header (mode, point, alpha, frames left, colours); the
// others are the sprites.
struct Effect15Data : guest::Record<Effect15Data, 72> {
  using Record::Record;
  GUEST_FIELD(int32_t, mode, 0x00);  // header only
  GUEST_FIELD(float, x, 0x04);       // header: the point; a sprite: its offset from it
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, speed_y, 0x10);  // sprites only, these two
  GUEST_FIELD(float, acceleration_y, 0x14);
  GUEST_FIELD(int32_t, alpha, 0x18);  // header only
  GUEST_FIELD(float, scale_y, 0x1C);  // sprites only, from here to the rates
  GUEST_FIELD(float, scale_x, 0x20);  // also the depth's
  GUEST_FIELD(float, rate_y, 0x24);
  GUEST_FIELD(float, rate_x, 0x28);
  GUEST_FIELD(int32_t, frames_left, 0x2C);   // header only, from here on
  GUEST_ARRAY(int32_t, primitive, 0x30, 3);  // red, green, blue
  GUEST_ARRAY(int32_t, environment, 0x3C, 3);
};

// The overlay's read-only constants, as its image brings them.
GUEST_DATA(kStretchingSpritesSection, 0xE002A720, effect_15_spread, guest::Global<double>)  // also mode 0's rate factor
GUEST_DATA(kStretchingSpritesSection, 0xE002A728, effect_15_rate_factor, guest::Global<double>)  // mode 1
GUEST_DATA(kStretchingSpritesSection, 0xE002A730, effect_15_fade, guest::Global<double>)
GUEST_DATA(kStretchingSpritesSection, 0xE002A738, effect_15_stretch_growth, guest::Global<double>)

// (mode, x, y, z, duration in frames): the instance
EffectObject effect_15_main(guest::Rdram rdram, int32_t mode, float x, float y, float z, int32_t duration);
void effect_15_init(guest::Rdram rdram, EffectObject effect);
void effect_15_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_15_render(guest::Rdram rdram, EffectObject effect);
void effect_15_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
