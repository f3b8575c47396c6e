#pragma once

// Effect 0x40: a number of one or two glyphs on a badge at a world point, turned to the
// camera and drawn in the interface pass. It pops in over seven updates, rises, sways
// and tilts, damps its sway over its last 20 updates, slows and fades over its last 10,
// and ends after 47.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kNumberPopupSection, 85);

inline constexpr int32_t kNumberPopupEffectId = 0x40;
inline constexpr int32_t kNumberPopupPlainKind = 0, kNumberPopupBadgeOnlyKind = 2;

// Two 72-byte records: record 0 the popup, record 1 its moving badge.
struct Effect40Data : guest::Record<Effect40Data, 0x48> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // record 0
  GUEST_FIELD(float, x, 0x04);       // record 0: the world point; record 1: the offset from it
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, velocity_x, 0x10);
  GUEST_FIELD(float, velocity_y, 0x14);
  GUEST_FIELD(float, velocity_z, 0x18);
  GUEST_FIELD(float, tilt, 0x1C);  // degrees about z
  GUEST_FIELD(float, unused, 0x20);
  GUEST_FIELD(float, sway, 0x24);  // added to x when drawn
  GUEST_FIELD(int32_t, alpha, 0x28);
  GUEST_FIELD(int32_t, life, 0x2C);         // record 0
  GUEST_FIELD(int32_t, pop_in_step, 0x2C);  // record 1
  GUEST_FIELD(int32_t, frame_counter, 0x30);
  GUEST_FIELD(int32_t, delay, 0x34);
  GUEST_FIELD(float, scale_x, 0x38);
  GUEST_FIELD(float, scale_y, 0x3C);
  GUEST_FIELD(int32_t, magnitude, 0x40);  // record 0
  GUEST_FIELD(int32_t, negative, 0x44);   // record 0: 1 for a value below 0
};

// The overlay's read-only data, as its image brings it.
inline constexpr int32_t kNumberPopupMinusGlyph = 10;
GUEST_DATA(kNumberPopupSection, 0xE0080AC0, number_popup_glyphs,
           guest::GlobalArray<uint32_t, 11>)  // digits, then the minus
GUEST_DATA(kNumberPopupSection, 0xE0080AF0, number_popup_scale_x, guest::GlobalArray<float, 7>)
GUEST_DATA(kNumberPopupSection, 0xE0080B0C, number_popup_scale_y, guest::GlobalArray<float, 7>)
GUEST_DATA(kNumberPopupSection, 0xE0080B30, number_popup_sway_damping, guest::Global<double>)
GUEST_DATA(kNumberPopupSection, 0xE0080B38, number_popup_rise_slowing, guest::Global<double>)

// (kind, x, y, z, value): the new instance.
EffectObject effect_40_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, int32_t value);
void effect_40_init(guest::Rdram rdram, EffectObject effect);
void effect_40_update(guest::Rdram rdram, EffectObject effect);
void effect_40_render(guest::Rdram rdram, EffectObject effect);
void effect_40_render_ui(guest::Rdram rdram, EffectObject effect);
void effect_40_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
