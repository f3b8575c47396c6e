#pragma once

// Effect 0x20: one camera-facing billboard of four kinds, each a row of the overlay's
// table: its list, its chroma key, a grey, an environment colour and a base size. A second
// texture tile scrolls on. It lives until its owner ends it; its render sorts it by the
// depth of its point through the camera. The first instance drawn in a frame also sets the
// scrolling tile, the frame's colour image and the camera's scissor box.

#include "data/effect_overlays.h"
#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kKeyedBillboardSection, 54);

inline constexpr int32_t kKeyedBillboardEffectId = 0x20;
inline constexpr int32_t kKeyedBillboardKinds = 4;

struct Effect20Data : guest::Record<Effect20Data, 52> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, size, 0x10);
  GUEST_FIELD(int32_t, unused, 0x18);
  GUEST_FIELD(float, scroll_s, 0x1C);  // within 0 to 64
  GUEST_FIELD(float, scroll_s_step, 0x20);
  GUEST_FIELD(float, scroll_t, 0x24);  // within 0 to 128
  GUEST_FIELD(float, scroll_t_step, 0x28);
  GUEST_FIELD(float, scale_y, 0x2C);
  GUEST_FIELD(float, scale_x, 0x30);
};

// A kind's row of the overlay's table.
struct Effect20Kind : guest::Record<Effect20Kind, 16> {
  using Record::Record;
  GUEST_ARRAY(uint8_t, key_scale, 0x00, 3);  // red, green, blue
  GUEST_FIELD(uint8_t, key_centre, 0x03);    // all three channels
  GUEST_ARRAY(uint8_t, environment, 0x04, 3);
  GUEST_FIELD(uint8_t, grey, 0x07);
  GUEST_FIELD(uint8_t, base_size, 0x08);
  GUEST_FIELD(uint32_t, list, 0x0C);
};

// The overlay's data, as its image brings it; the frame stamp is written by the draw.
inline constexpr guest::GlobalRecordArray<Effect20Kind, kKeyedBillboardKinds> effect_20_kinds{0xE0040840};
GUEST_DATA(kKeyedBillboardSection, 0xE0040880, effect_20_frame_stamp, guest::Global<uint32_t>)
GUEST_DATA(kKeyedBillboardSection, 0xE0040890, effect_20_size_scale, guest::Global<double>)
GUEST_DATA(kKeyedBillboardSection, 0xE0040898, effect_20_near_window, guest::Global<double>)  // the upper bound of w
GUEST_DATA(kKeyedBillboardSection, 0xE00408A0, effect_20_far_window, guest::Global<double>)   // the lower bound of w

// (kind, x, y, z, size factor, the word that receives the instance or 0)
void effect_20_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float size, guest::addr_t out);
void effect_20_init(guest::Rdram rdram, EffectObject effect);
void effect_20_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_20_render(guest::Rdram rdram, EffectObject effect);
void effect_20_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
