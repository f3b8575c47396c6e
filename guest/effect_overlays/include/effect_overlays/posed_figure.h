#pragma once

// Effect 0x4e, the posed figure: a camera-facing figure of the graphics' lists, a body
// with a scrolling texture and four jointed parts, each turned about its joint by an
// angle from a value 0 to 255 of the part, in one grey brightness. Whoever holds the
// instance writes the brightness and the joint values; it lives until the end request,
// then 30 frames more, darkening over the last 16.

#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kPosedFigureSection, 99);

inline constexpr int32_t kPosedFigureEffectId = 0x4e;
inline constexpr int32_t kPosedFigureJoints = 4;
// The figure switch's value that leaves the body and its parts out.
inline constexpr int32_t kPosedFigureHidden = 255;

// The one 68-byte part.
struct Effect4EData : guest::Record<Effect4EData, 68> {
  using Record::Record;
  GUEST_FIELD(int32_t, first_argument, 0x00);  // read by nobody
  GUEST_FIELD(int32_t, frames_left, 0x04);     // counts down only below 100
  GUEST_FIELD(int32_t, age, 0x08);
  GUEST_FIELD(float, x, 0x0C);
  GUEST_FIELD(float, y, 0x10);
  GUEST_FIELD(float, z, 0x14);
  GUEST_FIELD(int32_t, brightness, 0x18);                 // the grey, from its low byte
  GUEST_ARRAY(int32_t, joint, 0x1C, kPosedFigureJoints);  // 0 to 255 each
  GUEST_FIELD(int32_t, scroll, 0x2C);                     // the texture's, in quarter texels
  GUEST_FIELD(int32_t, scroll_step, 0x30);
  GUEST_FIELD(int32_t, scroll_period, 0x34);  // in frames
  GUEST_FIELD(int32_t, unread, 0x38);
  // The brightness and the four joints as one row of levels, and the word +0x38, as the
  // town rooms' effect trio steers them.
  GUEST_ARRAY(int32_t, levels, 0x18, 1 + kPosedFigureJoints);
  GUEST_FIELD(int32_t, shade, 0x38);
  GUEST_FIELD(int32_t, figure_switch, 0x3C);  // kPosedFigureHidden leaves the figure out
};

// (first argument, x, y, z): the instance
EffectObject effect_4e_main(guest::Rdram rdram, int32_t first, float x, float y, float z);
void effect_4e_init(guest::Rdram rdram, EffectObject effect);
void effect_4e_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_4e_render(guest::Rdram rdram, EffectObject effect);
void effect_4e_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
