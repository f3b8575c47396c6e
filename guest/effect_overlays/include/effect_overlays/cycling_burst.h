#pragma once

// Effect 0x6d, the cycling burst: one sprite at a point, turned to the current camera,
// for a fixed ten frames (and the one that ends it). It grows with its age, halves its
// size on each of its last four frames, and steps through the overlay's eight colours, a
// colour a frame. The end request starts its ten frames again.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kCyclingBurstSection, 129);

inline constexpr int32_t kCyclingBurstEffectId = 0x6D;
inline constexpr int32_t kCyclingBurstColours = 8;

// The one part.
struct Effect6dPart : guest::Record<Effect6dPart, 48> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(int32_t, life, 0x10);
  GUEST_FIELD(int32_t, age, 0x14);
  GUEST_ARRAY(int32_t, unused_rgb, 0x18, 3);  // set by the entry, read by nobody
  GUEST_FIELD(int32_t, alpha, 0x24);          // low byte drawn
  GUEST_FIELD(float, scale, 0x28);
  GUEST_FIELD(float, growth, 0x2C);  // with the scale, the drawn size
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kCyclingBurstSection, 0xE00DA500, cycling_burst_colours, guest::GlobalArray<uint8_t, 24>)  // rgb
GUEST_DATA(kCyclingBurstSection, 0xE00DA520, cycling_burst_growth_start, guest::Global<double>)

// (kind, x, y, z, scale): the instance
EffectObject effect_6d_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale);
void effect_6d_init(guest::Rdram rdram, EffectObject effect);
void effect_6d_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_6d_render(guest::Rdram rdram, EffectObject effect);
void effect_6d_nop(guest::Rdram rdram, EffectObject effect);
void effect_6d_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
