#pragma once

// Effect 0x57, the electric crackle: seven bolts of three short textured strokes round a
// point, turned to the camera. On about half of the frames a bolt's head jumps by a random
// step of up to 8 units in the camera's plane, the two strokes behind it keeping its two
// previous states as a zigzag trail; every 20 to 70 frames the bolt starts again from the
// centre in a new direction. Each bolt fades in and out along a half sine over its cycle,
// every stroke shows a random cell of a 16-cell strip each frame, and a second texture
// scrolls along the strokes. The whole crackle fades in over 16 frames and out over its
// last 16; with no life given it lasts until its end request. Its owner may recolour it.

#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kElectricCrackleSection, 108);

inline constexpr int32_t kElectricCrackleEffectId = 0x57;
// The header and 21 strokes: parts 1, 4 ... 19 head the bolts, the two after a head trail it.
inline constexpr int32_t kElectricCrackleParts = 22, kElectricCrackleBoltParts = 3;
// A life at or above this does not count down.
inline constexpr int32_t kElectricCrackleUnlimited = 1000;

// Part 0: the crackle as a whole.
struct Effect57Header : guest::Record<Effect57Header, 68> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // read by none of the callbacks
  GUEST_FIELD(float, x, 0x04);       // the centre
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(int32_t, life, 0x10);  // frames left
  GUEST_FIELD(int32_t, age, 0x14);   // also scrolls the second texture
  GUEST_ARRAY(int32_t, prim_rgb, 0x18, 3);  // low bytes drawn
  GUEST_FIELD(int32_t, alpha, 0x24);        // the fades
  GUEST_ARRAY(int32_t, env_rgb, 0x28, 3);
  GUEST_FIELD(float, scale, 0x38);
};

// Parts 1 to 21: one stroke; a trail stroke takes whole copies of the one before it.
struct Effect57Stroke : guest::Record<Effect57Stroke, 68> {
  using Record::Record;
  GUEST_FIELD(float, offset_x, 0x04);  // in the camera's plane
  GUEST_FIELD(float, offset_y, 0x08);
  GUEST_FIELD(int32_t, cycle_length, 0x10);  // heads: frames
  GUEST_FIELD(int32_t, cycle_frame, 0x14);   // heads
  GUEST_FIELD(int32_t, alpha, 0x24);
  GUEST_FIELD(float, length, 0x34);
  GUEST_FIELD(float, direction, 0x3C);  // degrees about the view axis
  GUEST_FIELD(int32_t, cell, 0x40);     // of the 16-cell strip
};

// (kind, x, y, z, scale, life in frames: 0 or less lasts until ended): the instance
EffectObject effect_57_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t life);
void effect_57_init(guest::Rdram rdram, EffectObject effect);
void effect_57_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_57_render(guest::Rdram rdram, EffectObject effect);
void effect_57_empty(guest::Rdram rdram);
void effect_57_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
