#pragma once

// Effect 0x18, damage stars: a burst of spinning camera-facing stars out of a point,
// leaving against a direction in a cone, a fan or a full circle in the screen plane,
// their colours cycling through a table; the type chooses how they leave, how long
// they live and how their velocity, spin and alpha change.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kDamageStarsSection, 46);

inline constexpr int32_t kDamageStarsEffectId = 0x18;

// One 48-byte record a star; part 0's life and age govern the effect.
struct DamageStarsData : guest::Record<DamageStarsData, 0x30> {
  using Record::Record;
  GUEST_FIELD(int32_t, type, 0x00);
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, velocity_x, 0x10);
  GUEST_FIELD(float, velocity_y, 0x14);
  GUEST_FIELD(float, velocity_z, 0x18);
  GUEST_FIELD(float, spin, 0x1C);       // degrees about the viewing axis
  GUEST_FIELD(float, spin_rate, 0x20);  // degrees a frame
  GUEST_FIELD(int32_t, alpha, 0x24);
  GUEST_FIELD(int32_t, life, 0x28);
  GUEST_FIELD(int32_t, age, 0x2C);
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kDamageStarsSection, 0xE0030E90, damage_stars_colors,
           guest::GlobalArray<uint8_t, 36>)  // 12 x red, green, blue
GUEST_DATA(kDamageStarsSection, 0xE0030ED8, damage_stars_bob_drag,
           guest::Global<double>)                                                      // KA: type 2's sideways speed
GUEST_DATA(kDamageStarsSection, 0xE0030EE0, damage_stars_drag, guest::Global<double>)  // KB
GUEST_DATA(kDamageStarsSection, 0xE0030EE8, damage_stars_fade, guest::Global<double>)  // KC: on the alpha
GUEST_DATA(kDamageStarsSection, 0xE0030EF0, damage_stars_end_drag, guest::Global<double>)  // KD: the last five updates

// (type, origin x, y, z, direction x, y, z, count)
void damage_stars_main(guest::Rdram rdram, int32_t type, float x, float y, float z, float dx, float dy, float dz,
                       int32_t count);
void damage_stars_init(guest::Rdram rdram, EffectObject effect);
void damage_stars_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry damage_stars_render(guest::Rdram rdram, EffectObject effect);
void damage_stars_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
