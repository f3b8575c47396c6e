#pragma once

// Effect 0x2d: n yellow sprites thrown out of a point in the plane that faces the camera,
// their directions evenly spaced round the circle, each flying out at 8 units a frame and
// spinning at 20 degrees a frame. They slow while 6 or more frames of the given duration
// are left, slow harder and spin down over the last 5, and shrink over the second half.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kSpinningSpriteBurstSection, 66);

inline constexpr int32_t kSpinningSpriteBurstEffectId = 0x2d;

// One 52-byte part: part 0 the burst, parts 1 to n its sprites.
struct Effect2DData : guest::Record<Effect2DData, 52> {
  using Record::Record;
  GUEST_FIELD(uint16_t, kind, 0x00);  // burst: stored, read by nobody
  GUEST_FIELD(float, x, 0x04);        // burst: the point; a sprite: its offset in the facing plane
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);  // a sprite's is held at 0
  GUEST_FIELD(float, velocity_x, 0x10);
  GUEST_FIELD(float, velocity_y, 0x14);
  GUEST_FIELD(float, velocity_z, 0x18);
  GUEST_FIELD(float, spin, 0x1C);  // degrees about the view axis
  GUEST_FIELD(float, spin_speed, 0x20);
  GUEST_FIELD(int32_t, frames_left, 0x24);  // burst, from here to the duration
  GUEST_FIELD(int32_t, elapsed, 0x28);
  GUEST_FIELD(int32_t, duration, 0x2C);
  GUEST_FIELD(float, scale, 0x30);  // a sprite's, in x and y
};

// The overlay's data, as its image brings it: the factors of the slowing and the shrink.
GUEST_DATA(kSpinningSpriteBurstSection, 0xE005A750, spinning_sprite_burst_early_damping, guest::Global<double>)
GUEST_DATA(kSpinningSpriteBurstSection, 0xE005A758, spinning_sprite_burst_late_damping, guest::Global<double>)
GUEST_DATA(kSpinningSpriteBurstSection, 0xE005A760, spinning_sprite_burst_shrink, guest::Global<double>)

// (kind, x, y, z, sprite count n, duration in frames)
void effect_2d_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, int32_t sprites, int32_t duration);
void effect_2d_init(guest::Rdram rdram, EffectObject effect);
void effect_2d_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_2d_render(guest::Rdram rdram, EffectObject effect);
void effect_2d_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
