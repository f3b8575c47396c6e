#pragma once

// Effect 0x69, the rising pulse: one camera-facing picture (two lists of its graphics) at
// a point that rises by the overlay's step every frame, its size read from the overlay's
// byte table: six entries for its first six frames, then a cycle of seven for as long as
// it lives. White at its alpha over a dark blue environment colour (which a starter may
// rewrite), fading over its last 16 frames; the end request leaves it 16.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kRisingPulseSection, 126);

inline constexpr int32_t kRisingPulseEffectId = 0x69;

// The one 60-byte part.
struct Effect69Part : guest::Record<Effect69Part, 60> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // kept, read by nobody
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);  // rises every frame
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(int32_t, time_left, 0x10);
  GUEST_FIELD(int32_t, age, 0x14);
  GUEST_ARRAY(int32_t, prim_rgb, 0x18, 3);  // low bytes drawn
  GUEST_FIELD(int32_t, alpha, 0x24);        // low byte drawn
  GUEST_ARRAY(int32_t, env_rgb, 0x28, 3);   // low bytes drawn
  GUEST_FIELD(float, scale, 0x34);
  GUEST_FIELD(float, size, 0x38);  // from the table, set by every update
};

// The overlay's read-only data, as its image brings it: the size table (entries 1 to 6
// for ages 1 to 6, 8 to 14 cycled after), the rise a frame and the size of a table unit.
inline constexpr int32_t kRisingPulseSizes = 16;
GUEST_DATA(kRisingPulseSection, 0xE00D2500, effect_69_sizes, guest::GlobalArray<uint8_t, 16>)
GUEST_DATA(kRisingPulseSection, 0xE00D2510, effect_69_rise, guest::Global<double>)
GUEST_DATA(kRisingPulseSection, 0xE00D2518, effect_69_size_unit, guest::Global<double>)

// (kind, x, y, z, scale, duration in frames, 0 or less to hold it): the instance
EffectObject effect_69_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t duration);
void effect_69_init(guest::Rdram rdram, EffectObject effect);
void effect_69_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_69_render(guest::Rdram rdram, EffectObject effect);
void effect_69_nop(guest::Rdram rdram, EffectObject effect);
void effect_69_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
