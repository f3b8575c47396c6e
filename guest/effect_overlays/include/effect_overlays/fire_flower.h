#pragma once

// The fire flower (effect 0x3f): a textured flower at a point, facing the camera, that
// runs a fixed sequence of states. Its first update starts the spinning sprite burst
// (effect 0x2d) beside it; it then grows in, steps through its texture frames, pulses
// while thirty particles stream out of it along x, shifts sideways, and turns twice
// round while it fades, and ends.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kFireFlowerSection, 84);

inline constexpr int32_t kFireFlowerEffectId = 0x3f;
inline constexpr int32_t kFireFlowerParts = 31;  // the flower and 30 particles
// The state whose update ends the instance.
inline constexpr int32_t kFireFlowerEndState = 7;

// One 76-byte record: part 0 the flower, parts 1 to 30 its particles.
struct FireFlowerData : guest::Record<FireFlowerData, 76> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);   // flower: stored, read by nothing
  GUEST_FIELD(int32_t, shape, 0x00);  // particle: which of the two particle lists
  GUEST_FIELD(int32_t, state, 0x04);  // flower
  GUEST_FIELD(float, x, 0x08);        // flower: the point; particle: its offset from it
  GUEST_FIELD(float, y, 0x0C);
  GUEST_FIELD(float, z, 0x10);
  GUEST_FIELD(float, velocity_x, 0x14);  // particle
  GUEST_FIELD(float, velocity_y, 0x18);
  GUEST_FIELD(float, velocity_z, 0x1C);
  GUEST_FIELD(float, acceleration_y, 0x20);
  GUEST_FIELD(float, roll, 0x24);           // particle: degrees about z
  GUEST_FIELD(float, yaw, 0x28);            // flower: degrees about y of its facing frame
  GUEST_FIELD(float, side_offset, 0x2C);    // flower: along x of its facing frame
  GUEST_FIELD(float, scale, 0x30);          // flower
  GUEST_FIELD(int32_t, frame, 0x34);        // flower: texture frame 0 to 3
  GUEST_FIELD(int32_t, env_alpha, 0x38);    // flower
  GUEST_FIELD(int32_t, prim_alpha, 0x3C);   // flower; particle: 255, read by nothing
  GUEST_FIELD(int32_t, state_time, 0x40);   // flower: updates in the current state; particle: 10, read by nothing
  GUEST_FIELD(int32_t, age, 0x44);          // flower, read by nothing
  GUEST_FIELD(int32_t, start_delay, 0x48);  // particle
};

// The overlay's data, as its image brings it: the grow-in scale bytes (read at
// 0xE007EC2F + t for t = 1 to 7), the particles' rise factor, the grow-in factor and
// the fade.
GUEST_DATA(kFireFlowerSection, 0xE007EC2F, fire_flower_grow_scales, guest::GlobalArray<int8_t, 8>)
GUEST_DATA(kFireFlowerSection, 0xE007EC40, fire_flower_rise_factor, guest::Global<double>)
GUEST_DATA(kFireFlowerSection, 0xE007EC68, fire_flower_grow_factor, guest::Global<double>)
GUEST_DATA(kFireFlowerSection, 0xE007EC70, fire_flower_fade, guest::Global<double>)

// (kind, x, y, z, a starting state time the first update replaces): the instance
EffectObject fire_flower_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, int32_t state_time);
void fire_flower_init(guest::Rdram rdram, EffectObject effect);
void fire_flower_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry fire_flower_render(guest::Rdram rdram, EffectObject effect);
void fire_flower_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
