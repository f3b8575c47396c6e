#pragma once

// Effect 0x7b, the tilted figure: one figure of three display lists (the middle one chosen
// by a variant number), turned to face the camera and tilted in its own plane. Kinds 0 and
// 1 also start a band of sprites (effect 0x72, kind 3) that the figure keeps placed round
// itself while at least 16 frames are left and dismisses when it ends; kind 0 also starts
// effect 0x24 once. Kinds 2 and above draw no figure and start nothing.

#include "data/effect_overlays.h"
#include "effect_overlays/sprite_band.h"
#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kTiltedFigureSection, 142);

inline constexpr int32_t kTiltedFigureEffectId = 0x7B;
// The effects it starts.
inline constexpr int32_t kTiltedFigureBandEffectId = 0x72, kTiltedFigureSparkEffectId = 0x24;

struct Effect7bPart : guest::Record<Effect7bPart, 56> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(int32_t, life, 0x10);  // frames left
  GUEST_FIELD(int32_t, age, 0x14);
  GUEST_FIELD(float, scale, 0x18);
  GUEST_FIELD(uint32_t, band, 0x1C);    // the effect 0x72 instance, or 0
  GUEST_FIELD(float, tilt, 0x20);       // degrees in the figure's plane
  GUEST_FIELD(float, heading, 0x24);    // degrees from facing the camera
  GUEST_FIELD(uint8_t, variant, 0x34);  // picks the middle list
};

// The overlay's data, as its image brings it: the figure's lists, in segment 9.
GUEST_DATA(kTiltedFigureSection, 0xE0112630, tilted_figure_last_list, guest::Global<uint32_t>)
GUEST_DATA(kTiltedFigureSection, 0xE0112638, tilted_figure_first_list, guest::Global<uint32_t>)
// By variant; its length is the data's own.
GUEST_DATA(kTiltedFigureSection, 0xE0112640, kTiltedFigureMiddleLists, guest::addr_t)

// (kind, x, y, z, scale, duration: 0 or less lasts until ended): the instance
EffectObject effect_7b_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t duration);
void effect_7b_init(guest::Rdram rdram, EffectObject effect);
void effect_7b_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_7b_render(guest::Rdram rdram, EffectObject effect);
// (mode: 0 faces the current camera, any other a camera yaw of 0, the record): the
// figure's matrix loaded, pushing the one before
void effect_7b_push_matrix(guest::Rdram rdram, int32_t mode, Effect7bPart part);
void effect_7b_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
