#pragma once

// Effect 0x0d, the tilting shape: one black shape that starts 10 units above a point,
// rises ever faster up to a speed of 1 while 150 or more frames of its life are left,
// then rises steadily, drifts along x, keeps a tilt (kind 0 swinging between 10 and 45
// degrees) and spins. The models' blend colour lowers its alpha in tint mode 1.
// Consecutive kind-0 spawns alternate their spin through a counter of the overlay.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kTiltingShapeSection, 35);

inline constexpr int32_t kTiltingShapeEffectId = 0x0d;

struct Effect0DData : guest::Record<Effect0DData, 72> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, x_speed, 0x10);
  GUEST_FIELD(float, vertical_speed, 0x14);
  GUEST_FIELD(float, z_speed, 0x18);
  GUEST_FIELD(float, vertical_acceleration, 0x1C);
  GUEST_FIELD(float, acceleration_change, 0x20);
  GUEST_FIELD(float, tilt, 0x24);  // degrees
  GUEST_FIELD(float, spin, 0x28);
  GUEST_FIELD(float, tilt_speed, 0x2C);
  GUEST_FIELD(float, spin_speed, 0x30);
  GUEST_FIELD(int32_t, frames_left, 0x34);
  GUEST_FIELD(int32_t, age, 0x38);
  GUEST_FIELD(int32_t, counter_step, 0x3C);  // kinds other than 0
  GUEST_FIELD(int32_t, counter, 0x40);       // kind 1: 0 to 20 and back, read by nobody
  GUEST_FIELD(int32_t, unread, 0x44);
};

// The overlay's data, as its image brings it.
GUEST_DATA(kTiltingShapeSection, 0xE001A610, tilting_shape_alternation,
           guest::Global<int32_t>)  // 0 or 1, as long as it is resident
GUEST_DATA(kTiltingShapeSection, 0xE001A620, tilting_shape_drift_step,
           guest::Global<double>)  // taken from the x speed each frame
GUEST_DATA(kTiltingShapeSection, 0xE001A628, tilting_shape_rise_step,
           guest::Global<double>)  // added to the acceleration's change

// (kind, x, y, z, life in frames)
void effect_0d_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, int32_t life);
void effect_0d_init(guest::Rdram rdram, EffectObject effect);
void effect_0d_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_0d_render(guest::Rdram rdram, EffectObject effect);
void effect_0d_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
