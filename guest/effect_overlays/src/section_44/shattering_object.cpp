// Effect 0x16, the object that falls and shatters: the entry, update, render and draw
// of its overlay.

#include "effect_overlays/shattering_object.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Drops a spinning object until it reaches a given height, then replaces it with pieces that fly
// apart and fade. Part 0 is the object, with the state that picks the behaviour and the frame
// count and alpha for the whole effect; the other parts are the pieces, prepared at spawn but left
// untouched while the object falls. The update changes the state at landing and moves the pieces
// in that same call. The draw follows the state, showing either the single object or the pieces
// around the spot where it stopped.
constexpr int32_t kShatterParts = 1 + kShatteringObjectPieces;
constexpr int32_t kShatterFramesAfterLanding = 20, kShatterFadeFrames = 10;
constexpr float kShatterStartSpeed = -2.0f, kShatterObjectScale = 1.5f;
constexpr float kShatterFirstTurn = 10.0f, kShatterThirdTurn = 20.0f;
constexpr uint32_t kShatterSetupList = 0x09000C00;
// The low byte of both colours is zero, leaving room for the alpha that the draw ORs in.
constexpr uint32_t kShatterObjectColour = 0x666D7B00, kShatterPieceColour = 0x9696C800;

Effect16Data shattering_object_of(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect16Data>(rdram, effect, 0);
}

}  // namespace

// The unnamed second argument is ignored. ground is a height compared with y, not a distance to
// fall.
void effect_16_main(guest::Rdram rdram, int32_t, float x, float y, float z, float ground) {
  const EffectObject effect =
      spawn_effect(rdram, kShatteringObjectEffectId,
                   {call::effect_16_init.address, call::effect_16_update.address, call::effect_16_render.address});
  const Effect16Data o = alloc_effect_parts<Effect16Data>(rdram, effect, kShatterParts, EffectBlock::kAsAllocated);
  o.x() = x;
  o.y() = y;
  o.z() = z;
  o.ground() = ground;
  o.vertical_speed() = kShatterStartSpeed;
  // Does not run down during the fall, so the total lifetime is the fall time plus these frames.
  o.frames_left() = kShatterFramesAfterLanding;
  o.state() = kShatteringFalling;
  o.alpha() = 255;
  o.spin_x() = 0.0f;
  o.spin_y() = 0.0f;
  // Tilt is fixed for the fall, while the two spins start at zero and advance by their speeds. A
  // draw of 50 gives 20 degrees.
  o.tilt() = static_cast<float>(fxlib::game_rand_int(rdram, 60) - 30);
  o.spin_speed_x() = static_cast<float>(fxlib::game_rand_int(rdram, 60) - 30);
  // One random draw drives both spins: 20 degrees a frame about x goes with 5 about y.
  o.spin_speed_y() = static_cast<float>(static_cast<double>(o.spin_speed_x()) * 0.25);
  for (int32_t j = 1; j < kShatterParts; ++j) {
    const Effect16Data p = effect_part<Effect16Data>(rdram, effect, j);
    p.x() = 0.0f;
    p.y() = 0.0f;
    p.z() = 0.0f;
    p.velocity_x() = 2.0f * data::shattering_piece_half_speeds(rdram, j - 1);
    // The trailing 1.0 gives a piece an upward start even when the draw is 0.
    p.vertical_speed() = static_cast<float>(
        static_cast<double>(2 * fxlib::game_rand_int(rdram, 10)) * data::shattering_launch_unit(rdram) + 1.0);
    // The table is a flat list of x, y pairs and pieces count from 1, so piece 3 reads entries 4
    // and 5.
    p.inner_x() = data::shattering_piece_places(rdram, 2 * (j - 1));
    p.inner_y() = data::shattering_piece_places(rdram, 2 * (j - 1) + 1);
    p.spin_x() = 0.0f;
    p.tilt() = 0.0f;
  }
}
GUEST_FUNCTION(kShatteringObjectSection, 0xE002C000, effect_16_main)

void effect_16_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kShatteringObjectSection, 0xE002C234, effect_16_init)

void effect_16_update(guest::Rdram rdram, EffectObject effect) {
  const Effect16Data o = shattering_object_of(rdram, effect);
  if (o.state() == kShatteringFalling) {
    o.vertical_speed() =
        static_cast<float>(static_cast<double>(o.vertical_speed()) + data::shattering_fall_step(rdram));
    // Speed changes before the height does, so the first step already includes one fall step.
    o.y() = o.y() + o.vertical_speed();
    o.spin_x() = o.spin_x() + o.spin_speed_x();
    o.spin_y() = o.spin_y() + o.spin_speed_y();
    // The height is not pulled back to ground, so the pieces burst from wherever the last step
    // ended, possibly a little below it.
    if (o.ground() >= o.y())
      o.state() = kShattered;
  }
  // Tests the state again instead of using an else, so the landing update goes on to count its
  // first frame and move the pieces.
  if (o.state() != kShattered)
    return;
  o.frames_left() = o.frames_left() - 1;
  // The landing update takes the count from 20 to 19. Twenty updates move the pieces, and the next
  // one destroys the effect and must return before touching them.
  if (o.frames_left() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // Applies in the last ten updates, frames_left 9 to 0, to the alpha that every piece shares.
  if (o.frames_left() < kShatterFadeFrames)
    o.alpha() = static_cast<int32_t>(static_cast<double>(o.alpha()) * data::shattering_fade(rdram));
  const int32_t count = effect.part_count();
  for (int32_t j = 1; j < count; ++j) {
    const Effect16Data p = effect_part<Effect16Data>(rdram, effect, j);
    // Drag slows the sideways motion before the step is taken, and the fall step does the same for
    // the height. z is never changed, so pieces stay in one plane.
    p.velocity_x() = static_cast<float>(static_cast<double>(p.velocity_x()) * data::shattering_piece_drag(rdram));
    p.vertical_speed() =
        static_cast<float>(static_cast<double>(p.vertical_speed()) + data::shattering_piece_fall_step(rdram));
    p.x() = p.x() + p.velocity_x();
    p.y() = p.y() + p.vertical_speed();
    // Piece turns are constant: over the 20 updates they reach 200 degrees in spin_x and 400 in
    // tilt.
    p.spin_x() = p.spin_x() + kShatterFirstTurn;
    p.tilt() = p.tilt() + kShatterThirdTurn;
  }
}
GUEST_FUNCTION(kShatteringObjectSection, 0xE002C23C, effect_16_update)

DrawQueueEntry effect_16_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 0, call::effect_16_appendGfx.address});
}
GUEST_FUNCTION(kShatteringObjectSection, 0xE002C3D0, effect_16_render)

void effect_16_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect16Data o = shattering_object_of(rdram, effect);
  const EffectCodeSlot slot(rdram, effect.code_slot());
  gfx_append(rdram, gbi::segment(kEffectGraphicsSegment, gfx_physical(slot.graphics())));
  gfx_append(rdram, gbi::call_list(kShatterSetupList));
  guest::Frame frame(rdram);
  const FloatMatrix b = frame.alloc<FloatMatrix>(), t = frame.alloc<FloatMatrix>();
  fxlib::mtx_scale(rdram, t.address(), kShatterObjectScale, kShatterObjectScale, kShatterObjectScale);
  fxlib::mtx_translate(rdram, b.address(), o.x(), o.y(), o.z());
  // b is built from the outside in, and a vertex meets its factors in reverse: facing, scale, then
  // position. Both drawing branches start from it, so the pieces' offsets are enlarged too: 10
  // becomes 15 units.
  fxlib::mtx_multiply(rdram, t.address(), b.address(), b.address());
  face_current_camera(rdram, t);
  fxlib::mtx_multiply(rdram, t.address(), b.address(), b.address());
  const uint32_t alpha = static_cast<uint32_t>(o.alpha()) & 0xFF;
  if (o.state() == kShatteringFalling) {
    // Each new factor goes on the left, so a vertex is spun about y, then about x, and tilted
    // last. Reordering these products changes how the object tumbles.
    fxlib::mtx_rotate(rdram, t.address(), o.tilt(), 0.0f, 0.0f, 1.0f);
    fxlib::mtx_multiply(rdram, t.address(), b.address(), b.address());
    fxlib::mtx_rotate(rdram, t.address(), o.spin_x(), 1.0f, 0.0f, 0.0f);
    fxlib::mtx_multiply(rdram, t.address(), b.address(), b.address());
    fxlib::mtx_rotate(rdram, t.address(), o.spin_y(), 0.0f, 1.0f, 0.0f);
    fxlib::mtx_multiply(rdram, t.address(), b.address(), b.address());
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, b)));
    gfx_append(rdram, gbi::set_prim_color(kShatterObjectColour | alpha));
    gfx_append(rdram, gbi::call_list(data::shattering_object_list(rdram)));
    gfx_append(rdram, gbi::pop_matrix(1));
    // The pieces are not drawn until the state changes.
    return;
  }
  const FloatMatrix x = frame.alloc<FloatMatrix>(), m = frame.alloc<FloatMatrix>();
  // Update stops advancing the object's spin_x at landing, so this matrix holds the angle at
  // impact for the pieces to share.
  fxlib::mtx_rotate(rdram, x.address(), o.spin_x(), 1.0f, 0.0f, 0.0f);
  const int32_t count = effect.part_count();
  for (int32_t j = 1; j < count; ++j) {
    const Effect16Data p = effect_part<Effect16Data>(rdram, effect, j);
    fxlib::mtx_translate(rdram, t.address(), p.x(), p.y(), p.z());
    fxlib::mtx_multiply(rdram, t.address(), b.address(), m.address());
    // x stands left of the translation, so it turns the piece's place within the object but not
    // its flight offset. Swapping the two would tilt the path of the falling pieces.
    fxlib::mtx_multiply(rdram, x.address(), m.address(), m.address());
    // Combines the piece's own turn, a scale of 1 and its place within the object in one matrix.
    fxlib::mtx_position(rdram, t.address(), p.spin_x(), 0.0f, p.tilt(), 1.0f, p.inner_x(), p.inner_y(), 0.0f);
    fxlib::mtx_multiply(rdram, t.address(), m.address(), m.address());
    // m is rebuilt for the next piece, so its value has to be stored in a separate slot before the
    // list refers to it.
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
    gfx_append(rdram, gbi::set_prim_color(kShatterPieceColour | alpha));
    gfx_append(rdram, gbi::call_list(data::shattering_piece_lists(rdram, j - 1)));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
}
GUEST_FUNCTION(kShatteringObjectSection, 0xE002C414, effect_16_appendGfx)

}  // namespace game
