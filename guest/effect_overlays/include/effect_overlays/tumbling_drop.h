#pragma once

// Effect 0x4c, the tumbling drop: one object of its type that falls from a point under a
// constant acceleration, spinning about two axes at 20 degrees a frame, until it reaches
// its floor height; there it stops, raises effect 0x15 and lives 30 frames more. It fades
// over the last 10 frames of its life, landed or not. The end request is not taken.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kTumblingDropSection, 97);

inline constexpr int32_t kTumblingDropEffectId = 0x4c;
// The words of the overlay's list table, up to its fade factor.
inline constexpr int32_t kTumblingDropTypes = 8;

// The one 80-byte part.
struct Effect4CData : guest::Record<Effect4CData, 80> {
  using Record::Record;
  GUEST_FIELD(int32_t, type, 0x00);  // the object's list
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, floor, 0x10);
  GUEST_FIELD(uint32_t, unread_after_floor, 0x14);  // the three unread words: zeroed
  GUEST_FIELD(float, speed, 0x18);                  // vertical, units a frame
  GUEST_FIELD(uint32_t, unread_after_speed, 0x1C);
  GUEST_FIELD(float, acceleration, 0x20);
  GUEST_ARRAY(float, angle, 0x24, 3);  // degrees
  GUEST_ARRAY(float, angle_step, 0x30, 3);
  GUEST_FIELD(float, scale, 0x3C);
  GUEST_FIELD(uint32_t, unread_after_scale, 0x40);
  GUEST_FIELD(int32_t, alpha, 0x44);
  GUEST_FIELD(int32_t, frames_left, 0x48);
  GUEST_FIELD(int32_t, age, 0x4C);
};

// The overlay's read-only data, as its image brings them.
GUEST_DATA(kTumblingDropSection, 0xE0098510, effect_4c_lists, guest::GlobalArray<uint32_t, 8>)  // by type
GUEST_DATA(kTumblingDropSection, 0xE0098530, effect_4c_fade, guest::Global<double>)  // on the alpha, last 10 frames

// (type, x, y, z, floor height, vertical speed, vertical acceleration, half the scale,
// life in frames): the instance
EffectObject effect_4c_main(guest::Rdram rdram, int32_t type, float x, float y, float z, float floor, float speed,
                            float acceleration, float half_scale, int32_t life);
void effect_4c_init(guest::Rdram rdram, EffectObject effect);
void effect_4c_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_4c_render(guest::Rdram rdram, EffectObject effect);
void effect_4c_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
