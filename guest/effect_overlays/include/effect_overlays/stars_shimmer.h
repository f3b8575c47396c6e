#pragma once

// Effect 0x22, stars shimmer: n small camera-facing stars round a point, each one of
// eight animation frames tinted from a twelve-row table by the mode's factors. Modes 0
// and 1 pulse the stars on an ellipse and burst them outwards; mode 3 (and 6, which is
// 3 with an other-mode command in the draw) scatters them and lets them settle; the
// other modes show them one after another rising or sinking, mode 4 circling them.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kStarsShimmerSection, 56);

inline constexpr int32_t kStarsShimmerEffectId = 0x22;

// One 44-byte part; part 0 is the header (flag, mode, centre, age, life).
struct StarsShimmerData : guest::Record<StarsShimmerData, 0x2C> {
  using Record::Record;
  GUEST_FIELD(int16_t, flag, 0x00);  // header: 1 when spawned in mode 6
  GUEST_FIELD(int16_t, mode, 0x02);  // header
  GUEST_FIELD(float, x, 0x04);       // header: the centre; a star: its offset from it
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, a, 0x10);  // the ellipse point x, velocity x or radius, by mode
  GUEST_FIELD(float, b, 0x14);  // the ellipse point y or the vertical velocity
  GUEST_FIELD(float, c, 0x18);  // the vertical drift or acceleration
  GUEST_FIELD(float, scale, 0x1C);
  GUEST_FIELD(int32_t, age, 0x20);         // header
  GUEST_FIELD(int32_t, step_count, 0x20);  // a star
  GUEST_FIELD(int32_t, life, 0x24);        // header
  GUEST_FIELD(int32_t, countdown, 0x24);   // a star
  GUEST_FIELD(int32_t, frame, 0x28);       // 0..7, or -1 while hidden
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kStarsShimmerSection, 0xE0044DB0, stars_shimmer_frame_lists, guest::GlobalArray<uint32_t, 8>)
GUEST_DATA(kStarsShimmerSection, 0xE0044DD0, stars_shimmer_colors,
           guest::GlobalArray<uint8_t, 36>)  // 12 x red, green, blue
GUEST_DATA(kStarsShimmerSection, 0xE0044DF4, stars_shimmer_ring_steps, guest::GlobalArray<uint8_t, 14>)
GUEST_DATA(kStarsShimmerSection, 0xE0044E04, stars_shimmer_scale_steps, guest::GlobalArray<uint8_t, 14>)
GUEST_DATA(kStarsShimmerSection, 0xE0044E20, stars_shimmer_k1, guest::Global<double>)  // layout factors
GUEST_DATA(kStarsShimmerSection, 0xE0044E28, stars_shimmer_k2, guest::Global<double>)
GUEST_DATA(kStarsShimmerSection, 0xE0044E30, stars_shimmer_k3, guest::Global<double>)
GUEST_DATA(kStarsShimmerSection, 0xE0044E38, stars_shimmer_k4, guest::Global<double>)
GUEST_DATA(kStarsShimmerSection, 0xE0044E58, stars_shimmer_rise, guest::Global<double>)       // base rise acceleration
GUEST_DATA(kStarsShimmerSection, 0xE0044E60, stars_shimmer_step_unit, guest::Global<double>)  // on both step tables
GUEST_DATA(kStarsShimmerSection, 0xE0044E68, stars_shimmer_damping, guest::Global<double>)    // on the velocities
GUEST_DATA(kStarsShimmerSection, 0xE0044E70, stars_shimmer_final_scale,
           guest::Global<double>)                                                         // also the easing factor
GUEST_DATA(kStarsShimmerSection, 0xE0044EF8, stars_shimmer_drift, guest::Global<double>)  // per frame

// (mode, centre x, y, z, width, height, stars, life)
void stars_shimmer_main(guest::Rdram rdram, int32_t mode, float x, float y, float z, float width, float height,
                        int32_t stars, int32_t life);
void stars_shimmer_init(guest::Rdram rdram, EffectObject effect);
void stars_shimmer_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry stars_shimmer_render(guest::Rdram rdram, EffectObject effect);
void stars_shimmer_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
