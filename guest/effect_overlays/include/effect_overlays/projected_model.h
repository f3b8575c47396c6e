#pragma once

// Effect 0x13: one textured model drawn at the screen point a world position projects to,
// under a perspective of its own (30 degrees in mode 0, 130 in mode 1), so it keeps its
// size on screen. Its two tiles scroll, its colour steps through an eight-entry table, it
// fades in over 10 frames and out over its last 6, and its size pulses round a base.

#include "data/effect_overlays.h"
#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kProjectedModelSection, 41);

inline constexpr int32_t kProjectedModelEffectId = 0x13;

struct Effect13Data : guest::Record<Effect13Data, 96> {
  using Record::Record;
  GUEST_FIELD(int32_t, mode, 0x00);
  GUEST_FIELD(float, x, 0x04);  // the world position
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, screen_x, 0x10);  // the projection's x / w
  GUEST_FIELD(float, screen_y, 0x14);
  GUEST_FIELD(float, screen_z, 0x18);  // kept 0 by the update
  GUEST_FIELD(float, size, 0x1C);
  GUEST_FIELD(float, base_size, 0x20);
  GUEST_FIELD(int32_t, alpha, 0x24);
  GUEST_FIELD(int32_t, frames_left, 0x28);
  GUEST_FIELD(int32_t, elapsed, 0x2C);
  GUEST_FIELD(int32_t, tile0_s, 0x30);
  GUEST_FIELD(int32_t, tile0_s_step, 0x34);
  GUEST_FIELD(int32_t, tile1_s, 0x38);
  GUEST_FIELD(int32_t, tile1_s_step, 0x3C);
  GUEST_FIELD(int32_t, tile0_t, 0x40);  // kept at 0 or more
  GUEST_FIELD(int32_t, tile0_t_step, 0x44);
  GUEST_FIELD(int32_t, tile1_t, 0x48);
  GUEST_FIELD(int32_t, tile1_t_step, 0x4C);
  GUEST_FIELD(float, drift, 0x50);  // advanced by its step; not drawn
  GUEST_FIELD(float, drift_step, 0x54);
  GUEST_FIELD(float, angle, 0x58);  // advanced by its step; not drawn
  GUEST_FIELD(float, angle_step, 0x5C);
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kProjectedModelSection, 0xE00269F0, effect_13_model_lists, guest::GlobalArray<uint32_t, 2>)  // by mode
GUEST_DATA(kProjectedModelSection, 0xE00269F8, effect_13_setup_lists, guest::GlobalArray<uint32_t, 2>)
GUEST_DATA(kProjectedModelSection, 0xE0026A00, effect_13_colours,
           guest::GlobalArray<uint8_t, 24>)                                                   // 8 x red, green, blue
GUEST_DATA(kProjectedModelSection, 0xE0026A20, effect_13_base_factor, guest::Global<double>)  // modes other than 1
GUEST_DATA(kProjectedModelSection, 0xE0026A28, effect_13_shrink, guest::Global<double>)       // mode 0's last 10 frames
GUEST_DATA(kProjectedModelSection, 0xE0026A30, effect_13_wide_pulse_depth, guest::Global<double>)  // mode 1
GUEST_DATA(kProjectedModelSection, 0xE0026A38, effect_13_wide_pulse_rate, guest::Global<double>)
GUEST_DATA(kProjectedModelSection, 0xE0026A40, effect_13_pulse_depth, guest::Global<double>)  // the other modes
GUEST_DATA(kProjectedModelSection, 0xE0026A48, effect_13_pulse_rate, guest::Global<double>)

// (mode, x, y, z, base size, duration in frames)
void effect_13_main(guest::Rdram rdram, int32_t mode, float x, float y, float z, float size, int32_t duration);
void effect_13_init(guest::Rdram rdram, EffectObject effect);
void effect_13_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_13_render(guest::Rdram rdram, EffectObject effect);
void effect_13_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
