#pragma once

// Effect 0x22, stars shimmer: n small camera-facing stars round a point, each one of
// eight animation frames tinted from a twelve-row table by the mode's factors. Modes 0
// and 1 pulse the stars on an ellipse and burst them outwards; mode 3 (and 6, which is
// 3 with an other-mode command in the draw) scatters them and lets them settle; the
// other modes show them one after another rising or sinking, mode 4 circling them.

#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/function.h"
#include "guest/global.h"
#include "guest/record.h"
#include "guest/section.h"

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
inline constexpr guest::GlobalArray<uint32_t, 8> stars_shimmer_frame_lists{0xE0044DB0};
inline constexpr guest::GlobalArray<uint8_t, 36> stars_shimmer_colors{0xE0044DD0};  // 12 x red, green, blue
inline constexpr guest::GlobalArray<uint8_t, 14> stars_shimmer_ring_steps{0xE0044DF4};
inline constexpr guest::GlobalArray<uint8_t, 14> stars_shimmer_scale_steps{0xE0044E04};
inline constexpr guest::Global<double> stars_shimmer_k1{0xE0044E20};  // layout factors
inline constexpr guest::Global<double> stars_shimmer_k2{0xE0044E28};
inline constexpr guest::Global<double> stars_shimmer_k3{0xE0044E30};
inline constexpr guest::Global<double> stars_shimmer_k4{0xE0044E38};
inline constexpr guest::Global<double> stars_shimmer_rise{0xE0044E58};         // base rise acceleration
inline constexpr guest::Global<double> stars_shimmer_step_unit{0xE0044E60};    // on both step tables
inline constexpr guest::Global<double> stars_shimmer_damping{0xE0044E68};      // on the velocities
inline constexpr guest::Global<double> stars_shimmer_final_scale{0xE0044E70};  // also the easing factor
inline constexpr guest::Global<double> stars_shimmer_drift{0xE0044EF8};        // per frame

// (mode, centre x, y, z, width, height, stars, life)
void stars_shimmer_main(guest::Rdram rdram, int32_t mode, float x, float y, float z, float width, float height,
                        int32_t stars, int32_t life);
void stars_shimmer_init(guest::Rdram rdram, EffectObject effect);
void stars_shimmer_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry stars_shimmer_render(guest::Rdram rdram, EffectObject effect);
void stars_shimmer_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
