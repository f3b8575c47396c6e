#pragma once

// Effect 0x3a, the particle ring: particles round a centre, each starting on a ring of a
// given radius at a random heading and height within a vertical spread, flying outwards
// while its speed eases towards half its start, spinning and sizing through a 20-step
// table; every 20 updates it starts again somewhere else. The particles start one after
// another over the first part of the ring's life. The ring lives for its duration (or,
// with none, until the end request) and fades over its last eight updates; the draw
// repeats the whole ring turned 0, 120 and -120 degrees about the vertical axis.

#include "data/effect_overlays.h"
#include "entities_models/render_queue.h"
#include "game_data/effects.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kParticleRingSection, 79);

inline constexpr int32_t kParticleRingEffectId = 0x3a;
inline constexpr int32_t kParticleRingSteps = 20;  // a particle's cycle, in updates

// One 108-byte part: part 0 the ring's header, parts 1 to n its particles. The colour
// words are drawn by their low bytes.
struct Effect3AData : guest::Record<Effect3AData, 108> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // header: stored, read by nobody
  GUEST_FIELD(float, x, 0x04);       // header: the centre; a particle: its offset from it
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_ARRAY(float, offset, 0x04, 3);           // a particle's x, y, z as one vector
  GUEST_FIELD(float, radius, 0x10);              // header
  GUEST_FIELD(float, spread, 0x14);              // header: the heights' range
  GUEST_ARRAY(float, velocity, 0x18, 3);         // particle
  GUEST_ARRAY(float, target_velocity, 0x24, 3);  // particle: half the start velocity
  GUEST_FIELD(int32_t, timer, 0x30);             // particle: below 0 it waits, else its step
  GUEST_FIELD(float, spin, 0x34);                // particle: degrees
  GUEST_FIELD(int32_t, life, 0x38);              // header: 1000 or more does not count down
  GUEST_FIELD(int32_t, age, 0x3C);               // header
  GUEST_ARRAY(int32_t, env_rgb, 0x40, 3);        // header
  GUEST_FIELD(int32_t, alpha, 0x4C);             // header: the ring's; a particle: its own
  GUEST_ARRAY(int32_t, prim_rgb, 0x50, 3);       // header
  GUEST_FIELD(int32_t, env_alpha, 0x5C);         // header
  GUEST_FIELD(float, scale, 0x60);               // header: the whole ring's; a particle: its size
  GUEST_ARRAY(float, ramp, 0x64, 2);             // particle: drawn at each start, advanced, drawn by nobody
};

// The overlay's data, as its image brings it.
GUEST_DATA(kParticleRingSection, 0xE0074B60, particle_ring_lists,
           guest::GlobalArray<uint32_t, 8>)  // in segment 9, by particle & 7
GUEST_DATA(kParticleRingSection, 0xE0074B80, particle_ring_sizes, guest::GlobalArray<float, 20>)  // halved
GUEST_DATA(kParticleRingSection, 0xE0074BF0, particle_ring_easing, guest::Global<double>)         // of the velocity
GUEST_DATA(kParticleRingSection, 0xE0074BF8, particle_ring_rise,
           guest::Global<double>)  // vertical speed per unit of height
GUEST_DATA(kParticleRingSection, 0xE0074C00, particle_ring_ramp_step, guest::Global<double>)    // of ramp 0
GUEST_DATA(kParticleRingSection, 0xE0074C08, particle_ring_ramp_step_b, guest::Global<double>)  // of ramp 1

// (kind, centre x, y, z, radius, vertical spread, particle count n, duration: 0 or less
// lasts until the end request): the instance
EffectObject effect_3a_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float radius, float spread,
                            int32_t count, int32_t duration);
void effect_3a_init(guest::Rdram rdram, EffectObject effect);
void effect_3a_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_3a_render(guest::Rdram rdram, EffectObject effect);
void effect_3a_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
