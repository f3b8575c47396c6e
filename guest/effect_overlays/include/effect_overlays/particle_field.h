#pragma once

// Effect 0x45: a field of drifting camera-facing particles round the current camera.
// Each starts at random within 1000 units of the camera's eye and drifts by its own
// velocity; a particle that leaves the box round the camera's look-at point (half-sizes
// from the camera's distance) comes back on the opposite side. The field has no life of
// its own: its frames left stay at 100 until the owner stores a smaller value; from then
// on particles that fall out through the bottom stop and vanish, the field fades over its
// last 10 frames and ends when its frames left fall below 0.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kParticleFieldSection, 90);

inline constexpr int32_t kParticleFieldEffectId = 0x45;
// Frames left at or above this do not count down.
inline constexpr int32_t kParticleFieldUnlimited = 100;
inline constexpr int32_t kParticleFieldKinds = 4;

// 52-byte records: record 0 the field, record i + 1 particle i.
struct Effect45Data : guest::Record<Effect45Data, 52> {
  using Record::Record;
  GUEST_FIELD(int32_t, drawn, 0x00);  // field: 0 draws nothing
  GUEST_FIELD(int32_t, kind, 0x04);   // field: picks the particle's list
  GUEST_FIELD(float, x, 0x08);        // particle: world position
  GUEST_FIELD(float, y, 0x0C);
  GUEST_FIELD(float, z, 0x10);
  GUEST_FIELD(float, velocity_x, 0x14);  // particle: per frame
  GUEST_FIELD(float, velocity_y, 0x18);
  GUEST_FIELD(float, velocity_z, 0x1C);
  GUEST_FIELD(int32_t, frames_left, 0x20);    // field
  GUEST_FIELD(int32_t, frame_counter, 0x24);  // field
  GUEST_FIELD(int32_t, alpha, 0x28);          // field
  GUEST_FIELD(int32_t, shown, 0x28);          // particle: 255, or 0 once it fell out of an ending field
  GUEST_FIELD(int32_t, count, 0x2C);          // field: the number of particles
  GUEST_FIELD(int32_t, start_delay, 0x30);    // particle
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kParticleFieldSection, 0xE008AA50, particle_field_lists, guest::GlobalArray<uint32_t, 4>)
GUEST_DATA(kParticleFieldSection, 0xE008AA60, particle_field_sideways_speed,
           guest::Global<double>)  // x and z velocity per unit
GUEST_DATA(kParticleFieldSection, 0xE008AA68, particle_field_fall_spread,
           guest::Global<double>)  // y velocity per random unit
GUEST_DATA(kParticleFieldSection, 0xE008AA70, particle_field_fall_base,
           guest::Global<double>)  // y velocity before the spread
GUEST_DATA(kParticleFieldSection, 0xE008AA78, particle_field_box_height,
           guest::Global<double>)  // vertical / horizontal half-size

// (kind 0..3, particle count): the new instance.
EffectObject effect_45_main(guest::Rdram rdram, int32_t kind, int32_t count);
// A particle at random round the camera's eye, with a random velocity.
void effect_45_place_particle(guest::Rdram rdram, Effect45Data particle);
void effect_45_init(guest::Rdram rdram, EffectObject effect);
// (particle, horizontal half-size, vertical half-size, the field's frames left): the
// particle brought back into the box round the camera's look-at point.
void effect_45_wrap_particle(guest::Rdram rdram, Effect45Data particle, int32_t half_width, int32_t half_height,
                             int32_t frames_left);
void effect_45_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_45_render(guest::Rdram rdram, EffectObject effect);
void effect_45_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
