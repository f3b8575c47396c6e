#pragma once

// Effect 0x0a, the puff burst: eight brown camera-facing puffs thrown out from a point
// along horizontal directions 45 degrees apart. Each slides out slowing by a constant
// factor, rises against a weakening pull, wobbles in width and height round base sizes
// that ease and shrink, and fades over the last frames of its 30-frame life.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kPuffBurstSection, 32);

inline constexpr int32_t kPuffBurstEffectId = 0x0a;
inline constexpr int32_t kPuffBurstPuffs = 8;

struct Effect0AData : guest::Record<Effect0AData, 76> {
  using Record::Record;
  GUEST_FIELD(int32_t, live, 0x00);
  GUEST_FIELD(int16_t, frames_left, 0x06);
  GUEST_FIELD(uint8_t, alpha, 0x08);
  GUEST_FIELD(float, x, 0x0C);
  GUEST_FIELD(float, y, 0x10);
  GUEST_FIELD(float, z, 0x14);
  GUEST_FIELD(float, width, 0x18);  // drawn
  GUEST_FIELD(float, height, 0x1C);
  GUEST_FIELD(float, depth, 0x20);
  GUEST_FIELD(float, base_width, 0x24);
  GUEST_FIELD(float, base_height, 0x28);
  GUEST_FIELD(float, phase, 0x2C);  // of the wobble, degrees
  GUEST_FIELD(float, speed, 0x30);  // outward
  GUEST_FIELD(float, vertical_speed, 0x34);
  GUEST_FIELD(float, vertical_acceleration, 0x38);
  GUEST_FIELD(float, acceleration_change, 0x3C);
  GUEST_FIELD(int32_t, unread, 0x40);
  GUEST_FIELD(float, direction_sine, 0x44);
  GUEST_FIELD(float, direction_cosine, 0x48);
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kPuffBurstSection, 0xE0014780, puff_burst_size_spread, guest::Global<double>)   // of the random base sizes
GUEST_DATA(kPuffBurstSection, 0xE0014788, puff_burst_height_base, guest::Global<double>)   // added to the base height
GUEST_DATA(kPuffBurstSection, 0xE0014790, puff_burst_wobble, guest::Global<double>)        // amplitude
GUEST_DATA(kPuffBurstSection, 0xE0014798, puff_burst_drag, guest::Global<double>)          // on the outward speed
GUEST_DATA(kPuffBurstSection, 0xE00147A0, puff_burst_width_easing, guest::Global<double>)  // towards 7.5
GUEST_DATA(kPuffBurstSection, 0xE00147A8, puff_burst_shrink, guest::Global<double>)        // on the base height
GUEST_DATA(kPuffBurstSection, 0xE00147B0, puff_burst_late_shrink,
           guest::Global<double>)  // and again in the last 9 frames

// (x, y, z, base angle in degrees)
void effect_0a_main(guest::Rdram rdram, float x, float y, float z, float angle);
void effect_0a_init(guest::Rdram rdram, EffectObject effect);
void effect_0a_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_0a_render(guest::Rdram rdram, EffectObject effect);
void effect_0a_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
