#pragma once

// Effect 0x1a: up to two camera-facing layers at a point for a life the caller gives.
// Kind 0's first layer pulses its scale and alpha with sines of the life left; both kinds
// draw a second layer that grows, spins about the view axis in kind 0, and whose alpha
// climbs towards 218 over six frames and then changes by a constant factor. Both take
// their colour from a table that cycles with the age.

#include "data/effect_overlays.h"
#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kPulsingLayersSection, 48);

inline constexpr int32_t kPulsingLayersEffectId = 0x1A;

struct Effect1AData : guest::Record<Effect1AData, 52> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, spin, 0x10);         // the second layer's, degrees
  GUEST_FIELD(float, spin_rate, 0x14);    // degrees a frame
  GUEST_FIELD(float, scale, 0x18);        // the second layer's
  GUEST_FIELD(float, growth, 0x1C);       // of that scale, a frame
  GUEST_FIELD(float, pulse_scale, 0x20);  // the first layer's
  GUEST_FIELD(int32_t, alpha, 0x24);      // the second layer's
  GUEST_FIELD(int32_t, pulse_alpha, 0x28);
  GUEST_FIELD(int32_t, life, 0x2C);  // frames left
  GUEST_FIELD(int32_t, age, 0x30);
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kPulsingLayersSection, 0xE0034780, effect_1a_layer_lists, guest::GlobalArray<uint32_t, 2>)  // by kind
GUEST_DATA(kPulsingLayersSection, 0xE0034788, effect_1a_setup_lists, guest::GlobalArray<uint32_t, 2>)
GUEST_DATA(kPulsingLayersSection, 0xE0034790, effect_1a_colours,
           guest::GlobalArray<uint8_t, 24>)                                           // 8 x red, green, blue
GUEST_DATA(kPulsingLayersSection, 0xE00347B0, effect_1a_fade, guest::Global<double>)  // on the alpha from age 7
GUEST_DATA(kPulsingLayersSection, 0xE00347B8, effect_1a_spin_slowing, guest::Global<double>)
GUEST_DATA(kPulsingLayersSection, 0xE00347C0, effect_1a_growth_step, guest::Global<double>)
GUEST_DATA(kPulsingLayersSection, 0xE00347C8, effect_1a_pulse_base, guest::Global<double>)

// (kind, x, y, z, life in frames)
void effect_1a_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, int32_t life);
void effect_1a_init(guest::Rdram rdram, EffectObject effect);
void effect_1a_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_1a_render(guest::Rdram rdram, EffectObject effect);
void effect_1a_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
