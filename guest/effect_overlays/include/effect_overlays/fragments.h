#pragma once

// Effects 0x08 and 0x09, fragments that keep their own display matrix. Effect 0x08
// throws five fragments out of a point in a five-pointed star: each flies along its
// direction at a speed that decays every frame, rises, falls and tumbles forward for 60
// frames. Effect 0x09 slides one fragment away from a point and back, spinning and
// fading, for 15 frames; of type 0 it waits where it is until the player's action flag
// is set. Each update rebuilds a fragment's fixed-point matrix in its record; the draw
// copies it into the frame's next matrix slot.

#include "data/effect_overlays.h"
#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kScatteringFragmentsSection, 30);
GUEST_SECTION(kSlidingFragmentSection, 31);

inline constexpr int32_t kScatteringFragmentsEffectId = 0x08;
inline constexpr int32_t kSlidingFragmentEffectId = 0x09;

// The fields both effects' records share: a placed, scaled and turned fragment and its matrix.
template <class Derived>
struct FragmentFields : guest::Record<Derived, 152> {
  using guest::Record<Derived, 152>::Record;
  static constexpr uint32_t kSize = 152;
  GUEST_FIELD(int32_t, alive, 0x00);  // 1, 0 once the life has run out
  GUEST_FIELD(int16_t, life, 0x06);
  GUEST_FIELD(uint8_t, alpha, 0x08);
  GUEST_FIELD(float, x, 0x0C);
  GUEST_FIELD(float, y, 0x10);
  GUEST_FIELD(float, z, 0x14);
  GUEST_FIELD(float, scale_x, 0x18);
  GUEST_FIELD(float, scale_y, 0x1C);
  GUEST_FIELD(float, scale_z, 0x20);
  GUEST_FIELD(float, rotation_x, 0x24);  // degrees
  GUEST_FIELD(float, rotation_y, 0x28);
  GUEST_FIELD(float, rotation_z, 0x2C);
  static constexpr uint32_t kMatrix = 0x30;  // 64 bytes, fixed point, written by the update
  GUEST_FIELD(float, direction_x, 0x90);     // the sine of the wrapped angle
  GUEST_FIELD(float, direction_z, 0x94);     // its cosine
  guest::addr_t matrix() const { return this->address() + kMatrix; }
};

struct Effect08Data : FragmentFields<Effect08Data> {
  using FragmentFields::FragmentFields;
  GUEST_FIELD(float, speed, 0x70);  // horizontal
  GUEST_FIELD(float, unused_a, 0x74);
  GUEST_FIELD(float, unused_b, 0x78);
  GUEST_FIELD(float, unused_c, 0x7C);
  GUEST_FIELD(float, vertical_speed, 0x80);
  GUEST_FIELD(float, vertical_acceleration, 0x84);
  GUEST_FIELD(float, acceleration_change, 0x88);
  GUEST_FIELD(float, acceleration_change2, 0x8C);
};

struct Effect09Data : FragmentFields<Effect09Data> {
  using FragmentFields::FragmentFields;
  GUEST_FIELD(int16_t, type, 0x04);
  GUEST_FIELD(uint8_t, second_list, 0x09);  // bit 4 of a random number
  GUEST_FIELD(float, spin_factor, 0x70);
  GUEST_FIELD(float, slide_factor, 0x74);
  GUEST_FIELD(float, hold, 0x78);  // 1.0 until the slide turns back
  GUEST_FIELD(float, unused, 0x7C);
  GUEST_FIELD(float, slide_speed, 0x80);
  GUEST_FIELD(float, slide_change, 0x84);
  GUEST_FIELD(float, slide_change2, 0x88);
  GUEST_FIELD(float, slide_change3, 0x8C);
};

// The overlays' read-only data, as their images bring them.
GUEST_DATA(kScatteringFragmentsSection, 0xE0010710, scattering_fragments_drag,
           guest::Global<double>)  // on the speed, every frame

// (x, y, z, start angle in degrees)
void effect_08_main(guest::Rdram rdram, float x, float y, float z, float angle);
void effect_08_init(guest::Rdram rdram, EffectObject effect);
void effect_08_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_08_render(guest::Rdram rdram, EffectObject effect);
void effect_08_remove(guest::Rdram rdram, EffectObject effect);
void effect_08_appendGfx(guest::Rdram rdram, EffectObject effect);
void effect_08_move(guest::Rdram rdram, Effect08Data fragment);
void effect_08_build_matrix(guest::Rdram rdram, Effect08Data fragment);

// (type, x, y, z, angle A in degrees, side B: 0.0 turns the slide by +90 degrees)
void effect_09_main(guest::Rdram rdram, int32_t type, float x, float y, float z, float angle, float side);
void effect_09_init(guest::Rdram rdram, EffectObject effect);
void effect_09_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_09_render(guest::Rdram rdram, EffectObject effect);
void effect_09_remove(guest::Rdram rdram, EffectObject effect);
void effect_09_appendGfx(guest::Rdram rdram, EffectObject effect);
void effect_09_move(guest::Rdram rdram, Effect09Data fragment);
void effect_09_build_matrix(guest::Rdram rdram, Effect09Data fragment);

}  // namespace game
