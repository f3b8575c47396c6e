#pragma once

// Effect 0x73, the bursting ring: sprites round a point in a plane facing the camera.
// Each starts on a circle of radius 16 at its own angle, moves outwards with a speed that
// loses a fifth a frame, plays a cycle of scale and alpha frames from the overlay's
// tables and starts again on the circle when the cycle ends; odd and even sprites are
// half a cycle apart and take the full step on alternate frames. Kinds 0 and 1 choose
// the cycle, the tables, the outward speed and the lists. The ring fades over its last 16
// frames; a duration of 0 or less gives 1000, which does not count down, and the end
// request then leaves it 16 more frames.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kBurstingRingSection, 135);

inline constexpr int32_t kBurstingRingEffectId = 0x73;
inline constexpr int32_t kBurstingRingHeldLife = 1000;  // frames left from this on do not count down
inline constexpr int32_t kBurstingRingKinds = 2;
inline constexpr int32_t kBurstingRingLongestCycle = 24;  // entries of each table

// Part 0 is the ring's header, parts 1 on its sprites.
struct Effect73Part : guest::Record<Effect73Part, 56> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // header: 0 or 1
  GUEST_FIELD(float, x, 0x04);       // header: the origin; sprite: its place in the ring's plane
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);        // header
  GUEST_FIELD(float, speed_x, 0x10);  // sprite
  GUEST_FIELD(float, speed_y, 0x14);
  GUEST_FIELD(float, target_speed_x, 0x18);  // sprite: always 0, the speed decays towards it
  GUEST_FIELD(float, target_speed_y, 0x1C);
  GUEST_FIELD(int32_t, timer, 0x20);  // sprite: the cycle's frame; negative while it waits
  GUEST_FIELD(float, roll, 0x24);     // sprite: degrees about the view axis
  GUEST_FIELD(int32_t, life, 0x28);   // header: frames left
  GUEST_FIELD(int32_t, age, 0x2C);    // header
  GUEST_FIELD(int32_t, alpha, 0x30);  // header: the whole ring's; sprite: its own
  GUEST_FIELD(float, scale, 0x34);    // header: the whole ring's; sprite: its own
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kBurstingRingSection, 0xE00E6880, bursting_ring_sprite_lists, guest::GlobalArray<uint32_t, 2>)  // segment 9
GUEST_DATA(kBurstingRingSection, 0xE00E6888, bursting_ring_setup_lists, guest::GlobalArray<uint32_t, 2>)
GUEST_DATA(kBurstingRingSection, 0xE00E6890, bursting_ring_cycles, guest::GlobalArray<int32_t, 2>)  // frames
GUEST_DATA(kBurstingRingSection, 0xE00E6898, bursting_ring_scales_0, guest::GlobalArray<float, 24>)
GUEST_DATA(kBurstingRingSection, 0xE00E68F8, bursting_ring_alphas_0, guest::GlobalArray<uint8_t, 24>)
GUEST_DATA(kBurstingRingSection, 0xE00E6910, bursting_ring_scales_1, guest::GlobalArray<float, 24>)
GUEST_DATA(kBurstingRingSection, 0xE00E6970, bursting_ring_alphas_1, guest::GlobalArray<uint8_t, 24>)
GUEST_DATA(kBurstingRingSection, 0xE00E6990, bursting_ring_half_step,
           guest::Global<double>)  // the step's factor on off frames

// (kind 0 or 1, x, y, z, scale, sprites, duration in frames): the instance
EffectObject effect_73_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t sprites,
                            int32_t duration);
void effect_73_init(guest::Rdram rdram, EffectObject effect);
void effect_73_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_73_render(guest::Rdram rdram, EffectObject effect);
void effect_73_nop(guest::Rdram rdram, EffectObject effect);
void effect_73_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
