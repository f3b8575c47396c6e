#pragma once

// Effect 0x85, the afterimage shape: a shape at a point, turned to face the camera and
// then by three angles of its own, drawn three times: an afterimage with the last frame's
// angles and size at half the outer alpha, the shape again at its current angles, and a
// core at the core alpha, in two colour sets. Kind 1 turns, pulses and swings its colours
// and outer alpha on sines of the age; the other kinds stay still and only fade. A depth
// flag its holder may clear picks render modes without the depth comparison. A duration
// of 0 or less gives 1000, which does not count down; the end request then leaves it 16
// more frames.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kAfterimageShapeSection, 152);

inline constexpr int32_t kAfterimageShapeEffectId = 0x85;

struct Effect85Part : guest::Record<Effect85Part, 88> {
  using Record::Record;
  GUEST_FIELD(int16_t, depth_tested, 0x00);  // non-zero: the render modes with the depth comparison
  GUEST_FIELD(int16_t, kind, 0x02);          // 1 animates
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(int32_t, life, 0x10);  // frames left
  GUEST_FIELD(int32_t, age, 0x14);
  GUEST_ARRAY(int32_t, prim, 0x18, 3);  // colour A: red, green, blue, drawn limited to 0..255
  GUEST_FIELD(int32_t, core_alpha, 0x24);
  GUEST_ARRAY(int32_t, env, 0x28, 3);       // colour B
  GUEST_FIELD(int32_t, outer_alpha, 0x34);  // 0 draws the core alone
  GUEST_FIELD(float, size, 0x38);
  GUEST_ARRAY(float, angle, 0x3C, 3);
  GUEST_ARRAY(float, last_angle, 0x48, 3);  // the previous frame's, for the afterimage
  GUEST_FIELD(float, last_size, 0x54);
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kAfterimageShapeSection, 0xE0126BC0, afterimage_shape_core_list, guest::Global<uint32_t>)
GUEST_DATA(kAfterimageShapeSection, 0xE0126BC4, afterimage_shape_list, guest::Global<uint32_t>)
GUEST_DATA(kAfterimageShapeSection, 0xE0126BC8, afterimage_shape_setup_list, guest::Global<uint32_t>)  // drawn first
// The rates and factors of kind 1's animation, in the order of the names below.
GUEST_DATA(kAfterimageShapeSection, 0xE0126BD0, afterimage_shape_animation, guest::GlobalArray<double, 12>)
GUEST_DATA(kAfterimageShapeSection, 0xE0126C30, afterimage_shape_trail_size, guest::Global<double>)
GUEST_DATA(kAfterimageShapeSection, 0xE0126C38, afterimage_shape_shape_size, guest::Global<double>)  // and the core's

// The entries of afterimage_shape_animation: the outer alpha's rate, the second and third
// angles' factors, the rates of colour A's and colour B's channels, and the size's rate,
// swing and base.
enum AfterimageShapeRate : int32_t {
  kAfterimageOuterRate,
  kAfterimageSecondTurn,
  kAfterimageThirdTurn,
  kAfterimagePrimRates,                            // 3 entries
  kAfterimageEnvRates = kAfterimagePrimRates + 3,  // 3 entries
  kAfterimageSizeRate = kAfterimageEnvRates + 3,
  kAfterimageSizeSwing,
  kAfterimageSizeBase,
};

// (kind, x, y, z, size, duration in frames): the instance
EffectObject effect_85_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float size, int32_t duration);
void effect_85_init(guest::Rdram rdram, EffectObject effect);
void effect_85_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_85_render(guest::Rdram rdram, EffectObject effect);
void effect_85_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
