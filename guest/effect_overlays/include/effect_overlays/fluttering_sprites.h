#pragma once

// Effect 0x14: four small camera-facing sprites in one green round a point, each
// tumbling by two angles of its own that a wobble phase drives, the tumble also pushing
// it sideways while it falls. The group fades in at the start and out over its last 10
// frames. Mode 0 starts the sprites spread over a 50-unit square at rest; the other
// modes start them in a cluster above the point, thrown upward, falling twice as fast.

#include "data/effect_overlays.h"
#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kFlutteringSpritesSection, 42);

inline constexpr int32_t kFlutteringSpritesEffectId = 0x14;
inline constexpr int32_t kFlutteringSpriteCount = 4;

// One 48-byte part. Part 0 is the header (mode, point, alpha, frames left and elapsed);
// the others are the sprites.
struct Effect14Data : guest::Record<Effect14Data, 48> {
  using Record::Record;
  GUEST_FIELD(int32_t, mode, 0x00);  // header only
  GUEST_FIELD(float, x, 0x04);       // header: the point; a sprite: its offset from it
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, velocity_x, 0x10);  // sprites only, from here to the second angle
  GUEST_FIELD(float, velocity_y, 0x14);
  GUEST_FIELD(float, roll, 0x18);     // degrees, about the view axis
  GUEST_FIELD(float, phase, 0x1C);    // the wobble, in degrees
  GUEST_FIELD(float, yaw, 0x20);      // degrees, about the vertical
  GUEST_FIELD(int32_t, alpha, 0x24);  // header only, from here on
  GUEST_FIELD(int32_t, frames_left, 0x28);
  GUEST_FIELD(int32_t, elapsed, 0x2C);
};

// The overlay's read-only constants, as its image brings them.
GUEST_DATA(kFlutteringSpritesSection, 0xE00287E0, effect_14_fade_in_rate, guest::Global<double>)
GUEST_DATA(kFlutteringSpritesSection, 0xE00287E8, effect_14_fade_out_factor, guest::Global<double>)
GUEST_DATA(kFlutteringSpritesSection, 0xE00287F0, effect_14_tumble_push, guest::Global<double>)
GUEST_DATA(kFlutteringSpritesSection, 0xE00287F8, effect_14_drag_spread,
           guest::Global<double>)  // on velocity x, mode 0
GUEST_DATA(kFlutteringSpritesSection, 0xE0028800, effect_14_fall_tumble,
           guest::Global<double>)  // mode 0's fall damping
GUEST_DATA(kFlutteringSpritesSection, 0xE0028808, effect_14_fall_damping, guest::Global<double>)
GUEST_DATA(kFlutteringSpritesSection, 0xE0028810, effect_14_drag_cluster,
           guest::Global<double>)  // on velocity x, other modes

// (mode, x, y, z, duration in frames)
void effect_14_main(guest::Rdram rdram, int32_t mode, float x, float y, float z, int32_t duration);
void effect_14_init(guest::Rdram rdram, EffectObject effect);
void effect_14_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_14_render(guest::Rdram rdram, EffectObject effect);
void effect_14_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
