#pragma once

// Effect 0x4d, the gnasher drop: at a point, a vertical strip of 16 rows swaying in two
// sine waves while its scale and alpha ease toward their targets and the sway dies away;
// then, for 10 frames, an object drawn twice, the second time in black fading in; then
// the straight strip again while the point falls under a pull of 1 a frame to height 0,
// where two puffs of effect 0x15 start 5 units to either side; it rests, and fades over
// the last 10 frames of its life. The end request is not taken.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kGnasherDropSection, 98);

inline constexpr int32_t kGnasherDropEffectId = 0x4d;

// Its states, in the order they run.
enum GnasherDropState : int32_t {
  kGnasherEasing = 0,
  kGnasherFlashIn = 1,  // the object, 10 frames
  kGnasherWaiting = 2,  // 10 frames
  kGnasherFalling = 3,
  kGnasherSettling = 4,  // 20 frames on the ground
  kGnasherFading = 5,
};

// The one 72-byte part.
struct Effect4DData : guest::Record<Effect4DData, 72> {
  using Record::Record;
  GUEST_FIELD(int32_t, first_argument, 0x00);  // read by nobody
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);  // the height the fall lowers
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, fall_speed, 0x10);     // upward positive
  GUEST_FIELD(float, initial_scale, 0x14);  // copies of the start, read by nobody
  GUEST_FIELD(float, target_scale, 0x18);
  GUEST_FIELD(int32_t, initial_alpha, 0x1C);
  GUEST_FIELD(int32_t, target_alpha, 0x20);
  GUEST_FIELD(float, scale, 0x24);
  GUEST_FIELD(float, rate, 0x28);  // the share of the way to the targets a frame
  GUEST_FIELD(int32_t, state, 0x2C);
  GUEST_FIELD(int32_t, timer, 0x30);    // the entry leaves it as allocated
  GUEST_FIELD(float, amplitude, 0x34);  // of the strip's sway; it counts the easing down
  GUEST_FIELD(int32_t, phase, 0x38);    // degrees
  GUEST_FIELD(int32_t, alpha, 0x3C);    // drawn from its low byte
  GUEST_FIELD(int32_t, frames_left, 0x40);
  GUEST_FIELD(int32_t, age, 0x44);
};

// The overlay's read-only steps of the amplitude, as its image brings them.
GUEST_DATA(kGnasherDropSection, 0xE009AA78, gnasher_drop_easing_step, guest::Global<double>)  // while easing
GUEST_DATA(kGnasherDropSection, 0xE009AA80, gnasher_drop_fading_step, guest::Global<double>)  // while fading

// (first argument, x, y, z, initial scale, initial alpha, target scale, target alpha,
// rate, life in frames): the instance
EffectObject gnasher_drop_main(guest::Rdram rdram, int32_t first, float x, float y, float z, float initial_scale,
                               int32_t initial_alpha, float target_scale, int32_t target_alpha, float rate,
                               int32_t life);
void gnasher_drop_init(guest::Rdram rdram, EffectObject effect);
void gnasher_drop_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry gnasher_drop_render(guest::Rdram rdram, EffectObject effect);
void gnasher_drop_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
