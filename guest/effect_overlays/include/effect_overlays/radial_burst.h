#pragma once

// Effect 0x01, the radial burst: ten sprites in the plane facing the camera that fly out
// from a world point along fixed directions, slow down after five moves, step through
// an animation of display lists and fade out over 16 to 22 frames each.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kRadialBurstSection, 27);

inline constexpr int32_t kRadialBurstEffectId = 0x01;
inline constexpr int32_t kRadialBurstSprites = 10;
inline constexpr int32_t kRadialBurstFrames = 8;

// One sprite; every record holds the burst's centre, the draw reads record 0's.
struct Effect01Data : guest::Record<Effect01Data, 44> {
  using Record::Record;
  GUEST_FIELD(int16_t, moves, 0x00);          // the frames the sprite has moved
  GUEST_FIELD(int16_t, life, 0x02);           // frames left; finished when negative
  GUEST_FIELD(int16_t, initial_life, 0x04);   // 16 to 22
  GUEST_FIELD(int16_t, damping_delay, 0x06);  // the speed is damped once it is negative
  GUEST_FIELD(int32_t, start_delay, 0x08);    // the sprite moves once it is negative
  GUEST_FIELD(float, x, 0x0C);
  GUEST_FIELD(float, y, 0x10);
  GUEST_FIELD(float, z, 0x14);
  GUEST_FIELD(float, offset_u, 0x18);  // across, in the plane facing the camera
  GUEST_FIELD(float, offset_v, 0x1C);  // up, in that plane
  GUEST_FIELD(float, velocity_u, 0x20);
  GUEST_FIELD(float, velocity_v, 0x24);
};

// The overlay's read-only data, as its image brings it, one entry per sprite.
GUEST_DATA(kRadialBurstSection, 0xE0002760, radial_burst_directions, guest::GlobalArray<float, 10>)  // degrees
GUEST_DATA(kRadialBurstSection, 0xE0002788, radial_burst_speeds, guest::GlobalArray<float, 10>)
GUEST_DATA(kRadialBurstSection, 0xE00027B0, radial_burst_scales, guest::GlobalArray<float, 10>)
GUEST_DATA(kRadialBurstSection, 0xE00027D8, radial_burst_turns, guest::GlobalArray<float, 10>)  // degrees
// The animation's display lists, in segment 9.
GUEST_DATA(kRadialBurstSection, 0xE0002800, radial_burst_frame_lists, guest::GlobalArray<uint32_t, 8>)

// (x, y, z): the burst's centre
void effect_01_main(guest::Rdram rdram, float x, float y, float z);
void effect_01_init(guest::Rdram rdram, EffectObject effect);
void effect_01_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_01_render(guest::Rdram rdram, EffectObject effect);
void effect_01_appendGfx(guest::Rdram rdram, EffectObject effect);
// Ends the instance at once.
void effect_01_remove(guest::Rdram rdram, EffectObject effect);

}  // namespace game
