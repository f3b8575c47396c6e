#pragma once

// Effect 0x6b, energy in and out: a ring of small sprites round a point, in the plane
// that turns with the camera's heading. Each sprite travels outward from the point or
// inward to it in cycles of 10, 20 or 30 frames, taking a fresh random direction at the
// start of each cycle, its alpha half a sine wave over the cycle. The kind (0 to 12)
// chooses the count, the ring's radius, the sprite, the speed and sense of travel, a slow
// turn of the directions and, for kind 9, the colours. The whole ring fades in over its
// first 16 frames and out over its last 16; a life of 0 or less lasts until the end
// request.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kEnergyInOutSection, 127);

inline constexpr int32_t kEnergyInOutEffectId = 0x6B;
inline constexpr int32_t kEnergyInOutKinds = 13;

// Record 0: the ring's header.
struct EnergyInOutPart : guest::Record<EnergyInOutPart, 72> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(int32_t, life, 0x10);  // frames left; 1000 or more does not count down
  GUEST_FIELD(int32_t, age, 0x14);
  GUEST_ARRAY(int32_t, prim_rgb, 0x18, 3);  // low bytes drawn
  GUEST_FIELD(int32_t, alpha, 0x24);        // the whole ring's, 0 to 255
  GUEST_ARRAY(int32_t, env_rgb, 0x28, 3);   // low bytes drawn
  GUEST_FIELD(float, scale, 0x34);
  GUEST_FIELD(float, radius, 0x38);        // the ring's base radius
  GUEST_FIELD(float, scale_factor, 0x44);  // with the scale
};

// Records 1 to n - 1: the sprites, laid out in the same 72 bytes.
struct EnergyInOutSprite : guest::Record<EnergyInOutSprite, 72> {
  using Record::Record;
  GUEST_FIELD(float, distance, 0x04);  // beyond the base radius
  GUEST_FIELD(int32_t, cycle, 0x10);   // frames: 10, 20 or 30
  GUEST_FIELD(int32_t, frame, 0x14);   // in the cycle; negative while it waits for its first
  GUEST_FIELD(int32_t, alpha, 0x24);   // 0 to 255
  GUEST_FIELD(float, size, 0x34);
  GUEST_FIELD(float, speed, 0x38);      // distance a frame; negative inward
  GUEST_FIELD(float, direction, 0x3C);  // degrees about the view axis
  GUEST_FIELD(float, turn, 0x40);       // degrees a frame
};

// The overlay's read-only data, as its image brings it; the tables by kind.
GUEST_DATA(kEnergyInOutSection, 0xE00D6E40, energy_in_out_sprite_lists, guest::GlobalArray<uint32_t, 13>)
GUEST_DATA(kEnergyInOutSection, 0xE00D6E74, energy_in_out_counts, guest::GlobalArray<uint8_t, 13>)  // parts
GUEST_DATA(kEnergyInOutSection, 0xE00D6E84, energy_in_out_radii, guest::GlobalArray<uint8_t, 13>)
// The speed and size steps the kinds build their sprites from.
GUEST_DATA(kEnergyInOutSection, 0xE00D6EA0, energy_in_out_steps, guest::GlobalArray<double, 3>)   // A, B, C
GUEST_DATA(kEnergyInOutSection, 0xE00D6EF0, energy_in_out_speeds, guest::GlobalArray<double, 4>)  // D, E, F, G

// (kind, x, y, z, scale, life in frames): the instance
EffectObject energy_in_out_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t life);
void energy_in_out_init(guest::Rdram rdram, EffectObject effect);
void energy_in_out_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry energy_in_out_render(guest::Rdram rdram, EffectObject effect);
void energy_in_out_nop(guest::Rdram rdram, EffectObject effect);
void energy_in_out_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
