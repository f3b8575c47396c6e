#pragma once

// The confetti (effect 0x44): small coloured pieces thrown out of a point in a ring that
// faces the camera (kinds 0 to 2 and, slowing and falling, 4 to 6: 12, 18 or 24 pieces),
// or 48 pieces raining down from above and thrown in again after 120 frames (kind 3).
// Each piece takes one of twelve colours by its index, flickers through three combiner
// settings and flips through sixteen texture frames; the effect fades over its last ten
// updates.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kConfettiSection, 89);

inline constexpr int32_t kConfettiEffectId = 0x44;
inline constexpr int32_t kConfettiRainKind = 3;
inline constexpr int32_t kConfettiKinds = 7;  // the list table has a word for each
inline constexpr int32_t kConfettiColours = 12;

// One 52-byte record: record 0 the effect, record i + 1 piece i. A piece's offsets and
// velocities lie in the camera-facing frame of the effect's point.
struct ConfettiData : guest::Record<ConfettiData, 52> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // record 0; a piece: a copy
  GUEST_FIELD(float, x, 0x04);       // record 0: the point; a piece: its offset
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, velocity_x, 0x10);  // a piece, per update
  GUEST_FIELD(float, velocity_y, 0x14);
  GUEST_FIELD(float, velocity_z, 0x18);
  GUEST_FIELD(float, fall, 0x1C);           // a piece: added to velocity y (kinds 4 and up)
  GUEST_FIELD(int32_t, life, 0x20);         // record 0: updates left
  GUEST_FIELD(int32_t, rain_timer, 0x20);   // a piece of kind 3: updates until it is thrown in again
  GUEST_FIELD(int32_t, age, 0x24);          // record 0
  GUEST_FIELD(int32_t, alpha, 0x28);        // record 0
  GUEST_FIELD(int32_t, count, 0x2C);        // record 0: the pieces
  GUEST_FIELD(int32_t, start_delay, 0x30);  // a piece: neither moved nor drawn while above 0
};

// The overlay's data, as its image brings it: the pieces' list by kind, their colours and
// the texture frame by age, the ring's tilts, the factors of a piece thrown in again, and
// the falling kinds' gravity and slowing.
GUEST_DATA(kConfettiSection, 0xE0088CC0, confetti_lists, guest::GlobalArray<uint32_t, 7>)
GUEST_DATA(kConfettiSection, 0xE0088CDC, confetti_colours, guest::GlobalArray<uint8_t, 36>)
GUEST_DATA(kConfettiSection, 0xE0088D00, confetti_frames, guest::GlobalArray<uint8_t, 6>)
GUEST_DATA(kConfettiSection, 0xE0088D08, confetti_tilts, guest::GlobalArray<uint8_t, 4>)
GUEST_DATA(kConfettiSection, 0xE0088D10, confetti_rain_drift, guest::Global<double>)
GUEST_DATA(kConfettiSection, 0xE0088D18, confetti_rain_spread, guest::Global<double>)
GUEST_DATA(kConfettiSection, 0xE0088D20, confetti_rain_rise, guest::Global<double>)
GUEST_DATA(kConfettiSection, 0xE0088D28, confetti_rain_depth, guest::Global<double>)
GUEST_DATA(kConfettiSection, 0xE0088D90, confetti_gravity_step, guest::Global<double>)
GUEST_DATA(kConfettiSection, 0xE0088D98, confetti_gravity, guest::Global<double>)
GUEST_DATA(kConfettiSection, 0xE0088DA0, confetti_slowing, guest::Global<double>)

// (a piece): a new random place and throw over the point, and 120 updates
void confetti_reset_piece(guest::Rdram rdram, ConfettiData piece);
// (kind, x, y, z, a word it does not read, life in updates): the instance
EffectObject confetti_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float unused, int32_t life);
void confetti_init(guest::Rdram rdram, EffectObject effect);
void confetti_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry confetti_render(guest::Rdram rdram, EffectObject effect);
void confetti_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
