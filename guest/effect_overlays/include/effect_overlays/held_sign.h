#pragma once

// Effect 0x1b: a camera-facing picture of 128 x 128 texels at a point. It scales in over
// six updates and holds while its life stays at 100, which it never counts down itself;
// the holder, handed the instance through a pointer, ends it by writing a lower life,
// and the sign then counts down, scales out over its last six updates and fades.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kHeldSignSection, 49);

inline constexpr int32_t kHeldSignEffectId = 0x1B;
inline constexpr int32_t kHeldSignHeldLife = 100;  // and above: the sign holds

struct Effect1BData : guest::Record<Effect1BData, 0x20> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // 0: the first picture; others the second
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(int32_t, age, 0x10);  // held at 7 once it gets there
  GUEST_FIELD(int32_t, life, 0x14);
  GUEST_FIELD(float, scale, 0x18);  // 0.0 draws nothing
  GUEST_FIELD(int32_t, alpha, 0x1C);
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kHeldSignSection, 0xE0036630, held_sign_strip_lists, guest::GlobalArray<uint32_t, 4>)  // one a strip
GUEST_DATA(kHeldSignSection, 0xE0036640, held_sign_scale_in, guest::GlobalArray<uint8_t, 6>)
GUEST_DATA(kHeldSignSection, 0xE0036648, held_sign_scale_out, guest::GlobalArray<uint8_t, 6>)
GUEST_DATA(kHeldSignSection, 0xE0036650, held_sign_draw_scale, guest::Global<double>)

// (kind, x, y, z, a float it does not read, the word that receives the instance)
void effect_1b_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float unused,
                    guest::addr_t instance_word);
void effect_1b_init(guest::Rdram rdram, EffectObject effect);
void effect_1b_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_1b_render(guest::Rdram rdram, EffectObject effect);
void effect_1b_spare(guest::Rdram rdram);
void effect_1b_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
