#pragma once

// Effect 0x0e: one black shape that falls 3 units a frame, swings its tilt between 10
// and 45 degrees and spins, for a given number of frames; every frame, before it is
// queued, its x and z are pulled back into a 400-unit window round the player.
// Consecutive spawns alternate their spin through a word of the overlay's own.

#include "data/effect_overlays.h"
#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kFallingShapeSection, 36);

inline constexpr int32_t kFallingShapeEffectId = 0x0E;

struct Effect0EData : guest::Record<Effect0EData, 44> {
  using Record::Record;
  GUEST_FIELD(float, x, 0x00);
  GUEST_FIELD(float, y, 0x04);
  GUEST_FIELD(float, z, 0x08);
  GUEST_FIELD(float, speed_x, 0x0C);
  GUEST_FIELD(float, speed_y, 0x10);
  GUEST_FIELD(float, speed_z, 0x14);
  GUEST_FIELD(float, tilt, 0x18);  // degrees
  GUEST_FIELD(float, spin, 0x1C);
  GUEST_FIELD(float, tilt_speed, 0x20);  // degrees a frame
  GUEST_FIELD(float, spin_speed, 0x24);
  GUEST_FIELD(int32_t, frames_left, 0x28);
};

// The overlay's own writable word, kept while it stays resident: 0 or 1, the spin's side.
GUEST_DATA(kFallingShapeSection, 0xE001C5E0, falling_shape_alternation, guest::Global<int32_t>)

// (x, y, z, life in frames)
void effect_0e_main(guest::Rdram rdram, float x, float y, float z, int32_t life);
void effect_0e_init(guest::Rdram rdram, EffectObject effect);
void effect_0e_update(guest::Rdram rdram, EffectObject effect);
// Wraps the shape round the player, then queues its draw.
DrawQueueEntry effect_0e_render(guest::Rdram rdram, EffectObject effect);
void effect_0e_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
