#pragma once

// Effect 0x1d: n camera-facing puffs spaced evenly on a horizontal ring round a point, its
// radius easing from 10 towards a target, the puffs rising or sinking at a speed that
// changes by a step and a factor each frame, all showing one frame of an eight-frame
// animation cross-faded into the next. Kind 2 draws them in a red with the alpha dithered.

#include "data/effect_overlays.h"
#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kPuffRingSection, 51);

inline constexpr int32_t kPuffRingEffectId = 0x1D;

// One 52-byte part. Part 0 is the ring's header; the others are the puffs.
struct Effect1DData : guest::Record<Effect1DData, 52> {
  using Record::Record;
  GUEST_FIELD(uint16_t, kind, 0x00);  // header only
  GUEST_FIELD(float, x, 0x04);        // header: the centre; a puff: its offset from it
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, direction_x, 0x10);  // puffs only, these three
  GUEST_FIELD(float, speed_y, 0x14);
  GUEST_FIELD(float, direction_z, 0x18);
  GUEST_FIELD(float, radius, 0x1C);  // header only, from here on
  GUEST_FIELD(float, target_radius, 0x20);
  GUEST_FIELD(int32_t, frames_left, 0x24);
  GUEST_FIELD(int32_t, elapsed, 0x28);
  GUEST_FIELD(int32_t, duration, 0x2C);
  GUEST_FIELD(float, phase, 0x30);  // the animation, 0 up to 8
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kPuffRingSection, 0xE003A800, effect_1d_puff_lists, guest::GlobalArray<uint32_t, 3>)  // by kind
GUEST_DATA(kPuffRingSection, 0xE003A80C, effect_1d_setup_lists, guest::GlobalArray<uint32_t, 3>)
GUEST_DATA(kPuffRingSection, 0xE003A820, effect_1d_radius_easing, guest::Global<double>)
GUEST_DATA(kPuffRingSection, 0xE003A828, effect_1d_speed_step, guest::Global<double>)
GUEST_DATA(kPuffRingSection, 0xE003A830, effect_1d_speed_factor, guest::Global<double>)

// (kind, centre x, y, z, target radius, puffs, start angle in degrees, duration in frames)
void effect_1d_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float radius, int32_t puffs,
                    float angle, int32_t duration);
void effect_1d_init(guest::Rdram rdram, EffectObject effect);
void effect_1d_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_1d_render(guest::Rdram rdram, EffectObject effect);
void effect_1d_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
