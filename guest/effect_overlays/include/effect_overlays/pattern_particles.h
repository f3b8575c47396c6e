#pragma once

// Effect 0x84, the pattern particles: up to 100 particles laid out from a 16 by 16
// character pattern of the overlay (one per kind; "." is empty) on a 32 by 30 unit grid
// with a little jitter, turned about the vertical axis by the angle given. They appear
// after random delays, fly out from the pattern's origin while their vertical speed
// changes, grow along a size curve, step through eight pictures and take the colour
// table's entries in turn, facing the camera. The instance ends once every particle has
// ended; the end request is not read.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kPatternParticlesSection, 151);

inline constexpr int32_t kPatternParticlesEffectId = 0x84;
inline constexpr int32_t kPatternParticles = 100;  // records 1 to 100; record 0 is the header
inline constexpr int32_t kPatternSide = 16;        // characters of a pattern's row and column
inline constexpr int32_t kPatternColours = 12;
inline constexpr int32_t kPatternSizeKeys = 25;
inline constexpr int32_t kPatternPictures = 8;
// The list drawn before the particles, in the graphics.
inline constexpr uint32_t kPatternParticlesSetupList = 0x09000F20;

struct Effect84Part : guest::Record<Effect84Part, 44> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // header: picks the pattern
  GUEST_FIELD(float, x, 0x04);       // header: the origin; particle: relative to it
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, vx, 0x10);  // particle, also moves z
  GUEST_FIELD(float, vy, 0x14);
  GUEST_FIELD(float, vy_change, 0x18);  // particle: added to vy every frame
  GUEST_FIELD(int32_t, life, 0x1C);     // header: a frame counter; particle: shown from 30 down to 0
  GUEST_FIELD(int32_t, age, 0x20);      // particle: its shown frames
  GUEST_FIELD(float, size, 0x24);
  GUEST_FIELD(int32_t, picture, 0x28);  // 0 to 7, -1 while hidden
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kPatternParticlesSection, 0xE01248A0, pattern_particles_picture_lists, guest::GlobalArray<uint32_t, 8>)
// The patterns, 256 bytes a kind, row 0 at the top.
GUEST_DATA(kPatternParticlesSection, 0xE01248C0, pattern_particles_patterns, guest::GlobalArray<int8_t, 768>)
inline constexpr int32_t kPatternKinds =
    static_cast<int32_t>(decltype(data::pattern_particles_patterns)::kCount) / (kPatternSide * kPatternSide);
GUEST_DATA(kPatternParticlesSection, 0xE0124BC0, pattern_particles_colours, guest::GlobalArray<uint8_t, 36>)
GUEST_DATA(kPatternParticlesSection, 0xE0124BE4, pattern_particles_size_curve, guest::GlobalArray<uint8_t, 25>)
GUEST_DATA(kPatternParticlesSection, 0xE0124C00, pattern_particles_jitter, guest::Global<double>)
GUEST_DATA(kPatternParticlesSection, 0xE0124C08, pattern_particles_spread, guest::Global<double>)  // speed a unit out
GUEST_DATA(kPatternParticlesSection, 0xE0124C10, pattern_particles_lift, guest::Global<double>)
GUEST_DATA(kPatternParticlesSection, 0xE0124C18, pattern_particles_size_factor, guest::Global<double>)
GUEST_DATA(kPatternParticlesSection, 0xE0124C20, pattern_particles_size_scale, guest::Global<double>)
// The size after the curve, and the rate of the approach to it.
GUEST_DATA(kPatternParticlesSection, 0xE0124C28, pattern_particles_final_size, guest::Global<double>)

// (kind, x, y, z, a word it does not read, angle in degrees): the instance
EffectObject effect_84_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float unused, float angle);
void effect_84_init(guest::Rdram rdram, EffectObject effect);
void effect_84_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_84_render(guest::Rdram rdram, EffectObject effect);
void effect_84_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
