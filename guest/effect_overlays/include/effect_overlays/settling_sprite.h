#pragma once

// Effect 0x23: one camera-facing sprite that rises 2 units a frame from its point until
// it reaches a given height above it, cycling through four lists in white; there it
// settles: drawn flat with another list in grey, a tile scrolling a texel a frame, its
// alpha easing towards 120 and its size growing, for 32 frames, the last five fading out.

#include "data/effect_overlays.h"
#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kSettlingSpriteSection, 57);

inline constexpr int32_t kSettlingSpriteEffectId = 0x23;
inline constexpr int32_t kSettlingSpriteRisingLists = 4;

struct Effect23Data : guest::Record<Effect23Data, 40> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // kept, read by nobody
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, scale, 0x10);
  GUEST_FIELD(int32_t, alpha, 0x14);      // 0 to 255
  GUEST_FIELD(int32_t, countdown, 0x18);  // runs once settled
  GUEST_FIELD(int32_t, age, 0x1C);
  GUEST_FIELD(int32_t, scroll_frame, 0x20);  // 0 to 31
  GUEST_FIELD(float, top, 0x24);             // the start height plus the rise
};

// The overlay's data, as its image brings it.
GUEST_DATA(kSettlingSpriteSection, 0xE0046600, settling_sprite_settled_list, guest::Global<uint32_t>)
GUEST_DATA(kSettlingSpriteSection, 0xE0046604, settling_sprite_rising_lists, guest::GlobalArray<uint32_t, 4>)
GUEST_DATA(kSettlingSpriteSection, 0xE0046614, settling_sprite_settled_setup, guest::Global<uint32_t>)
GUEST_DATA(kSettlingSpriteSection, 0xE0046618, settling_sprite_rising_setup, guest::Global<uint32_t>)
// The start scale of a rising sprite: (r K1 + K2) K3 for a random r in 0..3.
GUEST_DATA(kSettlingSpriteSection, 0xE0046620, settling_sprite_scale_step, guest::Global<double>)
GUEST_DATA(kSettlingSpriteSection, 0xE0046628, settling_sprite_scale_base, guest::Global<double>)
GUEST_DATA(kSettlingSpriteSection, 0xE0046630, settling_sprite_scale_factor, guest::Global<double>)
GUEST_DATA(kSettlingSpriteSection, 0xE0046638, settling_sprite_alpha_easing,
           guest::Global<double>)  // towards 120, a frame
GUEST_DATA(kSettlingSpriteSection, 0xE0046640, settling_sprite_growth,
           guest::Global<double>)  // added to the scale a frame

// (kind, x, y, z, rise height: 0.0 for none)
void effect_23_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float rise);
void effect_23_init(guest::Rdram rdram, EffectObject effect);
void effect_23_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_23_render(guest::Rdram rdram, EffectObject effect);
void effect_23_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
