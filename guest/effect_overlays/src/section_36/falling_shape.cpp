// Effect 0x0e, the falling tumbling shape that wraps round the player: the entry,
// update, render and draw of its overlay.

#include "effect_overlays/falling_shape.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "player_movement/player_record.h"

namespace game {

namespace {

// Drops a tumbling shape at a constant 3 units an update and keeps it near the player. The entry
// sets the motion, update advances position, tilt and spin until the life runs out, and render
// shifts the stored x and z by one window when the player has moved too far away, before it queues
// the draw. That shift is written back, so the next update carries on from the new place. The draw
// nests the tumble inside a camera-facing placement.
constexpr float kFallingLowTilt = 10.0f, kFallingHighTilt = 45.0f;
constexpr float kWindowHalf = 200.0f, kWindow = 400.0f;
constexpr uint32_t kFallingSetupList = 0x09000900, kFallingList = 0x090009E8;

Effect0EData falling_of(guest::Rdram rdram, EffectObject effect) { return effect_part<Effect0EData>(rdram, effect, 0); }

// The coordinate moved by the window towards the player's, when it lies more than half a
// window away (a strict test); one step a call.
float wrapped(float v, float player) {
  // A coordinate of 250 with the player at 0 becomes -150, on the other side of the player, while
  // exactly 200 stays. One at 650 becomes 250 and needs a second call to come within range.
  if (v - player > kWindowHalf)
    return v - kWindow;
  if (player - v > kWindowHalf)
    return v + kWindow;
  return v;
}

}  // namespace

void effect_0e_main(guest::Rdram rdram, float x, float y, float z, int32_t life) {
  const EffectObject effect =
      spawn_effect(rdram, kFallingShapeEffectId,
                   {call::effect_0e_init.address, call::effect_0e_update.address, call::effect_0e_render.address});
  const Effect0EData p = alloc_effect_parts<Effect0EData>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.x() = x;
  p.y() = y;
  p.z() = z;
  p.speed_x() = 0.0f;
  p.speed_y() = -3.0f;
  p.speed_z() = 0.0f;
  p.tilt() = 0.0f;
  p.spin() = 0.0f;
  p.tilt_speed() = 3.0f;
  // The flag is read before it is flipped below, so successive shapes spin in opposite directions.
  p.spin_speed() = data::falling_shape_alternation(rdram) != 0 ? -10.0f : 10.0f;
  p.frames_left() = life;
  const int32_t next = data::falling_shape_alternation(rdram) + 1;
  data::falling_shape_alternation(rdram) = next == 2 ? 0 : next;
}
GUEST_FUNCTION(kFallingShapeSection, 0xE001C000, effect_0e_main)

void effect_0e_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kFallingShapeSection, 0xE001C120, effect_0e_init)

void effect_0e_update(guest::Rdram rdram, EffectObject effect) {
  const Effect0EData p = falling_of(rdram, effect);
  const int32_t n = p.frames_left() - 1;
  p.frames_left() = n;
  // A life of 60 gives 60 moving updates, a fall of 180, and the next one destroys the effect. The
  // return keeps the code below from writing to a part whose effect has just been destroyed.
  if (n < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  p.x() = p.x() + p.speed_x();
  p.y() = p.y() + p.speed_y();
  p.tilt() = p.tilt() + p.tilt_speed();
  p.z() = p.z() + p.speed_z();
  // From the starting tilt of 0, two updates are held at 10 while the speed flips to -3 and back
  // to 3. After that the tilt climbs by 3 to 43, and the following 46 is cut to 45 and turned
  // back.
  if (p.tilt() < kFallingLowTilt) {
    p.tilt() = kFallingLowTilt;
    p.tilt_speed() = -p.tilt_speed();
  }
  if (p.tilt() > kFallingHighTilt) {
    p.tilt() = kFallingHighTilt;
    p.tilt_speed() = -p.tilt_speed();
  }
  p.spin() = p.spin() + p.spin_speed();
}
GUEST_FUNCTION(kFallingShapeSection, 0xE001C128, effect_0e_update)

DrawQueueEntry effect_0e_render(guest::Rdram rdram, EffectObject effect) {
  const Effect0EData p = falling_of(rdram, effect);
  const PlayerRecord player = player_record(rdram);
  // Height is left alone: x and z wrap independently, so the shape can change sides on one axis
  // while it keeps falling.
  if (const float x = wrapped(p.x(), player.pos_x()); x != p.x())
    p.x() = x;
  if (const float z = wrapped(p.z(), player.pos_z()); z != p.z())
    p.z() = z;
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 0, call::effect_0e_appendGfx.address});
}
GUEST_FUNCTION(kFallingShapeSection, 0xE001C200, effect_0e_render)

void effect_0e_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect0EData p = falling_of(rdram, effect);
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(kFallingSetupList));
  guest::Frame frame(rdram);
  const FloatMatrix t = frame.alloc<FloatMatrix>(), r = frame.alloc<FloatMatrix>(), m = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, t.address(), p.x(), p.y(), p.z());
  face_current_camera(rdram, r);
  fxlib::mtx_multiply(rdram, r.address(), t.address(), m.address());
  // This outer matrix carries the position. The tumble matrix loaded later holds rotations alone
  // and relies on this one still being in effect.
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
  gfx_append(rdram, gbi::set_prim_color(0x000000FF));
  // The three scratch matrices can be reused from here because the placement has already been
  // converted into its own slot.
  fxlib::mtx_rotate(rdram, t.address(), p.tilt(), 1.0f, 0.0f, 0.0f);
  fxlib::mtx_rotate(rdram, r.address(), p.spin(), 0.0f, 1.0f, 0.0f);
  fxlib::mtx_multiply(rdram, t.address(), r.address(), m.address());
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
  gfx_append(rdram, gbi::call_list(kFallingList));
  // Two matrices were loaded, so two pops are needed to restore the stack.
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kFallingShapeSection, 0xE001C30C, effect_0e_appendGfx)

}  // namespace game
