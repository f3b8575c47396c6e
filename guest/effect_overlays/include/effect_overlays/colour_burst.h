#pragma once

// Effect 0x21: n camera-facing pieces thrown out of a point, each along a common heading
// at an elevation its number gives, at a random speed that decays each frame. They are
// tinted from a twelve-colour table, each piece a row on and the pattern a row a frame;
// over the last ten frames of the 30-frame life the alpha fades and the pieces grow.

#include "data/effect_overlays.h"
#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kColourBurstSection, 55);

inline constexpr int32_t kColourBurstEffectId = 0x21;

// One 56-byte part. Part 0 is the header (kind, start, alpha, life, age); the others are
// the pieces.
struct Effect21Data : guest::Record<Effect21Data, 56> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // not read
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, direction_x, 0x10);  // pieces only, from here to the speed
  GUEST_FIELD(float, direction_y, 0x14);
  GUEST_FIELD(float, direction_z, 0x18);
  GUEST_FIELD(float, scale, 0x24);
  GUEST_FIELD(float, speed, 0x28);
  GUEST_FIELD(int32_t, alpha, 0x2C);  // header only, from here on
  GUEST_FIELD(int32_t, life, 0x30);
  GUEST_FIELD(int32_t, age, 0x34);
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kColourBurstSection, 0xE0042780, effect_21_colours,
           guest::GlobalArray<uint8_t, 36>)  // 12 x red, green, blue
GUEST_DATA(kColourBurstSection, 0xE00427B0, effect_21_fade, guest::Global<double>)
GUEST_DATA(kColourBurstSection, 0xE00427B8, effect_21_slowing, guest::Global<double>)

// (kind, x, y, z, heading in degrees, base elevation in degrees, pieces)
void effect_21_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float heading, float elevation,
                    int32_t pieces);
void effect_21_init(guest::Rdram rdram, EffectObject effect);
void effect_21_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_21_render(guest::Rdram rdram, EffectObject effect);
void effect_21_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
