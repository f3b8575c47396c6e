#pragma once

// Effect 0x27: one camera-facing sprite at a point, tilted 20 degrees about the view axis,
// that plays an eight-frame flipbook once over a given number of frames, each frame
// cross-faded into the next, in a colour its kind picks: black (kind 0) or red (kind 1)
// at alpha 130, a pale violet at alpha 180 for the others.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kTintedFlipbookSection, 61);

inline constexpr int32_t kTintedFlipbookEffectId = 0x27;
inline constexpr int32_t kTintedFlipbookKinds = 3;

// The instance's one part, cleared by the entry.
struct Effect27Data : guest::Record<Effect27Data, 40> {
  using Record::Record;
  GUEST_FIELD(int16_t, kind, 0x00);
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, scale, 0x10);
  GUEST_FIELD(int32_t, frames_left, 0x14);  // the instance ends once it is negative
  GUEST_FIELD(int32_t, elapsed, 0x18);
  GUEST_FIELD(int32_t, duration, 0x1C);
  GUEST_FIELD(float, flipbook, 0x20);  // 0 up to 8
  GUEST_FIELD(uint8_t, red, 0x24);     // the primitive colour
  GUEST_FIELD(uint8_t, green, 0x25);
  GUEST_FIELD(uint8_t, blue, 0x26);
  GUEST_FIELD(uint8_t, alpha, 0x27);
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kTintedFlipbookSection, 0xE004E5E0, effect_27_sprite_lists, guest::GlobalArray<uint32_t, 3>)  // by kind
GUEST_DATA(kTintedFlipbookSection, 0xE004E5EC, effect_27_setup_list,
           guest::Global<uint32_t>)  // called before the matrix

// (kind, x, y, z, scale, duration in frames)
void effect_27_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t duration);
void effect_27_init(guest::Rdram rdram, EffectObject effect);
void effect_27_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_27_render(guest::Rdram rdram, EffectObject effect);
void effect_27_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
