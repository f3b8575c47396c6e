#pragma once

// Effect 0x5d, the screen ripple: each frame the picture drawn so far is copied into a
// second colour buffer and drawn back through a mesh of 18 x 12 textured cells whose
// inner corners a small wave simulation pushes up and down; a travelling sine wave feeds
// the middle row of the wave's lattice, and the copy is tinted toward the effect's colour
// by an amount that follows its alpha. It fades in over 16 frames and, in its last 32,
// fades out and damps the wave. Its position is not used.

#include "data/effect_overlays.h"
#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kScreenRippleSection, 114);

inline constexpr int32_t kScreenRippleEffectId = 0x5D;
// The wave's lattice: point (i, j), i along the screen's x, j along its y.
inline constexpr int32_t kRippleColumns = 19, kRippleRows = 13;
inline constexpr int32_t kRipplePoints = kRippleColumns * kRippleRows;
constexpr int32_t ripple_point(int32_t i, int32_t j) { return kRippleRows * i + j; }

struct Effect5DData : guest::Record<Effect5DData, 0x308> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // read by nobody
  GUEST_FIELD(float, x, 0x04);       // read by nobody
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(int32_t, life, 0x10);  // 1000 and above: until ended
  GUEST_FIELD(int32_t, age, 0x14);
  GUEST_FIELD(float, scale, 0x18);  // read by nobody
  GUEST_ARRAY(uint8_t, tint, 0x1C, 3);
  GUEST_FIELD(uint8_t, alpha, 0x1F);
  GUEST_ARRAY(uint8_t, second_colour, 0x20, 3);          // read by nobody
  GUEST_ARRAY(int8_t, height, 0x23, kRipplePoints);      // at ripple_point(i, j)
  GUEST_ARRAY(int16_t, velocity, 0x11A, kRipplePoints);  // at ripple_point(i, j)
};

// The overlay's read-only data, as its image brings it: the wave's three factors.
GUEST_DATA(kScreenRippleSection, 0xE00BAE80, screen_ripple_stiffness, guest::Global<double>)
GUEST_DATA(kScreenRippleSection, 0xE00BAE88, screen_ripple_damping, guest::Global<double>)
GUEST_DATA(kScreenRippleSection, 0xE00BAE90, screen_ripple_speed, guest::Global<double>)

// (kind, x, y, z, a float it keeps, duration in frames: 0 or less until ended): the
// instance
EffectObject effect_5d_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t duration);
void effect_5d_init(guest::Rdram rdram, EffectObject effect);
void effect_5d_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_5d_render(guest::Rdram rdram, EffectObject effect);
void effect_5d_empty(guest::Rdram rdram);  // named by no descriptor, called by nobody
void effect_5d_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
