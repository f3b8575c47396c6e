#pragma once

// Effect 0x1c: five camera-facing sprites sent up from a point in a fan from -50 to +50
// degrees in the screen plane, each tilted against its flight. They fade in with their
// scale following the alpha and a wobble of the age, slow by a constant factor a frame,
// and over the last five frames of their life fade out and swell.

#include "data/effect_overlays.h"
#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kRisingFanSection, 50);

inline constexpr int32_t kRisingFanEffectId = 0x1C;
inline constexpr int32_t kRisingFanSprites = 5;

// One 48-byte part a sprite; part 0's life and age govern them all.
struct Effect1CData : guest::Record<Effect1CData, 48> {
  using Record::Record;
  GUEST_FIELD(int32_t, word, 0x00);  // the entry's first argument, not read
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, velocity_x, 0x10);
  GUEST_FIELD(float, velocity_y, 0x14);
  GUEST_FIELD(float, velocity_z, 0x18);
  GUEST_FIELD(float, tilt, 0x1C);  // degrees, about the view axis
  GUEST_FIELD(float, scale, 0x20);
  GUEST_FIELD(int32_t, alpha, 0x24);
  GUEST_FIELD(int32_t, life, 0x28);  // frames left
  GUEST_FIELD(int32_t, age, 0x2C);
};

// The overlay's read-only constants, as its image brings them.
GUEST_DATA(kRisingFanSection, 0xE0038A20, effect_1c_launch_spread, guest::Global<double>)  // on the horizontal launch
GUEST_DATA(kRisingFanSection, 0xE0038A28, effect_1c_slowing, guest::Global<double>)      // while the life is 6 or more
GUEST_DATA(kRisingFanSection, 0xE0038A30, effect_1c_end_slowing, guest::Global<double>)  // over the last five frames
GUEST_DATA(kRisingFanSection, 0xE0038A38, effect_1c_fade_in, guest::Global<double>)
GUEST_DATA(kRisingFanSection, 0xE0038A40, effect_1c_fade_out, guest::Global<double>)

// (a word kept in every part, origin x, y, z, life in frames)
void effect_1c_main(guest::Rdram rdram, int32_t word, float x, float y, float z, int32_t life);
void effect_1c_init(guest::Rdram rdram, EffectObject effect);
void effect_1c_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_1c_render(guest::Rdram rdram, EffectObject effect);
void effect_1c_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
