#pragma once

// Effect 0x86, the kind symbol: one camera-facing sprite at a point, scaled, showing one
// of twelve lists of its graphics picked by its kind (kind mod 12) over a common set-up
// list, in a fixed green primitive colour over a green environment colour; it neither
// moves nor fades. A duration of 0 or less gives 1000, which does not count down; the end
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

GUEST_SECTION(kKindSymbolSection, 153);

inline constexpr int32_t kKindSymbolEffectId = 0x86;
inline constexpr int32_t kKindSymbols = 12;

struct Effect86Part : guest::Record<Effect86Part, 56> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // picks the symbol, mod 12
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(int32_t, life, 0x10);  // frames left
  GUEST_FIELD(int32_t, age, 0x14);
  GUEST_ARRAY(int32_t, prim, 0x18, 3);  // red, green, blue; their low bytes are drawn
  GUEST_FIELD(int32_t, alpha, 0x24);
  GUEST_ARRAY(int32_t, env, 0x28, 3);  // red, green, blue; drawn with alpha 0
  GUEST_FIELD(float, scale, 0x34);
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kKindSymbolSection, 0xE0128480, kind_symbol_lists, guest::GlobalArray<uint32_t, 12>)  // in segment 9
GUEST_DATA(kKindSymbolSection, 0xE01284B0, kind_symbol_setup_list, guest::Global<uint32_t>)      // drawn first

// (kind, x, y, z, scale, duration in frames): the instance
EffectObject effect_86_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t duration);
void effect_86_init(guest::Rdram rdram, EffectObject effect);
void effect_86_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_86_render(guest::Rdram rdram, EffectObject effect);
void effect_86_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
