#pragma once

// Effect 0x4b, the rising billboard: one camera-facing image, chosen by its type, that
// rises from a point ever faster, its speed growing by a step a frame up to 2 units a
// frame, until its life runs out. The end request is not taken.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kRisingBillboardSection, 96);

inline constexpr int32_t kRisingBillboardEffectId = 0x4b;
inline constexpr int32_t kRisingBillboardImages = 4;

// The one 36-byte part.
struct Effect4BData : guest::Record<Effect4BData, 36> {
  using Record::Record;
  GUEST_FIELD(int32_t, type, 0x00);  // the image, 0 to 3
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);  // raised by the speed every frame
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, speed, 0x10);
  GUEST_FIELD(float, speed_step, 0x14);
  GUEST_FIELD(float, scale, 0x18);  // in x and y
  GUEST_FIELD(int32_t, frames_left, 0x1C);
  GUEST_FIELD(int32_t, age, 0x20);
};

// The overlay's list of each image, as its image brings them.
GUEST_DATA(kRisingBillboardSection, 0xE00963E0, effect_4b_image_lists, guest::GlobalArray<uint32_t, 4>)

// (type, x, y, z, speed step, life in frames): the instance
EffectObject effect_4b_main(guest::Rdram rdram, int32_t type, float x, float y, float z, float speed_step,
                            int32_t life);
void effect_4b_init(guest::Rdram rdram, EffectObject effect);
void effect_4b_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_4b_render(guest::Rdram rdram, EffectObject effect);
void effect_4b_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
