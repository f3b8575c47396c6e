#pragma once

// Effect 0x1e: a number shown with up to 20 pieces that shoot out from a point in a fan
// in the vertical plane facing the camera, slow down and hang there. The pieces cycle
// through a 12-colour palette and grow and shrink over their first 40 frames; the lead
// piece, on the fan's centre line, also draws two shapes along its trail and the number
// in one or two digits. The owner receives the instance through a word and ends it by
// writing a value below 100 into the header's life; the pieces then fade and it ends.
// It is drawn in the effect system's UI pass: its world render queues nothing.

#include <type_traits>

#include "data/effect_overlays.h"
#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kCountedFanSection, 52);

inline constexpr int32_t kCountedFanEffectId = 0x1e;
inline constexpr int32_t kCountedFanMostPieces = 20;
inline constexpr int32_t kCountedFanHeld = 100;  // a life of this or more is held
inline constexpr int32_t kCountedFanPaletteColours = 12;
inline constexpr int32_t kCountedFanSizeSteps = 40, kCountedFanTrailSteps = 9;

// One 64-byte part. Part 0 is the header (the centre, the life, the age and the number);
// the others are the pieces.
struct Effect1EData : guest::Record<Effect1EData, 64> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // header; kept, read by nobody
  GUEST_FIELD(float, x, 0x04);       // header: the centre; a piece: its offset from it
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, trail_x, 0x10);  // pieces, from here to the velocity
  GUEST_FIELD(float, trail_y, 0x14);
  GUEST_FIELD(float, trail_z, 0x18);
  GUEST_FIELD(float, velocity_x, 0x1C);
  GUEST_FIELD(float, velocity_y, 0x20);
  GUEST_FIELD(float, velocity_z, 0x24);
  GUEST_FIELD(float, speed, 0x28);    // header: the launch speed, read by nobody after the entry
  GUEST_FIELD(int32_t, alpha, 0x2C);  // pieces: 0 to 255
  GUEST_FIELD(int32_t, life, 0x30);   // header, from here on except the size
  GUEST_FIELD(int32_t, age, 0x34);
  GUEST_FIELD(float, size, 0x38);  // pieces
  GUEST_FIELD(int32_t, number, 0x3C);
};

// The overlay's data, as its image brings it.
GUEST_DATA(kCountedFanSection, 0xE003CCA0, counted_fan_digit_lists, guest::GlobalArray<uint32_t, 10>)
GUEST_DATA(kCountedFanSection, 0xE003CCD0, counted_fan_size_steps, guest::GlobalArray<uint8_t, 40>)  // by age
GUEST_DATA(kCountedFanSection, 0xE003CCF8, counted_fan_palette, guest::GlobalArray<uint8_t, 36>)
GUEST_DATA(kCountedFanSection, 0xE003CD1C, counted_fan_trail_factors, guest::GlobalArray<float, 9>)  // by age
GUEST_DATA(kCountedFanSection, 0xE003CD40, counted_fan_fade, guest::Global<double>)  // alpha factor while ending
GUEST_DATA(kCountedFanSection, 0xE003CD48, counted_fan_ending_drag,
           guest::Global<double>)  // velocity factor while ending
GUEST_DATA(kCountedFanSection, 0xE003CD50, counted_fan_size_scale, guest::Global<double>)  // on the size steps

// The digits' table holds the digits 0 to 9 alone, so the numbers drawn are those of one
// digit or two, 0 to 99; the draw shows a number past either end (the entry takes any,
// and the header's word can be written) as the nearest of them.
inline constexpr int32_t kCountedFanDigits =
    static_cast<int32_t>(std::remove_cvref_t<decltype(data::counted_fan_digit_lists)>::kCount);
inline constexpr int32_t kCountedFanNumbers = kCountedFanDigits * kCountedFanDigits;

// (kind, centre x, y, z, launch speed, fan direction in degrees (0 up), the number, the
// word that receives the instance)
void effect_1e_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float speed, float direction,
                    int32_t number, guest::addr_t instance_out);
void effect_1e_init(guest::Rdram rdram, EffectObject effect);
void effect_1e_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_1e_render(guest::Rdram rdram, EffectObject effect);
void effect_1e_render_ui(guest::Rdram rdram, EffectObject effect);
void effect_1e_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
