#pragma once

// Effect 0x06, landing dust: a small cloud of puffs at a point where a character lands,
// steps or hits the ground, in the plane turned with the camera. Its type gives the
// shape (two puffs spreading sideways, one puff, three rising puffs or a ring of eight)
// and the sequence of texture frames the whole cloud plays; it ends with the sequence.

#include "data/effect_overlays.h"
#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kLandingDustSection, 28);

inline constexpr int32_t kLandingDustEffectId = 0x06;
inline constexpr int32_t kLandingDustTypes = 5;  // 0 and 1 spread, 2 one puff, 3 rise, 4 ring

// Record 0 is the cloud; records 1 and up its puffs, at offsets in the cloud's plane.
struct LandingDustData : guest::Record<LandingDustData, 68> {
  using Record::Record;
  GUEST_FIELD(int16_t, type, 0x00);  // the cloud
  GUEST_FIELD(float, x, 0x04);       // the cloud: its world point; a puff: its offset
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, speed, 0x10);          // horizontal
  GUEST_FIELD(float, speed_change, 0x14);   // spread: added to the speed; ring: its factor
  GUEST_FIELD(float, speed_change2, 0x18);  // spread: added to speed_change
  GUEST_FIELD(float, speed_change3, 0x1C);  // spread: added to speed_change2
  GUEST_FIELD(float, vertical_speed, 0x20);
  GUEST_FIELD(float, vertical_acceleration, 0x24);
  GUEST_FIELD(float, rise_change, 0x28);   // spread: added to the acceleration; rise, ring: its factor
  GUEST_FIELD(float, rise_change2, 0x2C);  // spread: added to rise_change; ring: the vertical speed's factor
  GUEST_FIELD(float, direction_x, 0x30);   // the sine of the puff's angle
  GUEST_FIELD(float, direction_z, 0x34);   // its cosine
  GUEST_FIELD(int32_t, sequence, 0x38);    // the cloud
  GUEST_FIELD(int32_t, frame_counter, 0x3C);
  GUEST_FIELD(int32_t, frame, 0x40);  // the sequence's byte: column & 7, alpha & 0x38, second row & 0x40
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kLandingDustSection, 0xE000CC10, landing_dust_opening_lists, guest::GlobalArray<uint32_t, 5>)
GUEST_DATA(kLandingDustSection, 0xE000CC24, landing_dust_puff_lists, guest::GlobalArray<uint32_t, 5>)
GUEST_DATA(kLandingDustSection, 0xE000CD24, landing_dust_sequences,
           guest::GlobalArray<uint32_t, 4>)  // signed bytes, a negative last

// (type, x, y, z, the ring's start angle in degrees)
void landing_dust_main(guest::Rdram rdram, int32_t type, float x, float y, float z, float angle);
void landing_dust_init(guest::Rdram rdram, EffectObject effect);
void landing_dust_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry landing_dust_render(guest::Rdram rdram, EffectObject effect);
void landing_dust_appendGfx(guest::Rdram rdram, EffectObject effect);
// One frame of a puff's motion, by the cloud's type.
void landing_dust_move_spread(guest::Rdram rdram, LandingDustData puff);
void landing_dust_move_rise(guest::Rdram rdram, LandingDustData puff);
void landing_dust_move_ring(guest::Rdram rdram, LandingDustData puff);

}  // namespace game
