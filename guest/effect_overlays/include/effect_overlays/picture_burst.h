#pragma once

// Effect 0x5f, the picture burst: 10, 20 or 40 particles (by kind) thrown out of a point
// with random velocities. Each frame they move by their velocity, which is damped and
// pulled by a vertical acceleration, shrink by a constant factor and fade by the damping
// factor. Each particle faces the camera and is one of four animated shapes, textured
// with a 32 by 32 block of the frame drawn so far taken near the middle of the screen and
// shifted by its position, so that it looks like a bit of the picture. The whole burst
// fades over its last four frames.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kPictureBurstSection, 116);

inline constexpr int32_t kPictureBurstEffectId = 0x5f;
inline constexpr int32_t kPictureBurstHeldLife = 1000;  // at or above it the life does not count down

// Part 0 is the burst's header, parts 1 on its particles.
struct Effect5fData : guest::Record<Effect5fData, 56> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // header
  GUEST_FIELD(float, x, 0x04);       // header: the point; particle: its offset from it
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, vx, 0x10);  // particle: its velocity a frame
  GUEST_FIELD(float, vy, 0x14);
  GUEST_FIELD(float, vz, 0x18);
  GUEST_FIELD(int32_t, life, 0x1C);         // header: frames left
  GUEST_FIELD(int32_t, index, 0x1C);        // particle of the kinds past 2: its number, read by nobody
  GUEST_FIELD(int32_t, age, 0x20);          // header
  GUEST_ARRAY(int32_t, prim_rgb, 0x24, 3);  // header: read by nobody
  GUEST_FIELD(int32_t, alpha, 0x30);        // header: the whole burst's; particle: its own
  GUEST_FIELD(float, scale, 0x34);
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kPictureBurstSection, 0xE00BEAF0, picture_burst_shapes, guest::GlobalArray<uint32_t, 4>)  // in segment 9
GUEST_DATA(kPictureBurstSection, 0xE00BEB00, picture_burst_damping,
           guest::Global<double>)  // velocities and particle alpha
GUEST_DATA(kPictureBurstSection, 0xE00BEB08, picture_burst_lift, guest::Global<double>)  // kind 2's extra vertical pull
GUEST_DATA(kPictureBurstSection, 0xE00BEB10, picture_burst_gravity, guest::Global<double>)
GUEST_DATA(kPictureBurstSection, 0xE00BEB18, picture_burst_shrink_3, guest::Global<double>)  // kind 3's
GUEST_DATA(kPictureBurstSection, 0xE00BEB20, picture_burst_shrink, guest::Global<double>)    // the other kinds'

// (kind, x, y, z, scale, duration: 0 or less lasts until the end request): the instance
EffectObject effect_5f_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t duration);
void effect_5f_init(guest::Rdram rdram, EffectObject effect);
void effect_5f_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_5f_render(guest::Rdram rdram, EffectObject effect);
void effect_5f_empty(guest::Rdram rdram, EffectObject effect);
void effect_5f_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
