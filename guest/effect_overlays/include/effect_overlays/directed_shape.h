#pragma once

// Effect 0x1f: one textured shape turned to point along a direction, moving back along it
// at a decaying speed, scaling by a constant factor a frame and scrolling its texture
// along itself. It fades in towards full alpha, and over its last frames fades out and
// slows again; it lives 17 updates. A zero direction makes no instance.

#include "data/effect_overlays.h"
#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kDirectedShapeSection, 53);

inline constexpr int32_t kDirectedShapeEffectId = 0x1F;

struct Effect1FData : guest::Record<Effect1FData, 124> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // not read
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, velocity_x, 0x10);
  GUEST_FIELD(float, velocity_y, 0x14);
  GUEST_FIELD(float, velocity_z, 0x18);
  static constexpr uint32_t kOrientation = 0x1C;  // a float matrix: rows side, up, direction, 1
  GUEST_FIELD(float, scroll, 0x5C);
  GUEST_FIELD(float, scroll_step, 0x60);
  GUEST_FIELD(float, scale, 0x64);
  GUEST_FIELD(int32_t, alpha, 0x68);
  GUEST_FIELD(int32_t, countdown, 0x6C);
  GUEST_FIELD(int32_t, age, 0x70);  // not read
  GUEST_ARRAY(uint8_t, colour, 0x74, 3);
  GUEST_ARRAY(uint8_t, second_colour, 0x77, 3);  // not read
  guest::addr_t orientation() const { return address() + kOrientation; }
};

// The overlay's read-only constants, as its image brings them.
GUEST_DATA(kDirectedShapeSection, 0xE003E870, effect_1f_start_scale, guest::Global<double>)  // on the size
GUEST_DATA(kDirectedShapeSection, 0xE003E878, effect_1f_fade_in, guest::Global<double>)
GUEST_DATA(kDirectedShapeSection, 0xE003E880, effect_1f_slowing, guest::Global<double>)  // while the alpha rises
GUEST_DATA(kDirectedShapeSection, 0xE003E888, effect_1f_fade_out, guest::Global<double>)
GUEST_DATA(kDirectedShapeSection, 0xE003E890, effect_1f_end_slowing, guest::Global<double>)
GUEST_DATA(kDirectedShapeSection, 0xE003E898, effect_1f_growth, guest::Global<double>)  // on the scale, a frame

// (kind, x, y, z, direction x, y, z, size): the instance, or 0 for a zero direction
EffectObject effect_1f_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float dx, float dy, float dz,
                            float size);
void effect_1f_init(guest::Rdram rdram, EffectObject effect);
void effect_1f_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_1f_render(guest::Rdram rdram, EffectObject effect);
void effect_1f_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
