#pragma once

// Effect 0x55: a small animated figure that wanders round its home point. It flies
// straight at one unit a frame toward a random point of a circle round home, at a random
// height above it, and picks a new point after 10 to 110 frames; it turns to its
// heading, bobs and swaps its vertices by a looping animation phase. It stays until its
// end request; it then lives 900 more frames, dimming to black over the last 16.

#include "data/effect_overlays.h"
#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kWanderingFlyerSection, 106);

inline constexpr int32_t kWanderingFlyerEffectId = 0x55;
// A life at or above this does not count down.
inline constexpr int32_t kWanderingFlyerUnlimited = 1000;
// The animation phase runs 0, 3 ... 27.
inline constexpr int32_t kWanderingFlyerPhaseStep = 3, kWanderingFlyerPhases = 30;

// One 72-byte record.
struct Effect55Data : guest::Record<Effect55Data, 72> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // picks the figure's list
  GUEST_FIELD(int32_t, life, 0x04);  // frames left
  GUEST_FIELD(int32_t, age, 0x08);
  GUEST_FIELD(float, x, 0x0C);  // where it is now
  GUEST_FIELD(float, y, 0x10);
  GUEST_FIELD(float, z, 0x14);
  GUEST_FIELD(float, home_x, 0x18);
  GUEST_FIELD(float, home_y, 0x1C);
  GUEST_FIELD(float, home_z, 0x20);
  GUEST_FIELD(int32_t, fade_level, 0x24);  // its low byte is the figure's grey
  GUEST_FIELD(float, heading, 0x28);       // degrees about the vertical axis
  GUEST_FIELD(int32_t, phase, 0x2C);
  GUEST_FIELD(int32_t, countdown, 0x30);   // frames until the next target
  GUEST_FIELD(float, radius, 0x34);        // of the circle round home
  GUEST_FIELD(float, height_range, 0x38);  // the most a target lies above home
  GUEST_FIELD(float, velocity_x, 0x3C);    // a unit vector
  GUEST_FIELD(float, velocity_y, 0x40);
  GUEST_FIELD(float, velocity_z, 0x44);
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kWanderingFlyerSection, 0xE00AA6C0, wandering_flyer_lists,
           guest::GlobalArray<uint32_t, 11>)  // by kind, in segment 9
GUEST_DATA(kWanderingFlyerSection, 0xE00AA6EC, wandering_flyer_bobs,
           guest::GlobalArray<int8_t, 28>)  // by phase, in 0.3 units

// (kind, x, y, z): the instance
EffectObject effect_55_main(guest::Rdram rdram, int32_t kind, float x, float y, float z);
void effect_55_init(guest::Rdram rdram, EffectObject effect);
void effect_55_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_55_render(guest::Rdram rdram, EffectObject effect);
void effect_55_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
