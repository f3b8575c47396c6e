#pragma once

// Effect 0x61, the fright jar: a camera-facing shape of 22 animated vertices (ten rows of
// two triangles) at a point, mirrored in x, textured with two scrolling colour-indexed
// images of its graphics; each row has its own texture bands and its own alpha, falling
// from the bottom row to the top. The vertex animation runs backwards from frame 54 to
// frame 0 as it ages, and an environment alpha cycles through a 16-entry table. It fades
// in over its first 16 frames and out over its last 16.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kFrightJarSection, 118);

inline constexpr int32_t kFrightJarEffectId = 0x61;
inline constexpr int32_t kFrightJarHeldLife = 1000;  // at or above it the life does not count down

// The one part.
struct FrightJarPart : guest::Record<FrightJarPart, 44> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // read by nobody
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(int32_t, life, 0x10);  // frames left
  GUEST_FIELD(int32_t, age, 0x14);
  GUEST_ARRAY(int32_t, rgb, 0x18, 3);  // the primitive colour's; their low bytes are drawn
  GUEST_FIELD(int32_t, alpha, 0x24);
  GUEST_FIELD(float, size, 0x28);
};

// The overlay's read-only data, as its image brings it.
GUEST_DATA(kFrightJarSection, 0xE00C2990, fright_jar_env_alpha, guest::GlobalArray<uint8_t, 16>)  // by age, cycling
GUEST_DATA(kFrightJarSection, 0xE00C29A0, fright_jar_size_factor, guest::Global<double>)  // the scale argument's

// (kind, x, y, z, scale, duration: 0 or less lasts until the end request): the instance
EffectObject fright_jar_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale,
                             int32_t duration);
void fright_jar_init(guest::Rdram rdram, EffectObject effect);
void fright_jar_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry fright_jar_render(guest::Rdram rdram, EffectObject effect);
void fright_jar_empty(guest::Rdram rdram, EffectObject effect);
void fright_jar_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
