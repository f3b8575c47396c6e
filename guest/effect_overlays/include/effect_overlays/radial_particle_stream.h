#pragma once

// Effect 0x4f, the radial particle stream: in the plane facing the camera at a point, a
// spinning centre piece and five particles that each run outward along a direction of
// their own from radius 60 to 80, brightest half-way, drawn as four shapes in two
// colours; past 80 a particle starts again at 60 with a new direction, size and speed.
// The whole effect fades in over its first 20 frames and out over its last 20. A life
// of 0 or less gives 100, which does not count down: the instance then lives until the
// end request, which leaves it 30 more frames.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kRadialParticleStreamSection, 100);

inline constexpr int32_t kRadialParticleStreamEffectId = 0x4f;
inline constexpr int32_t kRadialParticleStreamParts = 6;  // the header and five particles
inline constexpr int32_t kRadialParticleStreamHeldLife = 100;

// Part 0, the header; the entry leaves its first word and the particle fields unset.
struct Effect4FHeader : guest::Record<Effect4FHeader, 52> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x04);  // the entry's first argument, read by nobody
  GUEST_FIELD(float, x, 0x08);
  GUEST_FIELD(float, y, 0x0C);
  GUEST_FIELD(float, z, 0x10);
  GUEST_FIELD(int32_t, alpha, 0x14);  // of the whole effect
  GUEST_FIELD(int32_t, life, 0x18);   // frames left; 100 or more does not count down
  GUEST_FIELD(int32_t, age, 0x1C);
};

// Parts 1 to 5, the particles.
struct Effect4FParticle : guest::Record<Effect4FParticle, 52> {
  using Record::Record;
  GUEST_FIELD(int32_t, alpha, 0x14);      // from the radius, by the update
  GUEST_FIELD(float, direction, 0x20);    // degrees about the view axis
  GUEST_FIELD(float, size, 0x28);         // exactly 0 hides the particle
  GUEST_FIELD(float, radius, 0x2C);       // 60 to 80
  GUEST_FIELD(float, radius_step, 0x30);  // a frame
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kRadialParticleStreamSection, 0xE009EE00, effect_4f_first_speed_unit,
           guest::Global<double>)  // the entry's size and speed unit
GUEST_DATA(kRadialParticleStreamSection, 0xE009EE08, effect_4f_first_size_base, guest::Global<double>)
GUEST_DATA(kRadialParticleStreamSection, 0xE009EDF0, effect_4f_shape_lists,
           guest::GlobalArray<uint32_t, 4>)  // the particle's four shapes
GUEST_DATA(kRadialParticleStreamSection, 0xE009EE10, effect_4f_speed_unit,
           guest::Global<double>)  // a restarted particle's
GUEST_DATA(kRadialParticleStreamSection, 0xE009EE18, effect_4f_size_base, guest::Global<double>)
GUEST_DATA(kRadialParticleStreamSection, 0xE009EE20, effect_4f_odd_frame_alpha,
           guest::Global<double>)  // the header alpha's factor on odd ages
GUEST_DATA(kRadialParticleStreamSection, 0xE009EE28, effect_4f_mirror_shrink,
           guest::Global<double>)  // the second shape's size less the first's
GUEST_DATA(kRadialParticleStreamSection, 0xE009EE30, effect_4f_third_stretch, guest::Global<double>)
GUEST_DATA(kRadialParticleStreamSection, 0xE009EE38, effect_4f_fourth_stretch, guest::Global<double>)

// (kind, x, y, z, a word it does not read, life in frames): the instance
EffectObject effect_4f_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, int32_t unread, int32_t life);
void effect_4f_init(guest::Rdram rdram, EffectObject effect);
void effect_4f_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_4f_render(guest::Rdram rdram, EffectObject effect);
void effect_4f_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
