#pragma once

// Effect 0x53, the scrolling shape: a shape of the effect's graphics at a point, at a
// fixed scale of 0.96 and not turned to the camera, in black, whose two texture layers
// scroll their 64 by 64 windows in different directions and at different speeds, kept
// in 0 to 128 texels. It fades in over its first 16 frames and out over its last 16, and
// lives until the end request, which leaves it 30 more frames.

#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kScrollingShapeSection, 104);

inline constexpr int32_t kScrollingShapeEffectId = 0x53;
inline constexpr int32_t kScrollingShapeHeldLife = 100;

// The one part. The offsets are in texels, layer 0's s and t, then layer 1's.
struct Effect53Data : guest::Record<Effect53Data, 60> {
  using Record::Record;
  GUEST_FIELD(int32_t, type, 0x00);  // read by nobody
  GUEST_FIELD(int32_t, life, 0x04);  // frames left; 100 or more does not count down
  GUEST_FIELD(int32_t, age, 0x08);
  GUEST_FIELD(float, x, 0x0C);
  GUEST_FIELD(float, y, 0x10);
  GUEST_FIELD(float, z, 0x14);
  GUEST_FIELD(int32_t, alpha, 0x18);
  GUEST_ARRAY(float, offset, 0x1C, 4);
  GUEST_ARRAY(float, offset_step, 0x2C, 4);  // a frame
};

// (type, x, y, z): the instance
EffectObject effect_53_main(guest::Rdram rdram, int32_t type, float x, float y, float z);
void effect_53_init(guest::Rdram rdram, EffectObject effect);
void effect_53_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_53_render(guest::Rdram rdram, EffectObject effect);
void effect_53_nop(guest::Rdram rdram, EffectObject effect);
void effect_53_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
