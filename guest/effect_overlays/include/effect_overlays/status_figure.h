#pragma once

// Effect 0x81, the status figure: a figure at a point, scaled and facing the camera, that
// plays a short sequence of four pictures at random intervals (picture 0 between them).
// It keeps a band of sprites (effect 0x72) 10 units above its point, raises a puff
// (effect 0x6f) above itself every 16 frames while more than 16 remain, and at its end
// bursts into twenty tumbling sprites (effect 0x7a), removing the band and itself. A
// duration of 0 or less gives 1000, which does not count down, and the end request then
// leaves it 16 more frames.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kStatusFigureSection, 148);

inline constexpr int32_t kStatusFigureEffectId = 0x81;
inline constexpr int32_t kStatusFigurePictures = 4;
inline constexpr int32_t kStatusFigureBurstSprites = 20;

struct Effect81Part : guest::Record<Effect81Part, 44> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // kept, read by nobody
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(int32_t, life, 0x10);  // frames left
  GUEST_FIELD(int32_t, age, 0x14);
  GUEST_ARRAY(uint8_t, prim, 0x18, 4);  // red, green, blue, alpha
  GUEST_ARRAY(uint8_t, env, 0x1C, 4);   // red, green, blue, alpha
  GUEST_FIELD(float, scale, 0x20);
  GUEST_FIELD(int8_t, picture, 0x24);    // 0 to 3
  GUEST_FIELD(int8_t, countdown, 0x25);  // to the next sequence
  GUEST_FIELD(uint32_t, band, 0x28);     // the companion band's instance
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kStatusFigureSection, 0xE011E7F0, status_figure_picture_lists,
           guest::GlobalArray<uint32_t, 4>)                                                      // in segment 9
GUEST_DATA(kStatusFigureSection, 0xE011E800, status_figure_setup_list, guest::Global<uint32_t>)  // drawn first
// The factors of the burst's sprite sizes and animation.
GUEST_DATA(kStatusFigureSection, 0xE011E810, status_figure_burst_unit, guest::Global<double>)
GUEST_DATA(kStatusFigureSection, 0xE011E818, status_figure_burst_size_step, guest::Global<double>)
GUEST_DATA(kStatusFigureSection, 0xE011E820, status_figure_burst_size_base, guest::Global<double>)
GUEST_DATA(kStatusFigureSection, 0xE011E828, status_figure_burst_phase_step, guest::Global<double>)

// (kind, x, y, z, scale, duration in frames): the instance
EffectObject effect_81_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t duration);
void effect_81_init(guest::Rdram rdram, EffectObject effect);
void effect_81_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_81_render(guest::Rdram rdram, EffectObject effect);
void effect_81_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
