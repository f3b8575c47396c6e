#pragma once

// Effect 0x74, the gliding sprite: one camera-facing sprite that travels in a straight
// line from a start point to an end point at a given speed and ends when it arrives,
// fading in at the start and out at the end. Kinds 0 and 2 are warm and fade over 16
// frames; every other kind is white with a pale blue and fades over 4. A travel of 1000
// frames or more does not count down: the sprite then glides on until the end request,
// which leaves it 16 more frames.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kGlidingSpriteSection, 136);

inline constexpr int32_t kGlidingSpriteEffectId = 0x74;
inline constexpr int32_t kGlidingSpriteHeldLife = 1000;  // frames left from this on do not count down

struct Effect74Part : guest::Record<Effect74Part, 72> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, speed_x, 0x10);  // a frame
  GUEST_FIELD(float, speed_y, 0x14);
  GUEST_FIELD(float, speed_z, 0x18);
  GUEST_FIELD(int32_t, life, 0x1C);  // frames of travel left
  GUEST_FIELD(int32_t, age, 0x20);
  GUEST_ARRAY(int32_t, prim, 0x24, 3);  // red, green, blue; their low bytes are drawn
  GUEST_FIELD(int32_t, alpha, 0x30);
  GUEST_ARRAY(int32_t, env, 0x34, 4);  // red, green, blue, alpha
  GUEST_FIELD(float, scale, 0x44);
};

// The overlay's read-only data, as its image brings it: the sprite's two lists in segment
// 9, the second drawn first.
GUEST_DATA(kGlidingSpriteSection, 0xE00E8630, gliding_sprite_shape_list, guest::Global<uint32_t>)
GUEST_DATA(kGlidingSpriteSection, 0xE00E8634, gliding_sprite_setup_list, guest::Global<uint32_t>)

// (kind, start x, y, z, end x, y, z, speed in units a frame, scale): the instance
EffectObject effect_74_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float end_x, float end_y,
                            float end_z, float speed, float scale);
void effect_74_init(guest::Rdram rdram, EffectObject effect);
void effect_74_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_74_render(guest::Rdram rdram, EffectObject effect);
void effect_74_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
