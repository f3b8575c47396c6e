#pragma once

// Effect 0x52, the energy orb wave: a tinted camera-facing orb at a point in one of
// eleven looks chosen by its type. Some looks pulse their alpha with the age, some grow
// or shrink the orb by a factor every frame, and the last changes its size by a step
// that brings it to a fixed end size when the life runs out. Looks 0 to 5 fade in over
// the first 16 frames, all fade out over the last 16. Types below 3 add two layers that
// turn about the view axis in opposite senses, and are drawn again in the mirror image.
// A life of 0 or less gives 100, which does not count down: the orb then lives until the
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

GUEST_SECTION(kEnergyOrbWaveSection, 103);

inline constexpr int32_t kEnergyOrbWaveEffectId = 0x52;
inline constexpr int32_t kEnergyOrbWaveHeldLife = 100;
inline constexpr int32_t kEnergyOrbWaveLooks = 11;  // 0 to 10; the update takes any other as 10

// The one part; the entry leaves the tint and the size step (but for the last look)
// for the update.
struct EnergyOrbWaveData : guest::Record<EnergyOrbWaveData, 56> {
  using Record::Record;
  GUEST_FIELD(int32_t, type, 0x00);
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(int32_t, life, 0x10);  // frames left; 100 or more does not count down
  GUEST_FIELD(int32_t, age, 0x14);
  GUEST_FIELD(int32_t, unread, 0x18);   // 0, read by nobody
  GUEST_FIELD(int32_t, look, 0x1C);     // 0 to 10, from the type
  GUEST_ARRAY(int32_t, tint, 0x20, 3);  // red, green, blue
  GUEST_FIELD(int32_t, alpha, 0x2C);
  GUEST_FIELD(float, size, 0x30);
  GUEST_FIELD(float, size_step, 0x34);  // a frame, the last look's
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kEnergyOrbWaveSection, 0xE00A4AF0, energy_orb_wave_end_size, guest::Global<double>)  // the last look's
GUEST_DATA(kEnergyOrbWaveSection, 0xE00A4B20, energy_orb_wave_size_factors,
           guest::GlobalArray<double, 4>)  // looks 6 to 9, a frame

// (type, x, y, z, size, life in frames): the instance
EffectObject energy_orb_wave_main(guest::Rdram rdram, int32_t type, float x, float y, float z, float size,
                                  int32_t life);
void energy_orb_wave_init(guest::Rdram rdram, EffectObject effect);
void energy_orb_wave_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry energy_orb_wave_render(guest::Rdram rdram, EffectObject effect);
void energy_orb_wave_nop(guest::Rdram rdram, EffectObject effect);
void energy_orb_wave_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
