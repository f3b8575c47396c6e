// Effect 0x0c, the slowly fading turned shape: the entry, update, render and draw of its
// overlay.

#include "effect_overlays/turned_shape.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"

namespace game {

namespace {

// Places a shape beside a given point, turned about the vertical axis, and fades it out where it
// stands. The entry works out position and yaw once; update rebuilds the part's fixed-point matrix
// from them and lowers alpha, and the draw copies that matrix into a display list slot. The matrix
// is built by update and not by the entry, so an update has to run before the first draw. The
// effect is destroyed when an update finds no live part, or at once through the separate remove
// function.
constexpr int16_t kShapeLife = 100;
// The fade fits the life: 99 live updates take 198 from 200 and leave 2, so alpha stays above
// zero. Life, starting alpha and step have to be changed together.
constexpr uint8_t kShapeAlpha = 200, kShapeFade = 2;
constexpr uint32_t kShapeColour = 0x70601800;  // red 0x70, green 0x60, blue 0x18
constexpr uint32_t kShapeList = 0x09000240;

Effect0CData shape_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect0CData>(rdram, effect, i);
}

}  // namespace

// Combines a turn by yaw about the vertical axis with the move to the part's point, working in
// floats and storing the fixed-point result in the part itself, where the draw picks it up.
void effect_0c_build_matrix(guest::Rdram rdram, Effect0CData p) {
  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), turn = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, placed.address(), p.x(), p.y(), p.z());
  fxlib::mtx_rotate(rdram, turn.address(), p.yaw(), 0.0f, 1.0f, 0.0f);
  fxlib::mtx_multiply(rdram, turn.address(), placed.address(), placed.address());
  fxlib::mtx_to_fixed(rdram, placed.address(), p.matrix());
}
GUEST_FUNCTION(kTurnedShapeSection, 0xE0018000, effect_0c_build_matrix)

void effect_0c_main(guest::Rdram rdram, float x, float y, float z, float angle, float t) {
  const EffectObject effect =
      spawn_effect(rdram, kTurnedShapeEffectId,
                   {call::effect_0c_init.address, call::effect_0c_update.address, call::effect_0c_render.address});
  alloc_effect_parts<Effect0CData>(rdram, effect, 1, EffectBlock::kCleared);
  for (int32_t i = 0; i < effect.part_count(); ++i) {
    const Effect0CData p = shape_part(rdram, effect, i);
    p.live() = 1;
    p.unused_c() = 0;
    for (int32_t k = 0; k < 3; ++k)
      p.unused_d(k) = 0;
    p.x() = x;
    p.y() = y;
    p.z() = z;
    p.alpha() = 255;
    p.frames_left() = kShapeLife;
    for (int32_t k = 0; k < 3; ++k)
      p.unit(k) = 1.0f;
    p.unused_a() = 0.0f;
    p.unused_b() = 0.0f;
    // A t of 0 gives angle - 15 and a t of 1 gives angle + 15, so t swings the shape through 30
    // degrees around the given angle.
    p.yaw() = (t * 30.0f + angle) - 15.0f;
    const float a = fxlib::wrap_angle(rdram, angle);
    p.angle_sine() = fxlib::sin_deg(rdram, a);
    p.angle_cosine() = fxlib::cos_deg(rdram, a);
    // The same t picks the side. With angle 0, t = 0 gives 45 degrees and moves x and z by about
    // +3.5 each, while t = 1 gives -135 degrees and moves both by about -3.5, the opposite point
    // of a circle of radius 5.
    const float b = (a + 45.0f) - t * 180.0f;
    p.x() = p.x() + 5.0f * fxlib::sin_deg(rdram, b);
    p.z() = p.z() + 5.0f * fxlib::cos_deg(rdram, b);
    // Replaces the 255 stored above; the fade starts from this value.
    p.alpha() = kShapeAlpha;
  }
}
GUEST_FUNCTION(kTurnedShapeSection, 0xE0018078, effect_0c_main)

void effect_0c_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kTurnedShapeSection, 0xE00182AC, effect_0c_init)

void effect_0c_update(guest::Rdram rdram, EffectObject effect) {
  bool alive = false;
  for (int32_t i = 0; i < effect.part_count(); ++i) {
    const Effect0CData p = shape_part(rdram, effect, i);
    if (p.live() == 0)
      continue;
    p.frames_left() = static_cast<int16_t>(p.frames_left() - 1);
    // A part that expires here gets no new matrix and does not set alive, so with a single part
    // the effect is destroyed in this same update.
    if (p.frames_left() <= 0) {
      p.live() = 0;
      continue;
    }
    call::effect_0c_build_matrix(rdram, p);
    alive = true;
    p.alpha() = static_cast<uint8_t>(p.alpha() - kShapeFade);
  }
  if (!alive)
    fxlib::destroy_instance(rdram, effect);
}
GUEST_FUNCTION(kTurnedShapeSection, 0xE00182B4, effect_0c_update)

DrawQueueEntry effect_0c_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kEffectRenderMode, 0, call::effect_0c_appendGfx.address});
}
GUEST_FUNCTION(kTurnedShapeSection, 0xE0018378, effect_0c_render)

void effect_0c_remove(guest::Rdram rdram, EffectObject effect) { fxlib::destroy_instance(rdram, effect); }
GUEST_FUNCTION(kTurnedShapeSection, 0xE00183BC, effect_0c_remove)

void effect_0c_appendGfx(guest::Rdram rdram, EffectObject effect) {
  open_effect_gfx(rdram, effect);
  for (int32_t i = 0; i < effect.part_count(); ++i) {
    const Effect0CData p = shape_part(rdram, effect, i);
    if (p.live() == 0)
      continue;
    // The matrix is already in fixed point, so it is copied as it is. The copy gives the command
    // its own data, as the next update writes over the part's matrix.
    const guest::addr_t slot = copy_into_next_slot(rdram, p.matrix());
    // The colour's low byte is zero and receives alpha; after the first update that is 198, giving
    // 0x706018C6.
    gfx_append(rdram, gbi::set_prim_color(kShapeColour | p.alpha()));
    gfx_append(rdram, gbi::matrix(0, slot));
    gfx_append(rdram, gbi::call_list(kShapeList));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kTurnedShapeSection, 0xE00183D8, effect_0c_appendGfx)

}  // namespace game
