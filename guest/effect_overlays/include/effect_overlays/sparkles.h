#pragma once

// Effect 0x11, sparkles: a cluster of small camera-facing sparkles round a point, each
// one of eight animation frames tinted from a twelve-colour cycle. Mode 0 is a star of
// 36 sparkles that spreads out, bursts on its eighth update and ends after 31; the other
// modes show 4 or 8 sparkles one after another at random points round the centre.

#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/function.h"
#include "guest/global.h"
#include "guest/record.h"
#include "guest/section.h"

namespace game {

GUEST_SECTION(kSparklesSection, 39);

inline constexpr int32_t kSparklesEffectId = 0x11;
inline constexpr int32_t kSparklesStarMode = 0, kSparklesBurstMode = 10;

// One 48-byte part. Part 0 is the header (mode, centre, frame counter, frames left);
// the others are the sparkles.
struct SparklesData : guest::Record<SparklesData, 0x30> {
  using Record::Record;
  GUEST_FIELD(int32_t, mode, 0x00);  // header only
  GUEST_FIELD(float, x, 0x04);       // header: the centre; a sparkle: its offset from it
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, velocity_x, 0x10);
  GUEST_FIELD(float, velocity_y, 0x14);
  GUEST_FIELD(float, acceleration, 0x18);  // the star's vertical drift before its burst
  GUEST_FIELD(float, scale, 0x1C);
  GUEST_FIELD(int32_t, age, 0x20);          // header: the frame counter
  GUEST_FIELD(int32_t, frames_left, 0x24);  // header: read in the star and burst modes only
  GUEST_FIELD(int32_t, phase, 0x28);        // i mod 3; nothing reads it
  GUEST_FIELD(int32_t, frame, 0x2C);        // 0..7, or -1 while hidden
};
inline constexpr int32_t kSparkleHidden = -1;

// The overlay's read-only data, as its image brings it.
inline constexpr guest::GlobalArray<uint32_t, 8> sparkles_frame_lists{0xE0022CD0};  // segment 9 lists
inline constexpr guest::GlobalArray<uint8_t, 36> sparkles_colors{0xE0022CF0};       // 12 x red, green, blue
inline constexpr guest::GlobalArray<uint8_t, 7> sparkles_star_spread{0xE0022D14};   // by frame 0..6
inline constexpr guest::GlobalArray<uint8_t, 7> sparkles_grow_scale{0xE0022D1C};    // by frame 0..6
inline constexpr guest::Global<double> sparkles_fall_near{0xE0022D48};              // modes 1 and 2
inline constexpr guest::Global<double> sparkles_fall_far{0xE0022D50};               // the other modes
inline constexpr guest::Global<double> sparkles_table_unit{0xE0022D58};             // on both byte tables
inline constexpr guest::Global<double> sparkles_burst_drag{0xE0022D60};             // velocity factor per frame
inline constexpr guest::Global<double> sparkles_final_scale{0xE0022D68};            // also the rate towards it
inline constexpr guest::Global<double> sparkles_star_drift{0xE0022D70};             // per frame, before the burst
inline constexpr guest::Global<double> sparkles_drift_drag{0xE0022D78};             // on velocity x per frame

// (mode, centre x, y, z, size): the star's speed scale in mode 0, the spread otherwise.
void sparkles_main(guest::Rdram rdram, int32_t mode, float x, float y, float z, float size);
void sparkles_init(guest::Rdram rdram, EffectObject effect);
void sparkles_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry sparkles_render(guest::Rdram rdram, EffectObject effect);
void sparkles_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
