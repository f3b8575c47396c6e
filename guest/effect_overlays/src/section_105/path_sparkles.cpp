// Effect 0x54, the sparkles on short paths: the entry, update, render and draw of its
// overlay.

#include "effect_overlays/path_sparkles.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Runs a fixed set of sparkles, each of which waits for a random start and then follows a short
// table of points. Each slot moves between idle and running on its own, and the update advances
// them all one step. The draw places the group at the effect's position facing the camera, then
// draws each slot's own list at that slot's offset. Idle slots are drawn too, at the last offset
// they reached. The effect lasts until an end request starts its countdown and fade.
constexpr int32_t kPathSparklesEndLife = 30, kPathSparklesFadeFrames = 16;
// An idle sparkle starts a run in a frame whose draw of 0..10 is 10.
constexpr int32_t kPathSparklesStartRange = 10, kPathSparklesLastPath = 1, kPathSparklesScaleRange = 50;
constexpr uint32_t kPathSparklesBaseList = 0x09003110;

Effect54Data path_sparkles_record(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect54Data>(rdram, effect, 0);
}

void path_sparkles_run(guest::Rdram rdram, const Effect54Data& d, int32_t i) {
  // Starting and moving take separate updates: the one that starts a run only picks its path and
  // scale, and the next one reads the first point. A slot in neither state is left as it is.
  if (d.state(i) == kSparkleIdle) {
    // The draw includes both ends, so an idle slot starts with a chance of one in eleven at each
    // update.
    if (fxlib::game_rand_int(rdram, kPathSparklesStartRange) != kPathSparklesStartRange)
      return;
    d.state(i) = kSparkleRunning;
    // Gives 0 or 1, one of two paths.
    d.path(i) = fxlib::game_rand_int(rdram, kPathSparklesLastPath);
    d.step(i) = 0;
    const int32_t units = fxlib::game_rand_int(rdram, kPathSparklesScaleRange);
    // With units from 0 to 50 the scale starts at 0.5 and rises by the overlay's step for each
    // unit.
    d.scale(i) = static_cast<float>(static_cast<double>(units) * data::path_sparkles_scale_step(rdram) + 0.5);
  } else if (d.state(i) == kSparkleRunning) {
    const PathSparklesPath path = path_sparkles_paths(rdram, d.path(i));
    const int32_t step = d.step(i);
    if (step < path.count()) {
      // A point is two signed bytes, x then y, so step 3 lies 6 bytes in. A byte of 10 at scale
      // 0.5 gives an offset of 5.
      const guest::addr_t point = path.points() + 2u * static_cast<uint32_t>(step);
      d.offset_x(i) = static_cast<float>(guest::load<int8_t>(rdram, point)) * d.scale(i);
      d.offset_y(i) = static_cast<float>(guest::load<int8_t>(rdram, point + 1)) * d.scale(i);
      d.step(i) = step + 1;
    } else {
      // Reached one update after the last point. The offsets stay where they are, and the next
      // chance to start comes with the following update.
      d.state(i) = kSparkleIdle;
    }
  }
}

}  // namespace

EffectObject effect_54_main(guest::Rdram rdram, int32_t kind, float x, float y, float z) {
  const EffectObject effect =
      spawn_effect(rdram, kPathSparklesEffectId,
                   {call::effect_54_init.address, call::effect_54_update.address, call::effect_54_render.address});
  const Effect54Data d = alloc_effect_parts<Effect54Data>(rdram, effect, 1, EffectBlock::kAsAllocated);
  d.kind() = kind;
  d.life() = kPathSparklesUnlimited;
  d.age() = 0;
  d.x() = x;
  d.y() = y;
  d.z() = z;
  d.fade_level() = 255;
  // Path, step and scale are not set here because a run sets them before reading them. The offsets
  // do need a value, since idle slots are drawn.
  for (int32_t i = 0; i < kPathSparklesSlots; ++i) {
    d.state(i) = kSparkleIdle;
    d.offset_x(i) = 0.0f;
    d.offset_y(i) = 0.0f;
  }
  return effect;
}
GUEST_FUNCTION(kPathSparklesSection, 0xE00A8000, effect_54_main)

void effect_54_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kPathSparklesSection, 0xE00A80FC, effect_54_init)

void effect_54_update(guest::Rdram rdram, EffectObject effect) {
  const Effect54Data d = path_sparkles_record(rdram, effect);
  // The sparkles keep running during the 30 counts that follow, and new runs can still start.
  if (take_end_request(effect))
    d.life() = kPathSparklesEndLife;
  if (d.life() < kPathSparklesUnlimited)
    d.life() = d.life() - 1;
  d.age() = d.age() + 1;
  const int32_t life = d.life();
  // Returns before the slots are advanced, since the record belongs to the effect just destroyed.
  if (life < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  // Goes from 240 at life 15 to 0 at life 0; there is no matching fade-in.
  if (life < kPathSparklesFadeFrames)
    d.fade_level() = 16 * life;
  for (int32_t i = 0; i < kPathSparklesSlots; ++i)
    path_sparkles_run(rdram, d, i);
}
GUEST_FUNCTION(kPathSparklesSection, 0xE00A8104, effect_54_update)

DrawQueueEntry effect_54_render(guest::Rdram rdram, EffectObject effect) {
  // The commands are added later, when the queued effect_54_appendGfx is called.
  return queue_effect_draw(rdram, effect, {kFacingEffectRenderMode, 0, call::effect_54_appendGfx.address});
}
GUEST_FUNCTION(kPathSparklesSection, 0xE00A82D4, effect_54_render)

// Named by no descriptor and called by nothing.
void effect_54_empty(guest::Rdram) {}
GUEST_FUNCTION(kPathSparklesSection, 0xE00A8318, effect_54_empty)

void effect_54_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect54Data d = path_sparkles_record(rdram, effect);
  open_effect_gfx(rdram, effect);

  guest::Frame frame(rdram);
  const FloatMatrix m = frame.alloc<FloatMatrix>(), turn = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, m.address(), d.x(), d.y(), d.z());
  face_current_camera(rdram, turn);
  // The turn goes on the left, so it acts about the effect's position and the sparkles' x and y
  // offsets lie in the plane facing the camera.
  fxlib::mtx_multiply(rdram, turn.address(), m.address(), m.address());
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, m)));
  // The fade darkens the colour and leaves alpha full: level 128 gives 0x808080FF.
  const uint32_t grey = static_cast<uint32_t>(d.fade_level()) & 0xFF;
  gfx_append(rdram, gbi::set_prim_color(grey << 24 | grey << 16 | grey << 8 | 0xFF));
  gfx_append(rdram, gbi::call_list(kPathSparklesBaseList));

  for (int32_t i = 0; i < kPathSparklesSlots; ++i) {
    // The matrix m can be reused for each sparkle because the command refers to the slot it was
    // converted into, not to m.
    fxlib::mtx_translate(rdram, m.address(), d.offset_x(i), d.offset_y(i), 0.0f);
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, m)));
    gfx_append(rdram, gbi::call_list(data::path_sparkles_lists(rdram, i)));
    // Without this pop, each sparkle's offset would add to those of the slots before it.
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  // Removes the group matrix loaded before the loop.
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kPathSparklesSection, 0xE00A8320, effect_54_appendGfx)

}  // namespace game
