#pragma once

// Effect 0x77, the sparkle constellation: tiny two-pixel sparkles drawn as screen
// rectangles at projected world points. For its first 32 frames a sparkle comes toward
// the point along its velocity on a rising arc, dropping four trail sparkles that scatter
// and fall; then a constellation of sparkles from the kind's table of offsets, turned to
// the camera and scaled by a size that eases toward its target, flies off with the
// velocity under drag and gravity, twinkling at random. It fades over its last 32 frames.
// Once a frame step its draw reports the brightest alpha drawn since the last report to
// the library's screen-rectangle slot.

#include "data/effect_overlays.h"
#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kSparkleConstellationSection, 138);

inline constexpr int32_t kSparkleConstellationEffectId = 0x77;
inline constexpr int32_t kSparkleTrailSlots = 4;

enum : int32_t { kSparkleApproach = 0, kSparkleConstellation = 1 };

struct Effect77Part : guest::Record<Effect77Part, 176> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // 0 to 2
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, velocity_x, 0x10);  // per frame
  GUEST_FIELD(float, velocity_y, 0x14);
  GUEST_FIELD(float, velocity_z, 0x18);
  GUEST_FIELD(int32_t, life, 0x1C);  // frames left
  GUEST_FIELD(int32_t, age, 0x20);
  GUEST_ARRAY(int32_t, rgb, 0x24, 3);  // low bytes drawn
  GUEST_FIELD(int32_t, alpha, 0x30);
  GUEST_ARRAY(int32_t, second_rgba, 0x34, 4);  // kept for the effect's owner
  GUEST_FIELD(float, size, 0x44);              // of the constellation
  GUEST_FIELD(float, target_size, 0x48);
  GUEST_FIELD(int32_t, phase, 0x4C);
  GUEST_ARRAY(float, trail_x, 0x50, 4);
  GUEST_ARRAY(float, trail_y, 0x60, 4);  // -1000 hides the slot
  GUEST_ARRAY(float, trail_z, 0x70, 4);
  GUEST_ARRAY(float, trail_velocity_x, 0x80, 4);
  GUEST_ARRAY(float, trail_velocity_y, 0x90, 4);
  GUEST_ARRAY(float, trail_velocity_z, 0xA0, 4);
};

// One constellation entry: three signed bytes, the offset's a (across), b (up) and c (along).
inline constexpr uint32_t kSparkleEntrySize = 3;

// The overlay's data, as its image brings it.
GUEST_DATA(kSparkleConstellationSection, 0xE010ACCC, sparkle_constellation_lists,
           guest::GlobalArray<uint32_t, 3>)  // by kind, in segment 9
// A kind's constellation: its entries' address and their count.
struct SparkleConstellationShape : guest::Record<SparkleConstellationShape, 8> {
  using Record::Record;
  GUEST_FIELD(uint32_t, entries, 0x00);
  GUEST_FIELD(int32_t, count, 0x04);
};
inline constexpr guest::GlobalRecordArray<SparkleConstellationShape, 3> sparkle_constellation_shapes{0xE010AF68};
// Shared by every instance: the frame step last reported and the brightest alpha since.
GUEST_DATA(kSparkleConstellationSection, 0xE010AF80, sparkle_constellation_reported_step, guest::Global<int32_t>)
GUEST_DATA(kSparkleConstellationSection, 0xE010AF84, sparkle_constellation_brightest, guest::Global<int32_t>)
GUEST_DATA(kSparkleConstellationSection, 0xE010AF90, sparkle_constellation_size_ease, guest::Global<double>)
GUEST_DATA(kSparkleConstellationSection, 0xE010AF98, sparkle_constellation_gravity, guest::Global<double>)
GUEST_DATA(kSparkleConstellationSection, 0xE010AFA0, sparkle_constellation_trail_fall, guest::Global<double>)
GUEST_DATA(kSparkleConstellationSection, 0xE010AFA8, sparkle_constellation_level_factor, guest::Global<double>)

// (kind 0 to 2, x, y, z, velocity x, y, z, target size, duration: 0 or less lasts until
// ended): the instance
EffectObject effect_77_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float velocity_x,
                            float velocity_y, float velocity_z, float target_size, int32_t duration);
void effect_77_init(guest::Rdram rdram, EffectObject effect);
void effect_77_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_77_render(guest::Rdram rdram, EffectObject effect);
void effect_77_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
