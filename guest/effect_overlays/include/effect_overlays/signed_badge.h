#pragma once

// Effect 0x56: a small badge turned to the camera and drawn in the interface pass: an
// icon of its mode, and beside it a plus or minus sign and one digit. The kind picks the
// mode and the number from the overlay's table. Over its first 33 frames the badge squashes
// and stretches through a fixed sequence of alphas and sizes (vertically first in mode 1,
// horizontally in the others) and is hidden from then on; it can drift by a velocity its
// owner sets, and ends when its life runs out.

#include "data/effect_overlays.h"
#include "effects_maps/effects.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kSignedBadgeSection, 107);

inline constexpr int32_t kSignedBadgeEffectId = 0x56;
// The mode whose sequence stretches vertically first.
inline constexpr int32_t kSignedBadgeUprightMode = 1;
inline constexpr int32_t kSignedBadgeSteps = 33, kSignedBadgeModes = 3, kSignedBadgeKinds = 10;

// One 68-byte record.
struct Effect56Data : guest::Record<Effect56Data, 68> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, scale, 0x10);   // of the whole badge
  GUEST_FIELD(int32_t, life, 0x14);  // frames left
  GUEST_FIELD(int32_t, age, 0x18);
  GUEST_FIELD(int32_t, mode, 0x1C);
  GUEST_FIELD(int32_t, number, 0x20);  // its sign and last digit are shown
  GUEST_FIELD(int32_t, alpha, 0x24);   // 255 draws opaque
  GUEST_FIELD(float, width, 0x28);     // the badge draws nothing while either size is 0
  GUEST_FIELD(float, height, 0x2C);
  GUEST_FIELD(float, velocity_x, 0x30);
  GUEST_FIELD(float, velocity_z, 0x34);
  GUEST_FIELD(float, velocity_y, 0x38);
  GUEST_FIELD(float, number_offset, 0x3C);  // up: zeroed by every update
  GUEST_FIELD(float, icon_offset, 0x40);
};

// A kind's row of the overlay's table.
struct SignedBadgeKind : guest::Record<SignedBadgeKind, 8> {
  using Record::Record;
  GUEST_FIELD(int32_t, mode, 0x00);
  GUEST_FIELD(int32_t, number, 0x04);
};

// The overlay's read-only data, as its image brings it: display lists in segment 9, the
// two sequences of (alpha, size step) byte pairs and their size factors.
GUEST_DATA(kSignedBadgeSection, 0xE00AC7B0, signed_badge_icon_lists, guest::GlobalArray<uint32_t, 3>)
GUEST_DATA(kSignedBadgeSection, 0xE00AC7BC, signed_badge_icon_shade_lists, guest::GlobalArray<uint32_t, 3>)
GUEST_DATA(kSignedBadgeSection, 0xE00AC7C8, signed_badge_digit_lists, guest::GlobalArray<uint32_t, 10>)
GUEST_DATA(kSignedBadgeSection, 0xE00AC7F0, signed_badge_minus_list, guest::Global<uint32_t>)
GUEST_DATA(kSignedBadgeSection, 0xE00AC7F4, signed_badge_plus_list, guest::Global<uint32_t>)
GUEST_DATA(kSignedBadgeSection, 0xE00AC7F8, signed_badge_wide_steps, guest::GlobalArray<uint8_t, 66>)
GUEST_DATA(kSignedBadgeSection, 0xE00AC83C, signed_badge_upright_steps, guest::GlobalArray<uint8_t, 66>)
inline constexpr guest::GlobalRecordArray<SignedBadgeKind, kSignedBadgeKinds> signed_badge_kinds{0xE00AC880};
GUEST_DATA(kSignedBadgeSection, 0xE00AC8D0, signed_badge_upright_factor, guest::Global<double>)
GUEST_DATA(kSignedBadgeSection, 0xE00AC8D8, signed_badge_wide_factor, guest::Global<double>)

// (kind, x, y, z, scale, life in frames): the instance
EffectObject effect_56_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t life);
void effect_56_init(guest::Rdram rdram, EffectObject effect);
void effect_56_update(guest::Rdram rdram, EffectObject effect);
void effect_56_render(guest::Rdram rdram, EffectObject effect);
void effect_56_render_ui(guest::Rdram rdram, EffectObject effect);
void effect_56_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
