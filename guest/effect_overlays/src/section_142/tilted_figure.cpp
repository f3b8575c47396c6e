// Effect 0x7b, the tilted figure: the entry, update, render and draw of its overlay.

#include "effect_overlays/tilted_figure.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "game_data/effect_spawn.h"
#include "guest/arith.h"
#include "guest/frame.h"

namespace game {

namespace {

// Builds, ages and draws an effect with one record, which for kinds below 2 is accompanied by a
// second effect, the band. The entry function fills the record and keeps the band's guest address
// in it, and that address is the sole link between the two. The update counts the life down,
// copies the figure's place and scale to the band, and at the end destroys the instance and passes
// the end request on. The render queues a draw callback, which builds the matrix through
// effect_7b_push_matrix and appends the display lists.
constexpr int32_t kTiltedUnlimited = 1000, kTiltedEndFrames = 16;
constexpr int32_t kTiltedRenderMode = 17, kTiltedDepth = 10;
constexpr float kTiltedStartTilt = 30.0f;
constexpr int32_t kTiltedFigureKinds = 2;  // the kinds below draw the figure and start the band
// The spark of kind 0: kind 1, scale 3, 30 frames.
constexpr int32_t kTiltedSparkKind = 1, kTiltedSparkLife = 30;
constexpr float kTiltedSparkScale = 3.0f;
// The band: kind 3, 30 wide and 50 high per unit of scale, below the figure by its width,
// sprites of scale 1, 16 of them, until dismissed.
constexpr int32_t kTiltedBandKind = 3, kTiltedBandSprites = 16, kTiltedBandEndless = 0;
constexpr float kTiltedBandWidth = 30.0f, kTiltedBandHeight = 50.0f, kTiltedBandSpriteScale = 1.0f;
// The figure turns about a point 2 units off its position.
constexpr float kTiltedPivot = 2.0f;
constexpr uint32_t kTiltedSetupList = 0x090042E0, kTiltedEnvironment = 0x000000FF;

Effect7bPart tilted_of(guest::Rdram rdram, EffectObject effect) { return effect_part<Effect7bPart>(rdram, effect, 0); }

}  // namespace

EffectObject effect_7b_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale,
                            int32_t duration) {
  const EffectObject effect =
      spawn_effect(rdram, kTiltedFigureEffectId,
                   {call::effect_7b_init.address, call::effect_7b_update.address, call::effect_7b_render.address});
  const Effect7bPart p = alloc_effect_parts<Effect7bPart>(rdram, effect, 1, EffectBlock::kAsAllocated);
  // The block comes as the heap left it, so a field added to the record needs its own first value
  // here.
  p.kind() = kind;
  p.x() = x;
  p.y() = y;
  p.z() = z;
  // A duration of 1000 or more is endless too, because the update counts down only lives below
  // 1000. A duration of 60 reaches 0 on the 60th update and the instance is destroyed on the 61st,
  // when the life turns negative.
  p.life() = duration <= 0 ? kTiltedUnlimited : duration;
  p.age() = 0;
  p.scale() = scale;
  p.heading() = 0.0f;
  p.variant() = 0;
  p.tilt() = kTiltedStartTilt;
  // Kind 0 gets both the spark and the band, kind 1 the band alone, and kinds from 2 up neither.
  // Each helper effect is loaded before the call that spawns it.
  if (kind == 0) {
    fxlib::load_effect(rdram, kTiltedFigureSparkEffectId);
    effects::spawn_effect_24(rdram, kTiltedSparkKind, p.x(), p.y(), p.z(), kTiltedSparkScale, kTiltedSparkLife);
  }
  if (kind < kTiltedFigureKinds) {
    fxlib::load_effect(rdram, kTiltedFigureBandEffectId);
    const float width = scale * kTiltedBandWidth;
    // At scale 2 the band is 60 wide and 100 high and sits at y - 60. The update repeats these
    // formulas, so a change to one place must be made in the other as well.
    p.band() = effects::spawn_effect_72(rdram, kTiltedBandKind, x, y - width, z, width, scale * kTiltedBandHeight,
                                        kTiltedBandSpriteScale, kTiltedBandSprites, kTiltedBandEndless);
  } else {
    p.band() = 0;
  }
  return effect;
}
GUEST_FUNCTION(kTiltedFigureSection, 0xE0112000, effect_7b_main)

void effect_7b_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kTiltedFigureSection, 0xE0112180, effect_7b_init)

void effect_7b_update(guest::Rdram rdram, EffectObject effect) {
  const Effect7bPart p = tilted_of(rdram, effect);
  // The request replaces whatever life is left, even an endless one. The count below runs in the
  // same update, so the life is 15 at once and the instance goes on the 17th update, counting this
  // one.
  if (take_end_request(effect))
    p.life() = kTiltedEndFrames;
  if (p.life() < kTiltedUnlimited)
    p.life() = p.life() - 1;
  p.age() = guest::add32(p.age(), 1);
  const guest::addr_t band = p.band();
  if (p.life() < 0) {
    // The band is read before the record goes with the instance; it then plays out its
    // own last frames.
    fxlib::destroy_instance(rdram, effect);
    if (band != 0) {
      const EffectObject b(rdram, band);
      b.flags() |= kEffectEndRequest;
    }
    return;
  }
  // The band follows the figure through its record, so moving or rescaling the figure carries the
  // band along. During the closing frames, with life below 16, the band keeps its last place. The
  // test on the address matters because kinds from 2 up hold 0 there.
  if (p.life() >= kTiltedEndFrames && band != 0) {
    const Effect72Part place(rdram, EffectObject(rdram, band).data());
    const float scale = p.scale();
    place.width() = scale * kTiltedBandWidth;
    place.height() = scale * kTiltedBandHeight;
    place.x() = p.x();
    place.y() = p.y() - kTiltedBandWidth * scale;
    place.z() = p.z();
  }
}
GUEST_FUNCTION(kTiltedFigureSection, 0xE0112188, effect_7b_update)

DrawQueueEntry effect_7b_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kTiltedRenderMode, kTiltedDepth, call::effect_7b_appendGfx.address});
}
GUEST_FUNCTION(kTiltedFigureSection, 0xE01122A0, effect_7b_render)

void effect_7b_push_matrix(guest::Rdram rdram, int32_t mode, Effect7bPart part) {
  // Mode 0 takes the camera's yaw off the heading, so the figure keeps its angle to the viewer as
  // the camera turns; other modes leave the heading in world terms.
  const float yaw = mode == 0 ? current_camera_yaw(rdram) : 0.0f;
  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  fxlib::mtx_position(rdram, placed.address(), 0.0f, part.heading() - yaw, 0.0f, part.scale(), part.x() + kTiltedPivot,
                      part.y(), part.z() + kTiltedPivot);
  fxlib::mtx_rotate(rdram, step.address(), part.tilt(), 0.0f, 0.0f, 1.0f);
  // The step is the left operand and the product overwrites placed, so the order of the two
  // multiplications matters: the model is first shifted by -2 in z, then tilted about z, then
  // scaled, turned and placed. The 2 units added to x and z above belong to the same pivot, and
  // both must change together.
  fxlib::mtx_multiply(rdram, step.address(), placed.address(), placed.address());
  fxlib::mtx_translate(rdram, step.address(), 0.0f, 0.0f, -kTiltedPivot);
  fxlib::mtx_multiply(rdram, step.address(), placed.address(), placed.address());
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, placed)));
}
GUEST_FUNCTION(kTiltedFigureSection, 0xE01122E4, effect_7b_push_matrix)

void effect_7b_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect7bPart p = tilted_of(rdram, effect);
  open_effect_gfx(rdram, effect);
  gfx_append(rdram, gbi::call_list(kTiltedSetupList));
  gfx_append(rdram, gbi::set_env_color(kTiltedEnvironment));
  // Kinds from 2 up append the setup and the closing sync but no figure. The matrix loaded for the
  // figure is popped inside this branch, which keeps the matrix stack level on both paths.
  if (p.kind() < kTiltedFigureKinds) {
    call::effect_7b_push_matrix(rdram, 0, p);
    gfx_append(rdram, gbi::call_list(data::tilted_figure_first_list(rdram)));
    // The table holds 4-byte list addresses, so variant 3 reads the word at offset 12. The variant
    // must be an index of that table; the entry function starts it at 0.
    const guest::addr_t middle = data::kTiltedFigureMiddleLists + 4 * static_cast<uint32_t>(p.variant().get());
    gfx_append(rdram, gbi::call_list(guest::load<uint32_t>(rdram, middle)));
    gfx_append(rdram, gbi::call_list(data::tilted_figure_last_list(rdram)));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kTiltedFigureSection, 0xE0112418, effect_7b_appendGfx)

}  // namespace game
