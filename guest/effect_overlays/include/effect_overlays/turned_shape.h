#pragma once

// Effect 0x0c: one shape of its graphics standing still 5 units from a point, in a
// direction and turned by a yaw that an angle and a parameter give, in the fragments'
// brown; it fades from 200 by 2 a frame over its 100-frame life. Its part keeps its
// fixed-point matrix, rebuilt every update and copied by the draw.

#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kTurnedShapeSection, 34);

inline constexpr int32_t kTurnedShapeEffectId = 0x0C;

struct Effect0CData : guest::Record<Effect0CData, 152> {
  using Record::Record;
  GUEST_FIELD(int32_t, live, 0x00);
  GUEST_FIELD(int16_t, frames_left, 0x06);
  GUEST_FIELD(uint8_t, alpha, 0x08);
  GUEST_FIELD(float, x, 0x0C);
  GUEST_FIELD(float, y, 0x10);
  GUEST_FIELD(float, z, 0x14);
  GUEST_ARRAY(float, unit, 0x18, 3);  // 1.0, not read
  GUEST_FIELD(float, unused_a, 0x24);
  GUEST_FIELD(float, yaw, 0x28);  // degrees
  GUEST_FIELD(float, unused_b, 0x2C);
  static constexpr uint32_t kMatrix = 0x30;  // 64 bytes, fixed point
  GUEST_FIELD(int32_t, unused_c, 0x70);
  GUEST_ARRAY(int32_t, unused_d, 0x7C, 3);
  GUEST_FIELD(float, angle_sine, 0x90);  // of the wrapped angle, not read
  GUEST_FIELD(float, angle_cosine, 0x94);
  guest::addr_t matrix() const { return address() + kMatrix; }
};

// (centre x, y, z, angle in degrees, parameter t)
void effect_0c_main(guest::Rdram rdram, float x, float y, float z, float angle, float t);
void effect_0c_init(guest::Rdram rdram, EffectObject effect);
void effect_0c_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_0c_render(guest::Rdram rdram, EffectObject effect);
// Ends the instance at once, whatever its state.
void effect_0c_remove(guest::Rdram rdram, EffectObject effect);
void effect_0c_appendGfx(guest::Rdram rdram, EffectObject effect);
void effect_0c_build_matrix(guest::Rdram rdram, Effect0CData part);

}  // namespace game
