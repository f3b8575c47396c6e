#pragma once

// Effect 0x26: one small camera-facing shape, one of seven picked at random, that drifts
// from a point for 64 frames while its colour steps through a cycle of twelve. Its scale
// and alpha ease towards full by a fraction of the rest every frame, and the alpha falls
// by 25 a frame over the last ten. Type 0 rises one unit a frame; the other types start
// with a random velocity (one pair of constants for type 1, another for the rest) that
// slows to a stop.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kColourCyclingSpriteSection, 60);

inline constexpr int32_t kColourCyclingSpriteEffectId = 0x26;
inline constexpr int32_t kColourCyclingShapes = 7;
inline constexpr int32_t kColourCyclingColours = 12;

// The instance's one part; the entry sets every field.
struct Effect26Data : guest::Record<Effect26Data, 52> {
  using Record::Record;
  GUEST_FIELD(int32_t, type, 0x00);
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, scale, 0x10);          // across and up; the shape is flat
  GUEST_FIELD(int32_t, alpha, 0x14);        // its low byte is drawn
  GUEST_FIELD(int32_t, frames_left, 0x18);  // the instance ends once it is negative
  GUEST_FIELD(int32_t, counter, 0x1C);      // picks the colour
  GUEST_FIELD(int32_t, shape, 0x20);        // 0 to 6
  GUEST_FIELD(float, velocity_x, 0x24);
  GUEST_FIELD(float, velocity_y, 0x28);
  GUEST_FIELD(float, target_x, 0x2C);  // the velocity eases towards it
  GUEST_FIELD(float, target_y, 0x30);
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kColourCyclingSpriteSection, 0xE004C660, effect_26_shape_lists, guest::GlobalArray<uint32_t, 7>)
GUEST_DATA(kColourCyclingSpriteSection, 0xE004C67C, effect_26_colours,
           guest::GlobalArray<uint8_t, 36>)  // red, green, blue
GUEST_DATA(kColourCyclingSpriteSection, 0xE004C6A0, effect_26_type_one_spread,
           guest::Global<double>)  // of the random start velocity
GUEST_DATA(kColourCyclingSpriteSection, 0xE004C6A8, effect_26_spread, guest::Global<double>)   // the other types'
GUEST_DATA(kColourCyclingSpriteSection, 0xE004C6B0, effect_26_fade_in, guest::Global<double>)  // alpha and scale easing
GUEST_DATA(kColourCyclingSpriteSection, 0xE004C6B8, effect_26_slowing, guest::Global<double>)  // the velocity's easing

// (type, x, y, z)
void effect_26_main(guest::Rdram rdram, int32_t type, float x, float y, float z);
void effect_26_init(guest::Rdram rdram, EffectObject effect);
void effect_26_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_26_render(guest::Rdram rdram, EffectObject effect);
void effect_26_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
