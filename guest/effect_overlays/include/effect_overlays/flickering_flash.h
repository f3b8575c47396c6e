#pragma once

// Effect 0x4a, the flickering flash: at a point, facing the camera, a rectangle of a
// given size whose texture window slides diagonally, drawn on odd frames only (types 0
// and 1), and a second shape half the height above the point whose size eases toward
// 8 (types 1 and 3) or shrinks from 1 (type 2). Its alphas fade; it lasts 30 frames and
// does not take the end request.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kFlickeringFlashSection, 95);

inline constexpr int32_t kFlickeringFlashEffectId = 0x4a;

// The one 72-byte part. Colours and alphas are words drawn from their low byte.
struct Effect4AData : guest::Record<Effect4AData, 72> {
  using Record::Record;
  GUEST_FIELD(int32_t, type, 0x00);
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(int32_t, reserved, 0x10);     // 255, read by nobody
  GUEST_FIELD(int32_t, shape_alpha, 0x14);  // the second shape's in type 1
  GUEST_FIELD(int32_t, primitive_alpha, 0x18);
  GUEST_FIELD(int32_t, frames_left, 0x1C);  // counts down only below 100
  GUEST_FIELD(int32_t, age, 0x20);
  GUEST_FIELD(float, scale, 0x24);  // the second shape's size factor
  GUEST_FIELD(float, half_width, 0x28);
  GUEST_FIELD(float, half_height, 0x2C);
  GUEST_ARRAY(int32_t, primitive, 0x30, 3);  // red, green, blue
  GUEST_ARRAY(int32_t, environment, 0x3C, 3);
};

// The overlay's read-only rates, as its image brings them.
GUEST_DATA(kFlickeringFlashSection, 0xE00947B0, effect_4a_shrink,
           guest::Global<double>)  // type 2's scale, for 20 frames
GUEST_DATA(kFlickeringFlashSection, 0xE00947B8, effect_4a_growth, guest::Global<double>)  // the share of the way to 8
GUEST_DATA(kFlickeringFlashSection, 0xE00947C0, effect_4a_shape_fade,
           guest::Global<double>)  // the second shape's alpha, every frame
GUEST_DATA(kFlickeringFlashSection, 0xE00947C8, effect_4a_final_fade,
           guest::Global<double>)  // the primitive alpha, last 5 frames

// (type, x, y, z, width, height): the instance
EffectObject effect_4a_main(guest::Rdram rdram, int32_t type, float x, float y, float z, float width, float height);
void effect_4a_init(guest::Rdram rdram, EffectObject effect);
void effect_4a_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_4a_render(guest::Rdram rdram, EffectObject effect);
void effect_4a_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
