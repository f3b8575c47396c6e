// Effect 0x49, the staggered sprite flashes: the entry, update, render and draw of its
// overlay.

#include "effect_overlays/sprite_flashes.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Plays a short sprite animation at several places around a point, each starting after its own
// delay. Part 0 holds the point and the life of the whole effect, and each further part holds one
// sprite, filled from a row of the placement table. The update uses start_delay as the sprite's
// state: positive while it waits, 0 while it plays and -1 once it has ended. The draw shows the
// sprites in state 0, using the frame index the update left there.
constexpr int32_t kSpriteFlashesLife = 14, kSpriteFlashesDistance = 10;
constexpr int32_t kSpriteFlashesAnimationFrames = 10, kSpriteFlashesEnded = -1;
constexpr uint32_t kSpriteFlashesYellow = 0xFFFF0FFF;
constexpr uint32_t kSpriteFlashesSetupList = 0x090002C0, kSpriteFlashesSpriteList = 0x09000470;

Effect49Data sprite_flashes_record(guest::Rdram rdram, EffectObject effect, int32_t i) {
  return effect_part<Effect49Data>(rdram, effect, i);
}

}  // namespace

EffectObject effect_49_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale) {
  const EffectObject effect =
      spawn_effect(rdram, kSpriteFlashesEffectId,
                   {call::effect_49_init.address, call::effect_49_update.address, call::effect_49_render.address});
  const Effect49Data point =
      alloc_effect_parts<Effect49Data>(rdram, effect, kSpriteFlashesParts, EffectBlock::kAsAllocated);
  point.kind() = kind;
  point.frames_left() = kSpriteFlashesLife;
  point.frame_counter() = 0;
  point.x() = x;
  point.y() = y;
  point.z() = z;
  for (int32_t i = 1; i < kSpriteFlashesParts; ++i) {
    const Effect49Data sprite = sprite_flashes_record(rdram, effect, i);
    // Part 0 is the shared point, so sprite i takes row i - 1.
    const Effect49Placement row = sprite_flashes_placements(rdram, i - 1);
    sprite.x() = static_cast<float>(row.x().get());
    sprite.y() = static_cast<float>(row.y().get());
    sprite.z() = static_cast<float>(row.z().get());
    // One before the first frame: the update that starts the sprite raises it to 0 before the draw
    // uses it as an index.
    sprite.frame_index() = -1;
    sprite.start_delay() = row.start_delay();
    // The caller's scale changes the sprite's size alone; the offsets above stay as the table
    // gives them.
    sprite.size() = static_cast<float>(static_cast<double>(static_cast<float>(row.size().get()) * scale) *
                                       data::sprite_flashes_size_factor(rdram));
  }
  return effect;
}
GUEST_FUNCTION(kSpriteFlashesSection, 0xE0092000, effect_49_main)

void effect_49_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kSpriteFlashesSection, 0xE00921AC, effect_49_init)

void effect_49_update(guest::Rdram rdram, EffectObject effect) {
  const Effect49Data point = sprite_flashes_record(rdram, effect, 0);
  // Counted down before the test, so a life of 14 gives 14 animated updates and the 15th destroys
  // the effect.
  point.frames_left() = point.frames_left() - 1;
  point.frame_counter() = point.frame_counter() + 1;
  if (point.frames_left() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect49Data sprite = sprite_flashes_record(rdram, effect, i);
    if (sprite.start_delay() > 0) {
      sprite.start_delay() = sprite.start_delay() - 1;
      // A delay that has just reached 0 falls through and shows frame 0 in the same update, so
      // delays 0 and 1 both start on the first update. With a delay of 5, frame 0 comes on update
      // 5 and frame 9 on update 14, the last one of the effect's life.
      if (sprite.start_delay() > 0)
        continue;
    }
    sprite.frame_index() = sprite.frame_index() + 1;
    // Frames 0 to 9 are shown. The index goes on rising afterwards, but this sets the state to -1
    // again each time, so the draw does not use it.
    if (sprite.frame_index() >= kSpriteFlashesAnimationFrames)
      sprite.start_delay() = kSpriteFlashesEnded;
  }
}
GUEST_FUNCTION(kSpriteFlashesSection, 0xE00921B4, effect_49_update)

DrawQueueEntry effect_49_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect,
                           {kFacingEffectRenderMode, kSpriteFlashesDistance, call::effect_49_appendGfx.address});
}
GUEST_FUNCTION(kSpriteFlashesSection, 0xE0092258, effect_49_render)

void effect_49_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect49Data point = sprite_flashes_record(rdram, effect, 0);
  guest::Frame frame(rdram);
  const FloatMatrix facing = frame.alloc<FloatMatrix>(), placed = frame.alloc<FloatMatrix>();
  face_current_camera(rdram, facing);
  // The camera's turn is the same for all the sprites, so it is converted once and the loop reuses
  // this slot.
  const guest::addr_t facing_slot = fix_into_next_slot(rdram, facing);

  open_effect_gfx(rdram, effect);
  // The centre matrix only translates, so the sprites' offsets keep to the world's axes while each
  // image is turned on its own.
  fxlib::mtx_translate(rdram, placed.address(), point.x(), point.y(), point.z());
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, placed)));
  gfx_append(rdram, gbi::call_list(kSpriteFlashesSetupList));
  gfx_append(rdram, gbi::set_prim_color(kSpriteFlashesYellow));

  const FloatMatrix sized = frame.alloc<FloatMatrix>();
  for (int32_t i = 1; i < effect.part_count(); ++i) {
    const Effect49Data sprite = sprite_flashes_record(rdram, effect, i);
    // Passes over both waiting sprites, above 0, and ended ones, at -1.
    if (sprite.start_delay() != 0)
      continue;
    fxlib::mtx_translate(rdram, placed.address(), sprite.x(), sprite.y(), sprite.z());
    // A size of exactly 1 would leave the matrix as it is, so the scaling is left out.
    if (sprite.size() != 1.0f) {
      fxlib::mtx_scale(rdram, sized.address(), sprite.size(), sprite.size(), 1.0f);
      fxlib::mtx_multiply(rdram, sized.address(), placed.address(), placed.address());
    }
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, placed)));
    // Multiplied onto the matrix just pushed without a push of its own, so the one pop below
    // undoes both.
    gfx_append(rdram, gbi::matrix(gbi::kMatrixNoPush, facing_slot));
    // Halving the index shows each image for two updates: frames 0 to 9 use lists 0 to 4.
    gfx_append(rdram, gbi::call_list(data::sprite_flashes_image_lists(rdram, sprite.frame_index() >> 1)));
    gfx_append(rdram, gbi::call_list(kSpriteFlashesSpriteList));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::pop_matrix(1));
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kSpriteFlashesSection, 0xE00922A0, effect_49_appendGfx)

}  // namespace game
