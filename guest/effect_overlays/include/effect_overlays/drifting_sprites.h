#pragma once

// Effect 0x2b, the drifting sprites: four small green sprites round a point for 100
// frames, each at its own offset in the plane facing the camera and tumbling by a roll
// and a turn of its own. The group fades in over its first ten frames and out over its
// last ten. The kind chooses the motion: kinds 0 and 1 sway on a sine of the roll, fall,
// and drift on a damped velocity pulled back toward the vertical axis (toward x = -200
// while below height 30); kind 2 glides back toward the point on a fixed velocity; other
// kinds stay in place. Kind 0 draws one sprite, the others another.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kDriftingSpritesSection, 64);

inline constexpr int32_t kDriftingSpritesEffectId = 0x2b;
inline constexpr int32_t kDriftingSpriteCount = 4;

// One 60-byte part, not cleared by the entry. Part 0 is the header (kind, point, alpha,
// frames left and counter); the others are the sprites, which the entry fills as far as
// their kind's motion reads them.
struct Effect2BData : guest::Record<Effect2BData, 60> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // header only
  GUEST_FIELD(float, x, 0x04);       // header: the point; a sprite: its offset in the facing plane
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, velocity_x, 0x10);  // the sway (kind 2: the glide)
  GUEST_FIELD(float, velocity_y, 0x14);  // the fall (kind 2: the glide)
  GUEST_FIELD(float, roll, 0x18);        // degrees, about the view axis
  GUEST_FIELD(float, phase, 0x1C);       // the wander, in degrees
  GUEST_FIELD(float, turn, 0x20);        // degrees, about the vertical
  GUEST_FIELD(int32_t, alpha, 0x24);     // header only, from here to the counter
  GUEST_FIELD(int32_t, frames_left, 0x28);
  GUEST_FIELD(int32_t, counter, 0x2C);
  GUEST_FIELD(float, drift_x, 0x30);  // kinds 0 and 1, from here on
  GUEST_FIELD(float, drift_y, 0x34);
  GUEST_FIELD(float, drift_z, 0x38);
};

// The drift and sway constants of kinds 0 and 1, one block each.
struct Effect2BDrift : guest::Record<Effect2BDrift, 32> {
  using Record::Record;
  GUEST_FIELD(double, pull, 0x00);  // the drift's step toward the axis
  GUEST_FIELD(double, damping, 0x08);
  GUEST_FIELD(double, sway_gain, 0x10);
  GUEST_FIELD(double, sway_damping, 0x18);
};

// The overlay's read-only constants, as its image brings them.
GUEST_DATA(kDriftingSpritesSection, 0xE0056EA0, effect_2b_phase_scale,
           guest::Global<double>)  // of the wander's first value
GUEST_DATA(kDriftingSpritesSection, 0xE0056EA8, effect_2b_glide_scale,
           guest::Global<double>)  // kind 2's glide: draw x scale + base
GUEST_DATA(kDriftingSpritesSection, 0xE0056EB0, effect_2b_glide_base, guest::Global<double>)
GUEST_DATA(kDriftingSpritesSection, 0xE0056EB8, effect_2b_fade_in_rate, guest::Global<double>)
GUEST_DATA(kDriftingSpritesSection, 0xE0056EC0, effect_2b_fade_out_factor, guest::Global<double>)
inline constexpr guest::GlobalRecord<Effect2BDrift> effect_2b_kind_0_drift{0xE0056EC8};
GUEST_DATA(kDriftingSpritesSection, 0xE0056EE8, effect_2b_fall_tumble, guest::Global<double>)  // kind 0's fall damping
GUEST_DATA(kDriftingSpritesSection, 0xE0056EF0, effect_2b_fall_damping, guest::Global<double>)
inline constexpr guest::GlobalRecord<Effect2BDrift> effect_2b_kind_1_drift{0xE0056F00};

// (kind, x, y, z)
void effect_2b_main(guest::Rdram rdram, int32_t kind, float x, float y, float z);
void effect_2b_init(guest::Rdram rdram, EffectObject effect);
void effect_2b_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_2b_render(guest::Rdram rdram, EffectObject effect);
void effect_2b_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
