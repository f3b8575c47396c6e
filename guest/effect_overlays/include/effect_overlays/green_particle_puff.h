#pragma once

// Effect 0x30: a puff of eight green particles round a point that rise and fall under a
// constant pull, sway sideways, roll and turn, in a frame that faces the camera; the puff
// fades in over its first frames and out over its last, and ends after 31 updates. The
// even particles are turned by their roll and yaw, the odd ones drawn upright, each kind
// with its own list.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kGreenParticlePuffSection, 69);

inline constexpr int32_t kGreenParticlePuffEffectId = 0x30;
inline constexpr int32_t kGreenParticlePuffParts = 9;

// One 48-byte part: part 0 the puff, parts 1 to 8 its particles.
struct Effect30Data : guest::Record<Effect30Data, 48> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // puff: stored, read by nobody
  GUEST_FIELD(float, x, 0x04);       // puff: its point; a particle: its offset in the facing frame
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, x_speed, 0x10);  // a particle, from here to the yaw
  GUEST_FIELD(float, y_speed, 0x14);
  GUEST_FIELD(float, roll, 0x18);     // degrees about the frame's z axis
  GUEST_FIELD(float, wobble, 0x1C);   // the sway's phase, degrees
  GUEST_FIELD(float, yaw, 0x20);      // degrees about the frame's y axis
  GUEST_FIELD(int32_t, alpha, 0x24);  // puff, from here on: 0 to 255, its low byte drawn
  GUEST_FIELD(int32_t, life, 0x28);
  GUEST_FIELD(int32_t, age, 0x2C);
};

// The overlay's data, as its image brings it: the even and the odd particles' lists, the
// set-up list; the factors of the fade-in and the fade-out, the sway's amplitude and the
// sideways speed's damping.
GUEST_DATA(kGreenParticlePuffSection, 0xE0060730, green_particle_puff_lists, guest::GlobalArray<uint32_t, 2>)
GUEST_DATA(kGreenParticlePuffSection, 0xE0060738, green_particle_puff_setup_list, guest::Global<uint32_t>)
GUEST_DATA(kGreenParticlePuffSection, 0xE0060740, green_particle_puff_fade_in, guest::Global<double>)
GUEST_DATA(kGreenParticlePuffSection, 0xE0060748, green_particle_puff_fade_out, guest::Global<double>)
GUEST_DATA(kGreenParticlePuffSection, 0xE0060750, green_particle_puff_sway, guest::Global<double>)
GUEST_DATA(kGreenParticlePuffSection, 0xE0060758, green_particle_puff_damping, guest::Global<double>)

// (kind, x, y, z)
void effect_30_main(guest::Rdram rdram, int32_t kind, float x, float y, float z);
void effect_30_init(guest::Rdram rdram, EffectObject effect);
void effect_30_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_30_render(guest::Rdram rdram, EffectObject effect);
void effect_30_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
