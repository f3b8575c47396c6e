#pragma once

// Effect 0x07, the dust puff: a camera-facing picture at a point that drifts along a
// horizontal direction, rises and falls back under a constant pull, and shows one cell
// of its sequence of texture cells a frame, ending with the sequence. It is the step
// dust of walking characters.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kDustPuffSection, 29);

inline constexpr int32_t kDustPuffEffectId = 0x07;

struct Effect07Data : guest::Record<Effect07Data, 120> {
  using Record::Record;
  GUEST_FIELD(int32_t, started, 0x00);  // 1, not read again
  GUEST_FIELD(int16_t, type, 0x04);     // 0, 1 or another: the graphics and the cell size
  GUEST_FIELD(float, x, 0x08);
  GUEST_FIELD(float, y, 0x0C);
  GUEST_FIELD(float, z, 0x10);
  GUEST_FIELD(float, drift_factor, 0x58);
  GUEST_FIELD(float, vertical_speed, 0x5C);
  GUEST_FIELD(float, vertical_acceleration, 0x60);
  GUEST_FIELD(float, drift_x, 0x64);
  GUEST_FIELD(float, drift_z, 0x68);
  GUEST_FIELD(int32_t, sequence, 0x6C);  // 1 for type 2, else 0
  GUEST_FIELD(int32_t, frame, 0x70);
  GUEST_FIELD(int32_t, cell, 0x74);
};

// The overlay's read-only data, as its image brings it: the address of each sequence of
// cells, signed bytes that end with a negative one.
GUEST_DATA(kDustPuffSection, 0xE000E684, dust_puff_sequences, guest::GlobalArray<uint32_t, 2>)

// (type, x, y, z, drift x, drift z): the drift a horizontal unit direction
void effect_07_main(guest::Rdram rdram, int32_t type, float x, float y, float z, float drift_x, float drift_z);
void effect_07_init(guest::Rdram rdram, EffectObject effect);
void effect_07_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_07_render(guest::Rdram rdram, EffectObject effect);
void effect_07_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
