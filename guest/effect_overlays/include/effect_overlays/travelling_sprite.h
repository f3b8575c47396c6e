#pragma once

// Effect 0x37: one camera-facing sprite that travels in a straight line from a start to a
// target over its duration, its texture playing a strip of 32 x 32 frames, each blended
// into the next, in orange over red-orange. The end point is the target moved by an
// offset in proportion to the way, picked from the library's table by the interval, so
// sprites of one start, target, kind and interval take one path. Kind 0 grows towards
// 2.5 and fades over its last 10 frames; kinds 1 and 2 fade with the frames left and
// ease their scale to a goal; kind 1 also rises on an arc and shows a second image at
// the start. A sprite can start a chain: each copy starts the next on its frame
// interval + 1, with its colours and scale settings.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kTravellingSpriteSection, 76);

inline constexpr int32_t kTravellingSpriteEffectId = 0x37;
inline constexpr int32_t kTravellingSpriteKinds = 3;

// The instance's one part; the entry writes all of it.
struct Effect37Data : guest::Record<Effect37Data, 124> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);      // 0, 1 or 2
  GUEST_FIELD(int32_t, copies, 0x04);    // further copies still to start
  GUEST_FIELD(int32_t, interval, 0x08);  // frames to the next copy's start, and the table's index
  GUEST_FIELD(float, x, 0x0C);
  GUEST_FIELD(float, y, 0x10);
  GUEST_FIELD(float, z, 0x14);
  GUEST_FIELD(float, start_x, 0x18);
  GUEST_FIELD(float, start_y, 0x1C);
  GUEST_FIELD(float, start_z, 0x20);
  GUEST_FIELD(float, target_x, 0x24);
  GUEST_FIELD(float, target_y, 0x28);
  GUEST_FIELD(float, target_z, 0x2C);
  GUEST_FIELD(float, initial_scale, 0x30);
  GUEST_FIELD(float, goal_scale, 0x34);  // kind 2's
  GUEST_FIELD(float, scale, 0x38);
  GUEST_FIELD(float, rate, 0x3C);     // kind 2's easing
  GUEST_FIELD(int32_t, alpha, 0x40);  // its low byte is drawn
  GUEST_FIELD(int32_t, duration, 0x44);
  GUEST_FIELD(int32_t, frames_left, 0x48);
  GUEST_FIELD(int32_t, elapsed, 0x4C);
  GUEST_FIELD(float, offset_x, 0x50);  // the end point's offset from the target
  GUEST_FIELD(float, offset_y, 0x54);
  GUEST_FIELD(float, offset_z, 0x58);
  GUEST_FIELD(float, strip, 0x5C);          // the frame of the texture strip, with its fraction
  GUEST_FIELD(float, rise, 0x60);           // kind 1's
  GUEST_ARRAY(int32_t, prim_rgb, 0x64, 3);  // low bytes drawn
  GUEST_ARRAY(int32_t, env_rgb, 0x70, 3);
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kTravellingSpriteSection, 0xE006EC00, travelling_sprite_lists, guest::GlobalArray<uint32_t, 3>)  // by kind
GUEST_DATA(kTravellingSpriteSection, 0xE006EC0C, travelling_sprite_setup_lists, guest::GlobalArray<uint32_t, 3>)
GUEST_DATA(kTravellingSpriteSection, 0xE006EC20, travelling_sprite_near_offset,
           guest::Global<double>)  // kind 0's, applied twice
GUEST_DATA(kTravellingSpriteSection, 0xE006EC28, travelling_sprite_far_offset, guest::Global<double>)  // kinds 1 and 2
GUEST_DATA(kTravellingSpriteSection, 0xE006EC30, travelling_sprite_growth,
           guest::Global<double>)  // kind 0's easing to 2.5
GUEST_DATA(kTravellingSpriteSection, 0xE006EC38, travelling_sprite_rise, guest::Global<double>)  // kind 1's step factor
GUEST_DATA(kTravellingSpriteSection, 0xE006EC40, travelling_sprite_arc_scale,
           guest::Global<double>)  // kind 1's goal scale
GUEST_DATA(kTravellingSpriteSection, 0xE006EC48, travelling_sprite_arc_easing,
           guest::Global<double>)  // kind 1's easing

// (kind, start x, y, z, target x, y, z, further copies, interval, duration in frames):
// the instance
EffectObject effect_37_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float target_x, float target_y,
                            float target_z, int32_t copies, int32_t interval, int32_t duration);
void effect_37_init(guest::Rdram rdram, EffectObject effect);
void effect_37_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_37_render(guest::Rdram rdram, EffectObject effect);
void effect_37_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
