#pragma once

// Effect 0x2e: one camera-facing sprite that plays a seven-step flipbook once over the
// given duration, each step blended into the next, while it moves off its point: along a
// fixed direction by a distance that eases from 10 towards 30, and upwards at a speed that
// grows by a step and is damped every frame. Its kind picks the two lists of the draw.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kDriftingFlipbookSection, 67);

inline constexpr int32_t kDriftingFlipbookEffectId = 0x2e;
inline constexpr int32_t kDriftingFlipbookSteps = 7;

// One 52-byte part: part 0 the effect, part 1 its sprite.
struct Effect2EData : guest::Record<Effect2EData, 52> {
  using Record::Record;
  GUEST_FIELD(uint16_t, kind, 0x00);  // part 0, from here to z: its point
  GUEST_FIELD(float, x, 0x04);        // the sprite: its offset from the point
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, direction_x, 0x10);  // the sprite, from here to direction_z
  GUEST_FIELD(float, rise_speed, 0x14);
  GUEST_FIELD(float, direction_z, 0x18);
  GUEST_FIELD(float, distance, 0x1C);  // part 0 from here on: the distance along the direction
  GUEST_FIELD(float, target_distance, 0x20);
  GUEST_FIELD(int32_t, frames_left, 0x24);
  GUEST_FIELD(int32_t, elapsed, 0x28);
  GUEST_FIELD(int32_t, duration, 0x2C);
  GUEST_FIELD(float, progress, 0x30);  // the flipbook's position, 0 towards 7
};

// The overlay's data, as its image brings it: word k the sprite's list of kind k and the
// opening list of kind k - 1; the easing of the distance, the step and the damping of the
// rise.
GUEST_DATA(kDriftingFlipbookSection, 0xE005C700, drifting_flipbook_lists, guest::GlobalArray<uint32_t, 4>)
GUEST_DATA(kDriftingFlipbookSection, 0xE005C710, drifting_flipbook_easing, guest::Global<double>)
GUEST_DATA(kDriftingFlipbookSection, 0xE005C718, drifting_flipbook_rise_step, guest::Global<double>)
GUEST_DATA(kDriftingFlipbookSection, 0xE005C720, drifting_flipbook_rise_damping, guest::Global<double>)

// (kind, x, y, z, a word it does not read, duration in frames)
void effect_2e_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float unread, int32_t duration);
void effect_2e_init(guest::Rdram rdram, EffectObject effect);
void effect_2e_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_2e_render(guest::Rdram rdram, EffectObject effect);
void effect_2e_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
