// Effect 0x28, the flung sprite: the entry, update, render and draw of its overlay.

#include "effect_overlays/flung_sprite.h"
#include "../overlay_forms.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/frame.h"

namespace game {

namespace {

// Throws a single sprite outwards from a point, in the plane facing the camera, and lets it slow
// and fall until its life runs out. The entry turns an angle into a unit direction that serves
// both as the starting offset and as the first velocity. The update moves the sprite and then
// changes its velocity, and the append function, queued by the render callback, rolls the picture
// by the same stored angle. The camera yaw shapes the path at spawn alone; the draw faces the
// camera anew.
constexpr float kStartBeyond = 16.0f;
constexpr float kFloorSpeed = -0.1f;  // 0xBDCCCCCD
// The sprite's list by the kind (0, other) and the angle (above 0, not).
constexpr uint32_t kFlungSpriteLists[2][2] = {{0x09000200, 0x090002C8}, {0x09000390, 0x09000460}};

Effect28Data flung_of(guest::Rdram rdram, EffectObject effect) { return effect_part<Effect28Data>(rdram, effect, 0); }

}  // namespace

void effect_28_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float distance, float angle,
                    int32_t life) {
  const EffectObject effect =
      spawn_effect(rdram, kFlungSpriteEffectId,
                   {call::effect_28_init.address, call::effect_28_update.address, call::effect_28_render.address});
  const Effect28Data s = alloc_effect_parts<Effect28Data>(rdram, effect, 1, EffectBlock::kAsAllocated);
  s.kind() = kind;
  // The direction: the up vector turned by the angle about the axis the camera looks
  // along, the second row of that turn.
  const float sy = fxlib::sin_deg(rdram, current_camera_yaw(rdram));
  const float cy = fxlib::cos_deg(rdram, current_camera_yaw(rdram));
  guest::Frame frame(rdram);
  const FloatMatrix turn = frame.alloc<FloatMatrix>();
  // The axis is horizontal and follows the camera yaw, so the throw is sideways or upwards as seen
  // on screen. An angle of 0 leaves the up vector (0, 1, 0): with a distance of 20 the sprite
  // starts 36 above y and moves up at 1 a frame.
  fxlib::mtx_rotate(rdram, turn.address(), -angle, sy, 0.0f, -cy);
  const float d = distance + kStartBeyond;
  s.x() = d * turn.m(1, 0) + x;
  s.y() = d * turn.m(1, 1) + y;
  s.z() = d * turn.m(1, 2) + z;
  s.velocity_x() = turn.m(1, 0);
  s.velocity_y() = turn.m(1, 1);
  s.velocity_z() = turn.m(1, 2);
  s.angle() = angle;
  s.frames_left() = life;
}
GUEST_FUNCTION(kFlungSpriteSection, 0xE0050000, effect_28_main)

void effect_28_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kFlungSpriteSection, 0xE00501D0, effect_28_init)

void effect_28_update(guest::Rdram rdram, EffectObject effect) {
  const Effect28Data s = flung_of(rdram, effect);
  s.frames_left() = s.frames_left() - 1;
  // A life of 30 gives 30 moving updates and is destroyed in the 31st; a life of 0 ends in the
  // first update, before any movement.
  if (s.frames_left() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  const double drag = data::effect_28_drag(rdram);
  // The old velocity is copied first, so the move and the new speeds are all worked out from the
  // same values.
  const float vx = s.velocity_x(), vy = s.velocity_y(), vz = s.velocity_z();
  s.x() = s.x() + vx;
  s.y() = s.y() + vy;
  s.z() = s.z() + vz;
  s.velocity_y() = static_cast<float>(static_cast<double>(vy) - data::effect_28_fall_step(rdram));
  s.velocity_x() = scaled(vx, drag);
  // The test looks at the speed after this frame's fall step. A speed below the limit is replaced
  // by -0.1 and not by the limit itself. Drag is applied to x and z but not to the vertical speed.
  if (data::effect_28_fall_floor(rdram) > static_cast<double>(s.velocity_y()))
    s.velocity_y() = kFloorSpeed;
  s.velocity_z() = scaled(vz, drag);
}
GUEST_FUNCTION(kFlungSpriteSection, 0xE00501D8, effect_28_update)

DrawQueueEntry effect_28_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 0, call::effect_28_appendGfx.address});
}
GUEST_FUNCTION(kFlungSpriteSection, 0xE00502C4, effect_28_render)

void effect_28_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect28Data s = flung_of(rdram, effect);
  open_effect_gfx(rdram, effect);
  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, placed.address(), s.x(), s.y(), s.z());
  face_current_camera(rdram, step);
  fxlib::mtx_multiply(rdram, step.address(), placed.address(), placed.address());
  // The roll is put in front of the facing turn, so it spins the sprite within its own plane.
  fxlib::mtx_rotate(rdram, step.address(), s.angle(), 0.0f, 0.0f, 1.0f);
  fxlib::mtx_multiply(rdram, step.address(), placed.address(), placed.address());
  // The load flag replaces the current matrix instead of multiplying onto it. It still pushes,
  // which is why one pop follows.
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, placed)));
  // An angle of 0, -0 or NaN is not above 0.
  const int kind_column = s.kind() == 0 ? 0 : 1, angle_row = s.angle() > 0.0f ? 0 : 1;
  // The table is indexed by angle first and kind second: kind 3 with angle -30 picks row 1, column
  // 1, which is 0x09000460.
  gfx_append(rdram, gbi::call_list(kFlungSpriteLists[angle_row][kind_column]));
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kFlungSpriteSection, 0xE0050308, effect_28_appendGfx)

}  // namespace game
