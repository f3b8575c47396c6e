#pragma once

// Effect 0x48: a label image drawn in the interface pass. Kinds 0 to 4 (the action
// ratings) put it in the world turned to the camera: it drifts out sideways and upwards,
// braking, and swells in through a short scale sequence; a stage request swaps it for the
// next label (at most the third) with a second sequence. Kinds 5 and up draw a tinted
// image on the screen that slides in from the left edge. The label's primitive depth falls
// with its phase. A time left of 100 or more does not count down, so the owner ends such a
// label by lowering it.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kPopupLabelSection, 93);

inline constexpr int32_t kPopupLabelEffectId = 0x48;
// Kinds from this one up are drawn on the screen.
inline constexpr int32_t kPopupLabelScreenKinds = 5;
inline constexpr int32_t kPopupLabelVariants = 5;
// A time left at or above this does not count down.
inline constexpr int32_t kPopupLabelUnlimited = 100;
// The phase a stage request restarts at.
inline constexpr int32_t kPopupLabelSecondStage = 100;

// One 56-byte record.
struct Effect48Data : guest::Record<Effect48Data, 56> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);
  GUEST_FIELD(int32_t, variant, 0x04);  // the label: an index of the list tables
  GUEST_FIELD(float, x, 0x08);          // world kinds: the world point; screen kinds: pixels
  GUEST_FIELD(float, y, 0x0C);
  GUEST_FIELD(float, z, 0x10);
  GUEST_FIELD(int32_t, alpha, 0x14);
  GUEST_FIELD(int32_t, time_left, 0x18);
  GUEST_FIELD(int32_t, phase, 0x1C);
  GUEST_FIELD(int32_t, stage_request, 0x20);  // non-zero: the update starts the second stage
  GUEST_FIELD(int32_t, visible, 0x24);        // 0 draws nothing
  GUEST_FIELD(float, scale, 0x28);            // world kinds
  GUEST_FIELD(float, velocity_x, 0x30);       // per frame
  GUEST_FIELD(float, velocity_y, 0x34);
};

// The overlay's read-only data, as its image brings it.
inline constexpr int32_t kPopupLabelOpeningSteps = 8, kPopupLabelSecondSteps = 7;
inline constexpr int32_t kPopupLabelColourRowBytes = 6;  // primitive red, green, blue, then environment
GUEST_DATA(kPopupLabelSection, 0xE0090A40, popup_label_first_lists, guest::GlobalArray<uint32_t, 5>)
GUEST_DATA(kPopupLabelSection, 0xE0090A54, popup_label_second_lists, guest::GlobalArray<uint32_t, 5>)
GUEST_DATA(kPopupLabelSection, 0xE0090A68, popup_label_opening_scales, guest::GlobalArray<uint8_t, 8>)
GUEST_DATA(kPopupLabelSection, 0xE0090A70, popup_label_second_scales, guest::GlobalArray<uint8_t, 7>)
GUEST_DATA(kPopupLabelSection, 0xE0090A78, popup_label_screen_colours, guest::GlobalArray<uint8_t, 36>)
// A row of colours a screen kind; the kinds past the world's and the screen's have none.
inline constexpr int32_t kPopupLabelScreenColourRows =
    static_cast<int32_t>(decltype(data::popup_label_screen_colours)::kCount) / kPopupLabelColourRowBytes;
inline constexpr int32_t kPopupLabelKinds = kPopupLabelScreenKinds + kPopupLabelScreenColourRows;
GUEST_DATA(kPopupLabelSection, 0xE0090AA0, popup_label_opening_scale,
           guest::Global<double>)  // a step to the label's scale
GUEST_DATA(kPopupLabelSection, 0xE0090AA8, popup_label_second_scale, guest::Global<double>)
GUEST_DATA(kPopupLabelSection, 0xE0090AB0, popup_label_last_braking,
           guest::Global<double>)  // world kinds, last 5 frames
GUEST_DATA(kPopupLabelSection, 0xE0090AB8, popup_label_screen_braking, guest::Global<double>)
GUEST_DATA(kPopupLabelSection, 0xE0090AC0, popup_label_screen_last_braking, guest::Global<double>)

// (kind, x, y, z, speed, duration: 0 or less lasts until the owner lowers the time left):
// the new instance.
EffectObject effect_48_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float speed, int32_t duration);
void effect_48_init(guest::Rdram rdram, EffectObject effect);
void effect_48_update(guest::Rdram rdram, EffectObject effect);
void effect_48_render(guest::Rdram rdram, EffectObject effect);
void effect_48_render_ui(guest::Rdram rdram, EffectObject effect);
void effect_48_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
