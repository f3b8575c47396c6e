#pragma once

// Effect 0x60, the snowman doll: a doll dropped from 200 units above a point. It lands
// with a squash, hops three times in different directions, makes a long fourth hop and
// then stays on the ground. It is squashed and stretched from tables while it lands and
// takes off, turns about the vertical axis while it moves sideways, and every eight
// frames raises a puff (effect 0x6f) near it and a band of sprites (effect 0x72) round
// it. It fades in over its first 16 frames and out over its last 16.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kSnowmanDollSection, 117);

inline constexpr int32_t kSnowmanDollEffectId = 0x60;
inline constexpr int32_t kSnowmanDollHeldLife = 1000;  // at or above it the life does not count down
inline constexpr int32_t kSnowmanPuffEffectId = 0x6f, kSnowmanBandEffectId = 0x72;

// The doll's states.
enum SnowmanDollState : int32_t { kSnowmanLanding = 0, kSnowmanTakeOff = 1, kSnowmanInAir = 2, kSnowmanSpin = 3 };

// The one part. The offset is from the base point; its height Y lands at 0.
struct SnowmanDollPart : guest::Record<SnowmanDollPart, 96> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // read by nobody
  GUEST_FIELD(float, x, 0x04);       // the base point
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(int32_t, life, 0x10);  // frames left
  GUEST_FIELD(int32_t, age, 0x14);
  GUEST_ARRAY(int32_t, rgb, 0x18, 3);  // the primitive colour's; their low bytes are drawn
  GUEST_FIELD(int32_t, alpha, 0x24);
  GUEST_FIELD(float, scale, 0x28);
  GUEST_FIELD(float, angle, 0x2C);  // degrees about the vertical axis
  GUEST_FIELD(float, offset_x, 0x30);
  GUEST_FIELD(float, offset_y, 0x34);
  GUEST_FIELD(float, offset_z, 0x38);
  GUEST_FIELD(float, vx, 0x3C);  // a frame
  GUEST_FIELD(float, vy, 0x40);
  GUEST_FIELD(float, vz, 0x44);
  GUEST_FIELD(float, squash, 0x48);     // of x and z; first written by the update
  GUEST_FIELD(float, stretch, 0x4C);    // of y; first written by the update
  GUEST_FIELD(float, gravity, 0x50);    // added to vy in the air
  GUEST_FIELD(int32_t, counter, 0x54);  // frames of the current state
  GUEST_FIELD(int32_t, state, 0x58);    // SnowmanDollState
  GUEST_FIELD(int32_t, landings, 0x5C);
};

// The overlay's read-only data, as its image brings it: the stretch tables of the states,
// one byte a frame (the spin's every other byte), and their factors.
GUEST_DATA(kSnowmanDollSection, 0xE00C0A10, snowman_take_off_stretch, guest::GlobalArray<int8_t, 18>)
GUEST_DATA(kSnowmanDollSection, 0xE00C0A21, snowman_air_stretch, guest::Global<int8_t>)
GUEST_DATA(kSnowmanDollSection, 0xE00C0A24, snowman_landing_stretch, guest::GlobalArray<uint8_t, 27>)
GUEST_DATA(kSnowmanDollSection, 0xE00C0A40, snowman_spin_stretch, guest::GlobalArray<uint8_t, 73>)
GUEST_DATA(kSnowmanDollSection, 0xE00C0A8C, snowman_spin_turn, guest::GlobalArray<int8_t, 74>)  // whole degrees
GUEST_DATA(kSnowmanDollSection, 0xE00C0C00, snowman_landing_factor, guest::Global<double>)
GUEST_DATA(kSnowmanDollSection, 0xE00C0C08, snowman_take_off_factor, guest::Global<double>)
GUEST_DATA(kSnowmanDollSection, 0xE00C0C10, snowman_spin_factor, guest::Global<double>)
GUEST_DATA(kSnowmanDollSection, 0xE00C0C18, snowman_air_factor, guest::Global<double>)

// (kind, x, y, z, scale, duration: 0 or less lasts until the end request): the instance
EffectObject snowman_doll_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale,
                               int32_t duration);
void snowman_doll_init(guest::Rdram rdram, EffectObject effect);
void snowman_doll_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry snowman_doll_render(guest::Rdram rdram, EffectObject effect);
void snowman_doll_empty(guest::Rdram rdram, EffectObject effect);
void snowman_doll_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
