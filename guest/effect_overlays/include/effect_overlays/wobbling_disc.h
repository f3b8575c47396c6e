#pragma once

// Effect 0x29, the wobbling disc: a flat camera-facing disc of twenty rim points round a
// centre, lifted above a point and joined to it by a two-triangle tail. Its radius eases
// toward a target and pulses with the frame counter, and each rim point wobbles on two
// slow waves of its own. The instance is held at life 100 until its owner (who gets the
// instance through the entry's last argument) stores a lower life; from then on the life
// counts down, a closing triangle replaces the tail, the disc rises a unit a frame and
// the instance ends when the life falls below 0.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kWobblingDiscSection, 63);

inline constexpr int32_t kWobblingDiscEffectId = 0x29;
inline constexpr int32_t kWobblingDiscRimPoints = 20;
inline constexpr int32_t kWobblingDiscHeldLife = 100;  // not counted down

// The one 204-byte part, not cleared by the entry; the update writes the rim, the
// sideways offset and the lift before the first draw.
struct Effect29Data : guest::Record<Effect29Data, 204> {
  using Record::Record;
  GUEST_FIELD(int32_t, argument, 0x00);  // the entry's first argument, read by nobody
  GUEST_FIELD(float, x, 0x04);           // the tail's tip
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, turn, 0x10);  // degrees, of the whole shape about the view axis
  GUEST_FIELD(float, target_radius, 0x14);
  GUEST_FIELD(float, radius, 0x18);
  GUEST_FIELD(int32_t, frames_left, 0x1C);  // held at 100; counts down once below
  GUEST_FIELD(int32_t, frame_counter, 0x20);
  // Rim point i in the disc's plane.
  GUEST_STRIDED_ARRAY(float, rim_x, 0x24, kWobblingDiscRimPoints, 8);
  GUEST_STRIDED_ARRAY(float, rim_y, 0x28, kWobblingDiscRimPoints, 8);
  GUEST_FIELD(float, sideways, 0xC4);  // of the disc's centre, 0 every frame
  GUEST_FIELD(float, lift, 0xC8);      // of the disc's centre above the tip
};

// The overlay's read-only constants, as its image brings them.
GUEST_DATA(kWobblingDiscSection, 0xE0052A80, effect_29_wobble_strength,
           guest::Global<double>)  // of the pulse and the rim's waves
GUEST_DATA(kWobblingDiscSection, 0xE0052A88, effect_29_lift_per_radius, guest::Global<double>)  // the held disc's lift

// (a word, x, y, z of the tip, target radius, turn in degrees, the word that receives
// the instance)
void effect_29_main(guest::Rdram rdram, int32_t argument, float x, float y, float z, float target_radius, float turn,
                    guest::addr_t instance_out);
void effect_29_init(guest::Rdram rdram, EffectObject effect);
void effect_29_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_29_render(guest::Rdram rdram, EffectObject effect);
void effect_29_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
