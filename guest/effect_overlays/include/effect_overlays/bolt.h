#pragma once

// Effect 0x5e, the bolt: a textured ribbon from a start point to an end point, bent by a
// sideways zigzag that runs along it and moves every frame. Twelve samples lie evenly
// along the segment; each is pushed sideways in the x-y plane by an angle that runs as a
// sawtooth over the samples and the age, by an amplitude and drawn at a width taken from
// the kind's animation frames. The ribbon is a strip of 24 vertices written into the
// display list itself. Yellow (255, 220, 20) over white; callers may rewrite the
// primitive colour through the instance, which the draw reads every frame. Full alpha
// for its first ten frames (39 for kind 2), then the alpha halves every frame.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kBoltSection, 115);

inline constexpr int32_t kBoltEffectId = 0x5e;
inline constexpr int32_t kBoltSamples = 12;
inline constexpr int32_t kBoltHeldLife = 1000;  // at or above it the life does not count down

// The one part.
struct Effect5eData : guest::Record<Effect5eData, 280> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // selects the animation frames
  GUEST_FIELD(float, x, 0x04);       // the start point's copy; z sets the depth in battle
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_ARRAY(float, start, 0x10, 3);
  GUEST_ARRAY(float, end, 0x1C, 3);
  GUEST_FIELD(int32_t, life, 0x28);  // frames left
  GUEST_FIELD(int32_t, age, 0x2C);
  GUEST_ARRAY(int32_t, prim_rgb, 0x30, 3);  // their low bytes are drawn
  GUEST_FIELD(int32_t, alpha, 0x3C);
  GUEST_ARRAY(int32_t, env_rgb, 0x40, 3);
  GUEST_FIELD(float, width, 0x4C);                   // the ribbon's width factor
  GUEST_ARRAY(float, sample_x, 0x50, kBoltSamples);  // written by the draw
  GUEST_ARRAY(float, sample_y, 0x80, kBoltSamples);
  GUEST_ARRAY(float, sample_z, 0xB0, kBoltSamples);
  GUEST_ARRAY(float, sample_width, 0xE0, kBoltSamples);
  GUEST_FIELD(int32_t, phase, 0x110);  // degrees, 0 to 359
};

// The overlay's read-only data, as its image brings it. Each kind's animation frames are
// 24 bytes: twelve amplitude bytes, one a sample, then twelve width bytes.
inline constexpr int32_t kBoltFrameBytes = 24;
GUEST_DATA(kBoltSection, 0xE00BCE40, bolt_frames, guest::GlobalArray<uint32_t, 6>)  // a kind's frames
GUEST_DATA(kBoltSection, 0xE00BCE58, bolt_sine_scale, guest::Global<double>)        // the sideways push
GUEST_DATA(kBoltSection, 0xE00BCE60, bolt_cosine_scale, guest::Global<double>)
GUEST_DATA(kBoltSection, 0xE00BCE68, bolt_width_scale, guest::Global<double>)

// (kind, start x, y, z, end x, y, z, width factor, duration: 0 or less lasts until the
// end request): the instance, or 0 when the two points are one
guest::addr_t effect_5e_main(guest::Rdram rdram, int32_t kind, float sx, float sy, float sz, float ex, float ey,
                             float ez, float width, int32_t duration);
void effect_5e_init(guest::Rdram rdram, EffectObject effect);
// A random value centred on 0 over `range`.
float effect_5e_random_spread(guest::Rdram rdram, float range);
void effect_5e_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_5e_render(guest::Rdram rdram, EffectObject effect);
void effect_5e_nop(guest::Rdram rdram, EffectObject effect);
void effect_5e_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
