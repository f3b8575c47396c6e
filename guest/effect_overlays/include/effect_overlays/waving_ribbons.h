#pragma once

// Effect 0x71, the waving ribbons: two copies of one ribbon of 16 segments at a point,
// turned towards the camera. A travelling wave turns each segment (8 degrees of phase a
// frame, 48 between neighbours), each segment is a little larger than the one before
// and 8 units further along, and the texture scrolls along the ribbon. The ribbon is
// written once a frame as a sub-list inside the frame's list, jumped over, and called
// twice under two rolls, each copy in its own colour of a 17-entry cycle. It fades in
// over its first 16 frames and out over its last 16; a duration of 0 or less gives
// 1000, which does not count down, and the end request then leaves it 16 more frames.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kWavingRibbonsSection, 133);

inline constexpr int32_t kWavingRibbonsEffectId = 0x71;
inline constexpr int32_t kWavingRibbonsHeldLife = 1000;  // frames left from this on do not count down
inline constexpr int32_t kWavingRibbonsColours = 17;     // entries of the colour cycle
inline constexpr int32_t kWavingRibbonsSegments = 16;

struct Effect71Part : guest::Record<Effect71Part, 60> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // kept, read by nobody
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(int32_t, life, 0x10);  // frames left
  GUEST_FIELD(int32_t, age, 0x14);
  GUEST_ARRAY(int32_t, prim, 0x18, 3);  // red, green, blue; their low bytes are drawn
  GUEST_FIELD(int32_t, alpha, 0x24);
  GUEST_ARRAY(int32_t, env, 0x28, 4);  // red, green, blue, alpha
  GUEST_FIELD(float, scale, 0x38);
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kWavingRibbonsSection, 0xE00E29F0, waving_ribbons_setup_list,
           guest::Global<uint32_t>)  // in segment 9, drawn first
GUEST_DATA(kWavingRibbonsSection, 0xE00E29F4, waving_ribbons_red, guest::GlobalArray<uint8_t, 17>)
GUEST_DATA(kWavingRibbonsSection, 0xE00E2A08, waving_ribbons_green, guest::GlobalArray<uint8_t, 17>)
GUEST_DATA(kWavingRibbonsSection, 0xE00E2A1C, waving_ribbons_blue, guest::GlobalArray<uint8_t, 17>)
GUEST_DATA(kWavingRibbonsSection, 0xE00E2A30, waving_ribbons_base_phase,
           guest::Global<double>)  // degrees, of the base's swing
GUEST_DATA(kWavingRibbonsSection, 0xE00E2A38, waving_ribbons_size_step,
           guest::Global<double>)  // the growth from one segment to the next

// The ribbon's vertices in the graphics: segment k's pair at the base + 32 k.
inline constexpr uint32_t kWavingRibbonsVertices = 0x090010A8;

// (kind, x, y, z, scale, duration in frames): the instance
EffectObject effect_71_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t duration);
void effect_71_init(guest::Rdram rdram, EffectObject effect);
void effect_71_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_71_render(guest::Rdram rdram, EffectObject effect);
void effect_71_nop(guest::Rdram rdram, EffectObject effect);
void effect_71_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
