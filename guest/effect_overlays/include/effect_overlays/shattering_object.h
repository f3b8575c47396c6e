#pragma once

// Effect 0x16: one object dropped from a point, spinning about two axes at random speeds
// under a random tilt and drawn whole, facing the camera at 1.5 times its size, until its
// height reaches the ground height; there it shatters into eight pieces, each a list of
// its own at its place inside the object, that fly apart in the facing plane, fall,
// tumble and fade, and the instance ends in the 21st update counted from the landing.

#include "data/effect_overlays.h"
#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kShatteringObjectSection, 44);

inline constexpr int32_t kShatteringObjectEffectId = 0x16;
inline constexpr int32_t kShatteringObjectPieces = 8;

// One 64-byte part. Part 0 is the object; parts 1 to 8 are its pieces.
struct Effect16Data : guest::Record<Effect16Data, 64> {
  using Record::Record;
  GUEST_FIELD(float, x, 0x00);  // the object: its position; a piece: its flight offset
  GUEST_FIELD(float, y, 0x04);
  GUEST_FIELD(float, z, 0x08);
  GUEST_FIELD(float, ground, 0x0C);          // object: the height at which it shatters
  GUEST_FIELD(float, velocity_x, 0x10);      // pieces
  GUEST_FIELD(float, vertical_speed, 0x14);  // both
  GUEST_FIELD(float, inner_x, 0x18);         // pieces: the piece's place inside the object
  GUEST_FIELD(float, inner_y, 0x1C);
  GUEST_FIELD(int32_t, frames_left, 0x20);  // object, from here on: after the landing
  GUEST_FIELD(int32_t, state, 0x24);        // 0 falling, 1 shattered
  GUEST_FIELD(int32_t, alpha, 0x28);        // its low byte is drawn
  GUEST_FIELD(float, spin_x, 0x2C);         // degrees; a piece: its first angle
  GUEST_FIELD(float, spin_y, 0x30);
  GUEST_FIELD(float, tilt, 0x34);  // degrees about z; a piece: its third angle
  GUEST_FIELD(float, spin_speed_x, 0x38);
  GUEST_FIELD(float, spin_speed_y, 0x3C);
};
inline constexpr int32_t kShatteringFalling = 0, kShattered = 1;

// The overlay's data, as its image brings it.
GUEST_DATA(kShatteringObjectSection, 0xE002C940, shattering_object_list, guest::Global<uint32_t>)  // the whole object
GUEST_DATA(kShatteringObjectSection, 0xE002C944, shattering_piece_lists, guest::GlobalArray<uint32_t, 8>)
// Half the horizontal launch speed of each piece.
GUEST_DATA(kShatteringObjectSection, 0xE002C964, shattering_piece_half_speeds, guest::GlobalArray<float, 8>)
// Each piece's place inside the object, x and y.
GUEST_DATA(kShatteringObjectSection, 0xE002C984, shattering_piece_places, guest::GlobalArray<float, 16>)
GUEST_DATA(kShatteringObjectSection, 0xE002C9D0, shattering_launch_unit,
           guest::Global<double>)  // a piece's upward speed unit
GUEST_DATA(kShatteringObjectSection, 0xE002C9D8, shattering_fall_step,
           guest::Global<double>)  // the object's speed change a frame
GUEST_DATA(kShatteringObjectSection, 0xE002C9E0, shattering_fade,
           guest::Global<double>)  // alpha factor, last 10 frames
GUEST_DATA(kShatteringObjectSection, 0xE002C9E8, shattering_piece_fall_step,
           guest::Global<double>)  // a piece's speed change
GUEST_DATA(kShatteringObjectSection, 0xE002C9F0, shattering_piece_drag,
           guest::Global<double>)  // a piece's horizontal factor

// (unused, x, y, z, ground height)
void effect_16_main(guest::Rdram rdram, int32_t unused, float x, float y, float z, float ground);
void effect_16_init(guest::Rdram rdram, EffectObject effect);
void effect_16_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_16_render(guest::Rdram rdram, EffectObject effect);
void effect_16_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
