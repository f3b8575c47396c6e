#pragma once

// Effect 0x17: a ring of 6, 8 or 10 camera-facing sprites round a point, by kind, that
// bursts outwards for about fifteen frames and then falls back in past its start. A byte
// sequence of the overlay's data drives it, a byte a frame: the sprites' texture cells and
// the environment alpha; a negative byte ends it.

#include "data/effect_overlays.h"
#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kBurstRingSection, 45);

inline constexpr int32_t kBurstRingEffectId = 0x17;

// One 68-byte part. Part 0 is the centre and the sequence's state; the others are the
// ring's sprites.
struct Effect17Data : guest::Record<Effect17Data, 68> {
  using Record::Record;
  GUEST_FIELD(uint16_t, kind, 0x00);  // centre only
  GUEST_FIELD(float, x, 0x04);        // centre: the point; a sprite: its offset, in the facing plane
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, speed, 0x10);  // sprites only, from here to the direction: radial
  GUEST_FIELD(float, acceleration, 0x14);
  GUEST_FIELD(float, jerk, 0x18);       // the change of the acceleration a frame
  GUEST_FIELD(float, jerk_step, 0x1C);  // the change of that a frame
  GUEST_FIELD(float, direction_x, 0x30);
  GUEST_FIELD(float, direction_y, 0x34);
  GUEST_FIELD(int32_t, sequence, 0x38);  // centre only, from here on
  GUEST_FIELD(int32_t, position, 0x3C);  // the bytes read so far
  GUEST_FIELD(int32_t, current, 0x40);   // the last byte read, sign-extended
};

// The overlay's byte sequences, each ended by a negative byte; the entry takes the first.
GUEST_DATA(kBurstRingSection, 0xE002E754, effect_17_sequences, guest::GlobalArray<uint32_t, 1>)

// (kind, centre x, y, z)
void effect_17_main(guest::Rdram rdram, int32_t kind, float x, float y, float z);
void effect_17_init(guest::Rdram rdram, EffectObject effect);
void effect_17_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_17_render(guest::Rdram rdram, EffectObject effect);
void effect_17_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
