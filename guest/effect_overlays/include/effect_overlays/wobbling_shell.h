#pragma once

// Effect 0x5a, the wobbling shell: a blue shell of a fixed 40-vertex mesh at a world
// point, its raised vertices wobbling with the game's frame count, with a base list and
// four small particles that rise inside it, drift sideways and start again from below.
// It fades in at its start; kind 0 fades out at its end, while kind 1 bursts into two
// instances of effect 0x5f 24 units above the point when its life runs out.

#include "data/effect_overlays.h"
#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kWobblingShellSection, 111);

inline constexpr int32_t kWobblingShellEffectId = 0x5A;
inline constexpr int32_t kWobblingShellParticles = 4;
inline constexpr int32_t kWobblingShellMeshVertices = 40;
inline constexpr int32_t kWobblingShellBurstEffectId = 0x5F;

// The one part record; particle i's fields are the arrays' element i.
struct Effect5AData : guest::Record<Effect5AData, 0x98> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // 1: bursts at its end; 0: fades out
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(int32_t, life, 0x10);  // 1000 and above: until ended
  GUEST_FIELD(int32_t, age, 0x14);
  GUEST_FIELD(int32_t, red, 0x18);  // low bytes drawn; green pulses every frame
  GUEST_FIELD(int32_t, green, 0x1C);
  GUEST_FIELD(int32_t, blue, 0x20);
  GUEST_FIELD(int32_t, alpha, 0x24);      // the base's, and scaled the mesh's
  GUEST_FIELD(int32_t, env_alpha, 0x28);  // the environment colour's
  GUEST_FIELD(float, scale, 0x2C);        // read by nobody
  GUEST_FIELD(float, pulse, 0x30);        // read by nobody
  GUEST_FIELD(float, phase, 0x34);        // 0 to below 128
  GUEST_ARRAY(float, particle_x, 0x38, kWobblingShellParticles);
  GUEST_ARRAY(float, particle_y, 0x48, kWobblingShellParticles);
  GUEST_ARRAY(float, particle_drift, 0x58, kWobblingShellParticles);  // sideways speed
  GUEST_ARRAY(float, particle_rise, 0x68, kWobblingShellParticles);   // rising speed
  GUEST_ARRAY(float, particle_size, 0x78, kWobblingShellParticles);
  // Negative while the particle waits, 0 on the frame it starts, positive while it rises.
  GUEST_ARRAY(int32_t, particle_counter, 0x88, kWobblingShellParticles);
};

// A vertex of the shell's mesh as the overlay's table holds it.
struct WobblingShellMeshEntry : guest::Record<WobblingShellMeshEntry, 12> {
  using Record::Record;
  GUEST_FIELD(int8_t, x, 0x0);  // tenths of a model unit
  GUEST_FIELD(int8_t, y, 0x1);
  GUEST_FIELD(int8_t, z, 0x2);
  GUEST_FIELD(int16_t, s, 0x4);
  GUEST_FIELD(int16_t, t, 0x6);
  GUEST_ARRAY(uint8_t, rgb, 0x8, 3);
};

// The overlay's read-only data, as its image brings it.
inline constexpr guest::GlobalRecordArray<WobblingShellMeshEntry, kWobblingShellMeshVertices> wobbling_shell_mesh{
    0xE00B4CF0};
GUEST_DATA(kWobblingShellSection, 0xE00B4ED0, wobbling_shell_phase_step,
           guest::Global<double>)  // the pulse's angle per frame
GUEST_DATA(kWobblingShellSection, 0xE00B4ED8, wobbling_shell_phase_rate,
           guest::Global<double>)  // the accumulator's step
GUEST_DATA(kWobblingShellSection, 0xE00B4EE0, wobbling_shell_drift,
           guest::Global<double>)  // a start's sideways speed unit
GUEST_DATA(kWobblingShellSection, 0xE00B4EE8, wobbling_shell_drift_decay, guest::Global<double>)
GUEST_DATA(kWobblingShellSection, 0xE00B4EF0, wobbling_shell_rise_ease, guest::Global<double>)  // toward a rise of 10
GUEST_DATA(kWobblingShellSection, 0xE00B4EF8, wobbling_shell_mesh_alpha,
           guest::Global<double>)  // the mesh's share of the alpha

// (kind, x, y, z, scale, life in frames: 0 or less until ended): the instance
EffectObject effect_5a_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t life);
void effect_5a_init(guest::Rdram rdram, EffectObject effect);
void effect_5a_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_5a_render(guest::Rdram rdram, EffectObject effect);
void effect_5a_empty(guest::Rdram rdram);  // named by no descriptor, called by nobody
void effect_5a_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
