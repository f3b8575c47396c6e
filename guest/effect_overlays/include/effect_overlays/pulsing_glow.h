#pragma once

// Effect 0x58: a glow turned to the camera at a point, in one colour: a ring of five
// copies of one shape 72 degrees apart on a circle of radius 30, drawn once or several
// times over itself, each copy of the ring turned a further 36 degrees and sized by a
// factor that swings with the age. It fades in over its first 16 frames; in its last 8 it
// swells ever faster while it fades out. It lives a given number of frames, or until its
// end request when none is given; its owner sets how many times the ring is drawn.

#include "data/effect_overlays.h"
#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kPulsingGlowSection, 109);

inline constexpr int32_t kPulsingGlowEffectId = 0x58;
// A life at or above this does not count down.
inline constexpr int32_t kPulsingGlowUnlimited = 1000;

// One 52-byte record.
struct Effect58Data : guest::Record<Effect58Data, 52> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(int32_t, life, 0x10);    // frames left
  GUEST_FIELD(int32_t, age, 0x14);     // drives the pulsing
  GUEST_ARRAY(int32_t, rgb, 0x18, 3);  // low bytes drawn
  GUEST_FIELD(int32_t, alpha, 0x24);
  GUEST_FIELD(float, scale, 0x28);
  GUEST_FIELD(float, growth, 0x2C);         // of the ring's copies
  GUEST_FIELD(int32_t, extra_rings, 0x30);  // the ring is drawn this many times plus one
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kPulsingGlowSection, 0xE00B07E0, pulsing_glow_growth_step,
           guest::Global<double>)  // the swell per frame short of 8
GUEST_DATA(kPulsingGlowSection, 0xE00B07E8, pulsing_glow_pulse, guest::Global<double>)  // the size swing of a ring copy

// (kind, x, y, z, scale, life in frames: 0 or less lasts until ended): the instance
EffectObject effect_58_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t life);
void effect_58_init(guest::Rdram rdram, EffectObject effect);
void effect_58_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_58_render(guest::Rdram rdram, EffectObject effect);
void effect_58_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
