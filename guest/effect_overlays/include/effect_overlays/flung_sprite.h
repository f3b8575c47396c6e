#pragma once

// Effect 0x28, the flung sprite: one camera-facing sprite thrown out of a point. It
// starts a given distance (plus 16 units) out along a direction turned by an angle in
// the plane that faces the camera and sets off along that direction at one unit a
// frame; its horizontal speed drags, its vertical speed drops by a step a frame down to
// a floor, and it ends when its life runs out. The draw rolls it by the same angle and
// picks one of four sprites by the kind (0 or not) and the angle's sign.

#include "data/effect_overlays.h"
#include "game_data/effects.h"
#include "game_data/render_queue.h"
#include "guest/data.h"
#include "guest/global.h"
#include "guest/section.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

GUEST_SECTION(kFlungSpriteSection, 62);

inline constexpr int32_t kFlungSpriteEffectId = 0x28;

// The one 40-byte part; the entry leaves +0x14 as allocated and nobody reads it.
struct Effect28Data : guest::Record<Effect28Data, 40> {
  using Record::Record;
  GUEST_FIELD(int32_t, kind, 0x00);  // 0 or any other value: picks the sprite
  GUEST_FIELD(float, x, 0x04);
  GUEST_FIELD(float, y, 0x08);
  GUEST_FIELD(float, z, 0x0C);
  GUEST_FIELD(float, angle, 0x10);  // degrees: the roll, its sign also picks the sprite
  GUEST_FIELD(float, velocity_x, 0x18);
  GUEST_FIELD(float, velocity_y, 0x1C);
  GUEST_FIELD(float, velocity_z, 0x20);
  GUEST_FIELD(int32_t, frames_left, 0x24);
};

// The overlay's read-only constants, as its image brings them.
GUEST_DATA(kFlungSpriteSection, 0xE0050560, effect_28_drag, guest::Global<double>)  // on velocity x and z each frame
GUEST_DATA(kFlungSpriteSection, 0xE0050568, effect_28_fall_step,
           guest::Global<double>)  // taken from velocity y each frame
GUEST_DATA(kFlungSpriteSection, 0xE0050570, effect_28_fall_floor,
           guest::Global<double>)  // below it velocity y is set to -0.1

// (kind, x, y, z of the point, start distance, angle in degrees, life in frames)
void effect_28_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float distance, float angle,
                    int32_t life);
void effect_28_init(guest::Rdram rdram, EffectObject effect);
void effect_28_update(guest::Rdram rdram, EffectObject effect);
DrawQueueEntry effect_28_render(guest::Rdram rdram, EffectObject effect);
void effect_28_appendGfx(guest::Rdram rdram, EffectObject effect);

}  // namespace game
