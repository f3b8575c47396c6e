#pragma once

// Effect 0x2c, the tumbling sprites: four green sprites scattered round a point for 100
// frames, each tumbling by a roll and a turn of its own that a random wander drives,
// swaying sideways on a sine of its roll and falling. The group fades in over its first
// frames and out over its last ten. Kind 0 falls by a damped step and waits: from its
// 5th to its 14th frame it stands still for as long as the player's action state is 0.
// The other kinds fall by two steps a frame.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kTumblingSpritesSection, 65);

inline constexpr int32_t kTumblingSpritesEffectId = 0x2c;
inline constexpr int32_t kTumblingSpriteCount = 4;

// One 52-byte part, not cleared by the entry. Part 0 is the header (kind, point, alpha,
// frames left and counter); the others are the sprites.
struct Effect2CData : guest::Record<Effect2CData, 52> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // header only
  GUEST_FIELD(float, x, 0x04);       // header: the point; a sprite: its offset from it
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, velocity_x, 0x10);  // sprites only, from here to the turn: the sway
  GUEST_FIELD(float, velocity_y, 0x14);  // the fall
  GUEST_FIELD(float, roll, 0x18);        // degrees, about the view axis
  GUEST_FIELD(float, phase, 0x1C);       // the wander, in degrees
  GUEST_FIELD(float, turn, 0x20);        // degrees, about the vertical
  GUEST_FIELD(int32_t, alpha, 0x24);     // header only, from here on; the draw uses its low byte
  GUEST_FIELD(int32_t, frames_left, 0x28);
  GUEST_FIELD(int32_t, counter, 0x2C);
};

// The overlay's read-only constants, as its image brings them.
GUEST_DATA(kTumblingSpritesSection, 0xE0058780, effect_2c_fade_in_rate, guest::Global<double>)
GUEST_DATA(kTumblingSpritesSection, 0xE0058788, effect_2c_fade_out_factor, guest::Global<double>)
GUEST_DATA(kTumblingSpritesSection, 0xE0058790, effect_2c_sway_gain, guest::Global<double>)
GUEST_DATA(kTumblingSpritesSection, 0xE0058798, effect_2c_kind_0_sway_damping, guest::Global<double>)
GUEST_DATA(kTumblingSpritesSection, 0xE00587A0, effect_2c_fall_tumble, guest::Global<double>)  // kind 0's fall damping
GUEST_DATA(kTumblingSpritesSection, 0xE00587A8, effect_2c_fall_damping, guest::Global<double>)
GUEST_DATA(kTumblingSpritesSection, 0xE00587B0, effect_2c_sway_damping, guest::Global<double>)  // the other kinds'

// (kind, x, y, z)
void effect_2c_main(guest::Rdram rdram, int32_t kind, float x, float y, float z);
void effect_2c_init(guest::Rdram rdram, EffectObject effect);
void effect_2c_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_2c_render(guest::Rdram rdram, EffectObject effect);
void effect_2c_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
