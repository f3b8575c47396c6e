#pragma once

// Effect 0x11, sparkles: a cluster of small camera-facing sparkles round a point, each
// one of eight animation frames tinted from a twelve-colour cycle. Mode 0 is a star of
// 36 sparkles that spreads out, bursts on its eighth update and ends after 31; the other
// modes show 4 or 8 sparkles one after another at random points round the centre.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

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
GUEST_DATA(kSparklesSection, 0xE0022CD0, sparkles_frame_lists, guest::GlobalArray<uint32_t, 8>)  // segment 9 lists
GUEST_DATA(kSparklesSection, 0xE0022CF0, sparkles_colors, guest::GlobalArray<uint8_t, 36>)      // 12 x red, green, blue
GUEST_DATA(kSparklesSection, 0xE0022D14, sparkles_star_spread, guest::GlobalArray<uint8_t, 7>)  // by frame 0..6
GUEST_DATA(kSparklesSection, 0xE0022D1C, sparkles_grow_scale, guest::GlobalArray<uint8_t, 7>)   // by frame 0..6
GUEST_DATA(kSparklesSection, 0xE0022D48, sparkles_fall_near, guest::Global<double>)             // modes 1 and 2
GUEST_DATA(kSparklesSection, 0xE0022D50, sparkles_fall_far, guest::Global<double>)              // the other modes
GUEST_DATA(kSparklesSection, 0xE0022D58, sparkles_table_unit, guest::Global<double>)            // on both byte tables
GUEST_DATA(kSparklesSection, 0xE0022D60, sparkles_burst_drag, guest::Global<double>)   // velocity factor per frame
GUEST_DATA(kSparklesSection, 0xE0022D68, sparkles_final_scale, guest::Global<double>)  // also the rate towards it
GUEST_DATA(kSparklesSection, 0xE0022D70, sparkles_star_drift, guest::Global<double>)   // per frame, before the burst
GUEST_DATA(kSparklesSection, 0xE0022D78, sparkles_drift_drag, guest::Global<double>)   // on velocity x per frame

// (mode, centre x, y, z, size): the star's speed scale in mode 0, the spread otherwise.
void sparkles_main(guest::Rdram rdram, int32_t mode, float x, float y, float z, float size);
void sparkles_init(guest::Rdram rdram, EffectObject effect);
void sparkles_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry sparkles_render(guest::Rdram rdram, EffectObject effect);
void sparkles_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
