#pragma once

// Effect 0x7a, the thrown flipbook sprite: a camera-facing sprite thrown with a random
// velocity that falls under gravity, spins in its own plane and plays a five-row strip of
// 32 x 32 cells forward or backward at a random rate, each frame blending a cell with the
// next; kinds 2 and above bounce on the ground (y = 0). Odd kinds take the strip's second
// column, and on its fourth row they add a flash over the sprite. It fades over its last
// 16 frames.

#include "data/effect_overlays.h"
#include "effects_maps/effects.h"
#include "entities_models/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kThrownFlipbookSection, 141);

inline constexpr int32_t kThrownFlipbookEffectId = 0x7A;

struct Effect7aPart : guest::Record<Effect7aPart, 92> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(int32_t, life, 0x10);  // frames left
  GUEST_FIELD(int32_t, age, 0x14);
  GUEST_ARRAY(int32_t, prim_rgba, 0x18, 4);  // low bytes drawn
  GUEST_ARRAY(int32_t, env_rgb, 0x28, 3);
  GUEST_FIELD(int32_t, spare, 0x34);  // kept, not read
  GUEST_FIELD(float, scale, 0x38);
  GUEST_FIELD(float, spin, 0x3C);       // degrees
  GUEST_FIELD(float, spin_rate, 0x40);  // degrees a frame
  GUEST_FIELD(float, phase, 0x44);      // 0 to 1 through the strip
  GUEST_FIELD(float, phase_rate, 0x48);
  GUEST_FIELD(float, velocity_x, 0x4C);
  GUEST_FIELD(float, velocity_y, 0x50);
  GUEST_FIELD(float, velocity_z, 0x54);
  GUEST_FIELD(float, gravity, 0x58);  // added to velocity y each frame
};

// The overlay's data, as its image brings it.
GUEST_DATA(kThrownFlipbookSection, 0xE01108B0, thrown_flipbook_sprite_list, guest::Global<uint32_t>)  // segment 9
GUEST_DATA(kThrownFlipbookSection, 0xE01108B4, thrown_flipbook_setup_list, guest::Global<uint32_t>)
GUEST_DATA(kThrownFlipbookSection, 0xE01108C0, thrown_flipbook_rate_unit, guest::Global<double>)
GUEST_DATA(kThrownFlipbookSection, 0xE01108C8, thrown_flipbook_bounce, guest::Global<double>)

// (kind, x, y, z, scale, duration: 0 or less lasts until ended): the instance
EffectObject effect_7a_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t duration);
void effect_7a_init(guest::Rdram rdram, EffectObject effect);
void effect_7a_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_7a_render(guest::Rdram rdram, EffectObject effect);
void effect_7a_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
