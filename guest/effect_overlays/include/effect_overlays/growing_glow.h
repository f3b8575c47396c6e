#pragma once

// Effect 0x39, the growing glow: one textured shape at a point that grows by a fixed step
// every update, glowing orange over a yellow environment colour, with two texture tiles
// scrolling at their own speeds (a 64-texel window and a 32-texel one). On every second
// update it starts a particle ring (effect 0x3a) at its point, each ring wider than the
// one before; it fades over its last ten updates and then ends.

#include "data/effect_overlays.h"
#include "entities_models/render_queue.h"
#include "game_data/effects.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kGrowingGlowSection, 78);

inline constexpr int32_t kGrowingGlowEffectId = 0x39;
// The instance's block holds this many records; only the first is used.
inline constexpr int32_t kGrowingGlowParts = 31;

struct Effect39Data : guest::Record<Effect39Data, 84> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // stored, read by nobody
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, scale, 0x1C);    // uniform
  GUEST_FIELD(float, growth, 0x20);   // added to the scale each update
  GUEST_FIELD(int32_t, alpha, 0x24);  // its low byte is drawn
  GUEST_FIELD(int32_t, life, 0x28);   // updates left
  GUEST_FIELD(int32_t, age, 0x2C);
  // Tile 0's s and t, then tile 1's, in texels, kept in 0 to 128; and their speeds.
  GUEST_ARRAY(float, tile_offset, 0x30, 4);
  GUEST_ARRAY(float, tile_speed, 0x40, 4);
  GUEST_ARRAY(uint8_t, env_rgb, 0x50, 3);
};

// The overlay's data, as its image brings it: the growth argument's factor.
GUEST_DATA(kGrowingGlowSection, 0xE00726B0, growing_glow_growth_factor, guest::Global<double>)

// (kind, x, y, z, growth, life in updates)
void effect_39_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float growth, int32_t life);
void effect_39_init(guest::Rdram rdram, EffectObject effect);
void effect_39_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_39_render(guest::Rdram rdram, EffectObject effect);
void effect_39_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
