#pragma once

// Effect 0x54: ten sparkles round a point, turned to the camera over a base image. Each
// idle sparkle now and then runs one of two short paths of offsets from the overlay's
// data, scaled by a random factor of its own, one point a frame, and rests at the path's
// last point until it runs again. The effect stays until its end request; it then lives
// 30 more frames, its base dimming to black over the last 16.

#include "data/effect_overlays.h"
#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kPathSparklesSection, 105);

inline constexpr int32_t kPathSparklesEffectId = 0x54;
inline constexpr int32_t kPathSparklesSlots = 10;
// A life at or above this does not count down.
inline constexpr int32_t kPathSparklesUnlimited = 100;

// One 268-byte record; the sparkles' fields are ten-word arrays.
struct Effect54Data : guest::Record<Effect54Data, 268> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);
  GUEST_FIELD(int32_t, life, 0x04);  // frames left
  GUEST_FIELD(int32_t, age, 0x08);
  GUEST_FIELD(float, x, 0x0C);
  GUEST_FIELD(float, y, 0x10);
  GUEST_FIELD(float, z, 0x14);
  GUEST_FIELD(int32_t, fade_level, 0x18);                 // its low byte is the base's grey
  GUEST_ARRAY(int32_t, state, 0x1C, kPathSparklesSlots);  // kSparkleIdle or kSparkleRunning
  GUEST_ARRAY(int32_t, path, 0x44, kPathSparklesSlots);   // 0 or 1
  GUEST_ARRAY(int32_t, step, 0x6C, kPathSparklesSlots);   // the next point of the path
  GUEST_ARRAY(float, scale, 0x94, kPathSparklesSlots);    // of the current run
  GUEST_ARRAY(float, offset_x, 0xBC, kPathSparklesSlots);
  GUEST_ARRAY(float, offset_y, 0xE4, kPathSparklesSlots);
};
inline constexpr int32_t kSparkleIdle = 0, kSparkleRunning = 1;

// A path of the overlay's data: its points, two signed bytes (dx, dy) each.
struct PathSparklesPath : guest::Record<PathSparklesPath, 8> {
  using Record::Record;
  GUEST_FIELD(uint32_t, points, 0x00);
  GUEST_FIELD(uint8_t, count, 0x04);
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kPathSparklesSection, 0xE00A8620, path_sparkles_lists, guest::GlobalArray<uint32_t, 10>)  // in segment 9
inline constexpr guest::GlobalRecordArray<PathSparklesPath, 2> path_sparkles_paths{0xE00A8690};
GUEST_DATA(kPathSparklesSection, 0xE00A86A0, path_sparkles_scale_step,
           guest::Global<double>)  // a run's scale per random unit

// (kind, x, y, z): the instance
EffectObject effect_54_main(guest::Rdram rdram, int32_t kind, float x, float y, float z);
void effect_54_init(guest::Rdram rdram, EffectObject effect);
void effect_54_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_54_render(guest::Rdram rdram, EffectObject effect);
void effect_54_empty(guest::Rdram rdram);
void effect_54_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
