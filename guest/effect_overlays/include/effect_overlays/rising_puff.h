#pragma once

// Effect 0x0b, the rising puff: one brown camera-facing puff, rolled by a random angle,
// that rises from a point until its vertical speed would turn negative, then stays at
// its height, grows in width, changes height by a constant factor, wobbles in size and
// fades over its 15-frame life. Kind 0 holds it at five frames left while the player's
// action is 0.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kRisingPuffSection, 33);

inline constexpr int32_t kRisingPuffEffectId = 0x0b;

struct Effect0BData : guest::Record<Effect0BData, 80> {
  using Record::Record;
  GUEST_FIELD(int32_t, live, 0x00);
  GUEST_FIELD(uint16_t, kind, 0x04);  // 0 holds
  GUEST_FIELD(int16_t, frames_left, 0x06);
  GUEST_FIELD(uint8_t, alpha, 0x08);
  GUEST_FIELD(float, x, 0x0C);
  GUEST_FIELD(float, y, 0x10);
  GUEST_FIELD(float, z, 0x14);
  GUEST_FIELD(float, roll, 0x18);   // degrees
  GUEST_FIELD(float, width, 0x1C);  // drawn
  GUEST_FIELD(float, height, 0x20);
  GUEST_FIELD(float, depth, 0x24);
  GUEST_FIELD(float, base_width, 0x28);
  GUEST_FIELD(float, base_height, 0x2C);
  GUEST_FIELD(float, phase, 0x30);  // of the wobble, degrees
  GUEST_FIELD(float, vertical_speed, 0x38);
  GUEST_FIELD(float, vertical_acceleration, 0x3C);
  GUEST_FIELD(float, acceleration_change, 0x40);
  GUEST_FIELD(int32_t, unread, 0x44);
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kRisingPuffSection, 0xE0016720, rising_puff_size_spread, guest::Global<double>)  // of the random base sizes
GUEST_DATA(kRisingPuffSection, 0xE0016728, rising_puff_width_base, guest::Global<double>)   // added to the base width
GUEST_DATA(kRisingPuffSection, 0xE0016730, rising_puff_wobble, guest::Global<double>)       // amplitude
GUEST_DATA(kRisingPuffSection, 0xE0016738, rising_puff_height_factor, guest::Global<double>)
GUEST_DATA(kRisingPuffSection, 0xE0016740, rising_puff_width_growth, guest::Global<double>)  // each frame

// (kind, x, y, z)
void effect_0b_main(guest::Rdram rdram, int32_t kind, float x, float y, float z);
void effect_0b_init(guest::Rdram rdram, EffectObject effect);
void effect_0b_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_0b_render(guest::Rdram rdram, EffectObject effect);
void effect_0b_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
