#pragma once

// Effect 0x32, the turning shapes: textured shapes at one point, started one after
// another (kind 0 four, on the 1st, 5th, 9th and 13th frame, turned about the vertical
// axis by 30, 60, 90 and 120 degrees; any other kind the first alone), each rolled by the
// spawn's angle. A shape grows (x and z steadily, y easing from 10 towards a target)
// while two texture tiles scroll through it. The group faces the camera, green over a
// near-white environment, fading from the 8th frame; it is drawn twice, back faces
// first, and ends after 60 frames.

#include "data/effect_overlays.h"
#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kTurningShapesSection, 71);

inline constexpr int32_t kTurningShapesEffectId = 0x32;

// Part 0 is the group's header, parts 1 on its shapes.
struct Effect32Data : guest::Record<Effect32Data, 88> {
  using Record::Record;
  GUEST_FIELD(uint16_t, kind, 0x00);  // header: picks the set-up list
  GUEST_FIELD(float, x, 0x04);        // header: the point; shape: its translation
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, scale_x, 0x1C);  // shape
  GUEST_FIELD(float, scale_y, 0x20);
  GUEST_FIELD(float, scale_z, 0x24);
  GUEST_FIELD(int32_t, life, 0x28);           // header: frames left
  GUEST_FIELD(int32_t, age, 0x2C);            // header
  GUEST_FIELD(float, yaw, 0x30);              // shape: degrees about the vertical axis
  GUEST_FIELD(float, roll, 0x34);             // shape: degrees about its z axis
  GUEST_FIELD(int32_t, alpha, 0x38);          // header: its low byte is drawn
  GUEST_FIELD(float, tile0_t, 0x3C);          // shape: at most 128
  GUEST_FIELD(float, tile0_speed, 0x40);      // shape: slows each frame
  GUEST_FIELD(float, tile1_t, 0x44);          // shape
  GUEST_FIELD(float, tile1_speed, 0x48);      // shape
  GUEST_FIELD(int32_t, start_counter, 0x4C);  // shape: started at 0, not drawn while negative
  GUEST_ARRAY(uint8_t, prim_rgb, 0x50, 3);    // header
  GUEST_ARRAY(uint8_t, env_rgb, 0x53, 3);     // header
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kTurningShapesSection, 0xE0064A60, turning_shapes_setup_lists,
           guest::GlobalArray<uint32_t, 4>)  // by kind, in segment 9
GUEST_DATA(kTurningShapesSection, 0xE0064A70, turning_shapes_fade,
           guest::Global<double>)  // the alpha's factor from age 8
GUEST_DATA(kTurningShapesSection, 0xE0064A78, turning_shapes_growth,
           guest::Global<double>)  // the scales' step and y's easing
GUEST_DATA(kTurningShapesSection, 0xE0064A80, turning_shapes_tile_slowing,
           guest::Global<double>)  // tile 0's speed factor
GUEST_DATA(kTurningShapesSection, 0xE0064A88, turning_shapes_height,
           guest::Global<double>)  // where the y scale eases to
GUEST_DATA(kTurningShapesSection, 0xE0064A90, turning_shapes_draw_scale,
           guest::Global<double>)  // the scales' factor in the draw

// (kind, x, y, z, roll in degrees): the instance
EffectObject effect_32_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float roll);
void effect_32_init(guest::Rdram rdram, EffectObject effect);
void effect_32_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_32_render(guest::Rdram rdram, EffectObject effect);
void effect_32_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
