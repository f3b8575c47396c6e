// Effect 0x2e, the drifting flipbook sprite: the entry, update, render and draw of its
// overlay.

#include "effect_overlays/drifting_flipbook.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// One head part and one sprite part, so the sprite loops run once.
constexpr int32_t kDriftingFlipbookParts = 2;
constexpr float kDriftingFlipbookStartDistance = 10.0f, kDriftingFlipbookTargetDistance = 30.0f;
// Red 230, green 222, blue 222, alpha 130.
constexpr uint32_t kDriftingFlipbookColour = 0xE6DEDE82;
// The flipbook's steps are 32 x 32 texels side by side; the step after step 6 lies at the
// end of the second row.
constexpr uint32_t kDriftingFlipbookCell = 32;
constexpr int32_t kDriftingFlipbookRowEnd = 6;
// Tile edges are in quarter texels, hence the factor 4. This is the eighth cell across, texels 224
// to 256, in the second row, texels 32 to 64.
constexpr gbi::TileFields kDriftingFlipbookWrappedStep = {1, 4 * 224, 4 * 32, 4 * 256, 4 * 64};

Effect2EData drifting_flipbook_part(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect2EData>(rdram, effect, i);
}

}  // namespace

// The float before the duration is unnamed and has no effect on the result. The head keeps the
// anchor, the timing and the distance; the sprite keeps an offset that update rebuilds from them.
void effect_2e_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float, int32_t duration) {
  const EffectObject effect =
      spawn_effect(rdram, kDriftingFlipbookEffectId,
                   {call::effect_2e_init.address, call::effect_2e_update.address, call::effect_2e_render.address});
  const Effect2EData head =
      alloc_effect_parts<Effect2EData>(rdram, effect, kDriftingFlipbookParts, EffectBlock::kCleared);
  head.frames_left() = duration;
  head.duration() = duration;
  head.elapsed() = 0;
  head.progress() = 0.0f;
  head.kind() = static_cast<uint16_t>(kind);
  head.x() = x;
  head.y() = y;
  head.z() = z;
  head.distance() = kDriftingFlipbookStartDistance;
  head.target_distance() = kDriftingFlipbookTargetDistance;
  for (int32_t i = 1; i < kDriftingFlipbookParts; ++i) {
    const Effect2EData sprite = drifting_flipbook_part(rdram, effect, i);
    sprite.x() = 0.0f;
    sprite.y() = 0.0f;
    sprite.z() = 0.0f;
    // The angle is fixed at 0, which gives a direction of x 0 and z 1. The sprite's outward drift
    // therefore runs along z, and its x offset stays at 0.
    sprite.direction_x() = fxlib::sin_deg(rdram, 0.0f);
    sprite.rise_speed() = 0.0f;
    sprite.direction_z() = fxlib::cos_deg(rdram, 0.0f);
  }
}
GUEST_FUNCTION(kDriftingFlipbookSection, 0xE005C000, effect_2e_main)

void effect_2e_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kDriftingFlipbookSection, 0xE005C178, effect_2e_init)

void effect_2e_update(guest::Rdram rdram, EffectObject effect) {
  const Effect2EData head = drifting_flipbook_part(rdram, effect, 0);
  const int32_t old = head.elapsed();
  head.elapsed() = old + 1;
  const int32_t left = head.frames_left() - 1;
  head.frames_left() = left;
  // Progress uses the count from before the increment, so the first update shows step 0. With a
  // duration of 20 the last update that is drawn uses 19, which keeps progress below the number of
  // steps.
  head.progress() =
      static_cast<float>(old) * static_cast<float>(kDriftingFlipbookSteps) / static_cast<float>(head.duration());
  if (left < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  const float d = head.distance();
  // Each update closes a fixed share of the gap to the target. The first works on a gap of 20,
  // from 10 to 30, and later ones on what remains, so the drift slows as it nears 30.
  const float s = static_cast<float>(static_cast<double>(d) + static_cast<double>(head.target_distance() - d) *
                                                                  data::drifting_flipbook_easing(rdram));
  head.distance() = s;
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect2EData sprite = drifting_flipbook_part(rdram, effect, i);
    // The rise step is added before the damping, so the damping also reduces the new step. The sum
    // is rounded to float between the two operations.
    const auto stepped =
        static_cast<float>(static_cast<double>(sprite.rise_speed()) + data::drifting_flipbook_rise_step(rdram));
    sprite.rise_speed() =
        static_cast<float>(static_cast<double>(stepped) * data::drifting_flipbook_rise_damping(rdram));
    // The x and z offsets are recomputed from the distance, while y accumulates. A change made to
    // x or z elsewhere would be overwritten here.
    sprite.x() = sprite.direction_x() * s;
    sprite.z() = sprite.direction_z() * s;
    sprite.y() = sprite.y() + sprite.rise_speed();
  }
}
GUEST_FUNCTION(kDriftingFlipbookSection, 0xE005C180, effect_2e_update)

DrawQueueEntry effect_2e_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kEffectRenderMode, 0, call::effect_2e_appendGfx.address});
}
GUEST_FUNCTION(kDriftingFlipbookSection, 0xE005C2B4, effect_2e_render)

void effect_2e_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect2EData head = drifting_flipbook_part(rdram, effect, 0);
  const int32_t kind = head.kind();
  const float progress = head.progress();
  // The whole part of progress picks the step and the fraction sets the blend. Progress 2.25 gives
  // step 2 and a blend of 64. The fraction is below 1, so the blend stops at 255.
  const int32_t p = guest::trunc_w(progress);
  const float fraction = progress - static_cast<float>(p);
  const auto blend = static_cast<uint32_t>(guest::trunc_w(fraction * 256.0f));

  open_effect_gfx(rdram, effect);
  // The same table serves both calls: the set-up list is looked up at kind + 1 here and the
  // sprite's list at kind in the loop.
  gfx_append(rdram, gbi::call_list(kind_row(rdram, data::drifting_flipbook_lists, kind + 1)));
  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), facing = frame.alloc<FloatMatrix>();
  // The anchor's result goes into a third matrix, which leaves placed free to be rebuilt for the
  // sprite.
  const FloatMatrix base = frame.alloc<FloatMatrix>();
  fxlib::mtx_translate(rdram, placed.address(), head.x(), head.y(), head.z());
  face_current_camera(rdram, facing);
  fxlib::mtx_multiply(rdram, facing.address(), placed.address(), base.address());
  gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, base)));
  gfx_append(rdram, gbi::set_prim_color(kDriftingFlipbookColour));
  // The blend lands in the alpha byte of the environment colour, and red, green and blue stay
  // zero.
  gfx_append(rdram, gbi::set_env_color(blend & 0xFF));

  // Tile 0 on the current step, tile 1 on the next.
  const uint32_t s = kDriftingFlipbookCell * static_cast<uint32_t>(p);
  gfx_append(rdram, gbi::set_tile_size({0, tile_field(4 * s), 0, tile_field(4 * (s + kDriftingFlipbookCell)),
                                        tile_field(4 * kDriftingFlipbookCell)}));
  // At step 6 the usual sum would also reach texel 224, but in the first row. The constant keeps
  // that column and moves down to the second row.
  gfx_append(rdram, gbi::set_tile_size(p == kDriftingFlipbookRowEnd
                                           ? kDriftingFlipbookWrappedStep
                                           : gbi::TileFields{1, tile_field(4 * (s + kDriftingFlipbookCell)), 0,
                                                             tile_field(4 * (s + 2 * kDriftingFlipbookCell)),
                                                             tile_field(4 * kDriftingFlipbookCell)}));
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect2EData sprite = drifting_flipbook_part(rdram, effect, i);
    // A translation is enough for the sprite, because the matrix beneath it on the stack already
    // faces the camera. Its z offset is thus measured in that turned frame.
    fxlib::mtx_translate(rdram, placed.address(), sprite.x(), sprite.y(), sprite.z());
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, placed)));
    gfx_append(rdram, gbi::call_list(kind_row(rdram, data::drifting_flipbook_lists, kind)));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kDriftingFlipbookSection, 0xE005C2F8, effect_2e_appendGfx)

}  // namespace game
