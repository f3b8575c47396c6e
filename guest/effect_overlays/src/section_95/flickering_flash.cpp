// Effect 0x4a, the flickering flash: the entry, update, render and draw of its overlay.

#include "effect_overlays/flickering_flash.h"
#include "../overlay_forms.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/frame.h"

namespace game {

namespace {

// Draws a rectangle that shows on every other frame, a shape above it, or both, depending on the
// type: type 0 has the rectangle, type 1 both, and types 2 and 3 the shape. One record holds the
// position, the colours, the two alphas and the age that times the flicker. The update changes the
// scale and alphas, and the queued draw turns them into commands without writing to the record.
constexpr int32_t kFlashLife = 30, kFlashCountdownTop = 100;
constexpr int32_t kFlashRenderMode = 34, kFlashDepth = 10;
constexpr int32_t kFlashShrinkingType = 2, kFlashYellowShapeType = 1;
constexpr int32_t kFlashShrinkAges = 21, kFlashFinalFadeFrames = 5;
constexpr float kFlashTargetScale = 8.0f;
constexpr float kFlashRectangleDepth = 1.0714285f;  // 0x3F892492
constexpr double kFlashShapeScale = 0.25;
constexpr uint32_t kFlashYellow = 0xFFFF0000;
constexpr uint32_t kFlashRectangleSetup = 0x09000600, kFlashRectangle = 0x090008E8;
constexpr uint32_t kFlashShapeSetup = 0x09000950, kFlashShape = 0x09000FF8;
constexpr uint32_t kFlashWindow = 128;  // 32 texels in quarters

Effect4AData flash_of(guest::Rdram rdram, EffectObject effect) { return effect_part<Effect4AData>(rdram, effect, 0); }

// Leaves the lowest byte 0 for an alpha to be ORed in: 70, 180, 120 becomes 0x46B47800.
uint32_t flash_rgb(int32_t r, int32_t g, int32_t b) {
  return (static_cast<uint32_t>(r) & 0xFF) << 24 | (static_cast<uint32_t>(g) & 0xFF) << 16 |
         (static_cast<uint32_t>(b) & 0xFF) << 8;
}

}  // namespace

EffectObject effect_4a_main(guest::Rdram rdram, int32_t type, float x, float y, float z, float width, float height) {
  const EffectObject effect =
      spawn_effect(rdram, kFlickeringFlashEffectId,
                   {call::effect_4a_init.address, call::effect_4a_update.address, call::effect_4a_render.address});
  const Effect4AData s = alloc_effect_parts<Effect4AData>(rdram, effect, 1, EffectBlock::kAsAllocated);
  s.type() = type;
  s.x() = x;
  s.y() = y;
  s.z() = z;
  s.reserved() = 255;
  s.shape_alpha() = 255;
  s.primitive_alpha() = 255;
  s.frames_left() = kFlashLife;
  s.age() = 0;
  // Type 2 starts at full scale because its update multiplies, and a start of 0 would stay 0. The
  // other types approach their target by addition and can start from 0.
  s.scale() = type == kFlashShrinkingType ? 1.0f : 0.0f;
  s.half_width() = scaled(width, 0.5);
  s.half_height() = scaled(height, 0.5);
  // Type 2, and any type outside 0 to 3, gets 70, 180, 120 instead.
  const bool yellow = type == 0 || type == 1 || type == 3;
  s.primitive(0) = yellow ? 255 : 70;
  s.primitive(1) = yellow ? 255 : 180;
  s.primitive(2) = yellow ? 0 : 120;
  for (int32_t k = 0; k < 3; ++k)
    s.environment(k) = 255;
  return effect;
}
GUEST_FUNCTION(kFlickeringFlashSection, 0xE0094000, effect_4a_main)

void effect_4a_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kFlickeringFlashSection, 0xE0094190, effect_4a_init)

void effect_4a_update(guest::Rdram rdram, EffectObject effect) {
  const Effect4AData s = flash_of(rdram, effect);
  // The life starts at 30, below this limit, so it counts down on each update; the 30th leaves 0
  // and the 31st destroys the effect.
  if (s.frames_left() < kFlashCountdownTop)
    s.frames_left() = s.frames_left() - 1;
  s.age() = s.age() + 1;
  if (s.frames_left() < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  if (s.type() == kFlashShrinkingType) {
    // The age has already been raised, so the factor is applied at ages 1 to 20 and the scale then
    // holds.
    if (s.age() < kFlashShrinkAges)
      s.scale() = scaled(s.scale(), data::effect_4a_shrink(rdram));
  } else {
    // Each update closes a fixed fraction of the gap to 8, so growth is fast at first and then
    // slows. Were the fraction 0.5, the scale would run 0, 4, 6, 7.
    const double scale = s.scale();
    s.scale() =
        static_cast<float>(scale + (static_cast<double>(kFlashTargetScale) - scale) * data::effect_4a_growth(rdram));
  }
  // Faded for every type, though the draw reads this alpha for type 1 alone.
  s.shape_alpha() = faded_out(s.shape_alpha(), data::effect_4a_shape_fade(rdram));
  // Covers the last five updates, with 4 down to 0 frames left.
  if (s.frames_left() < kFlashFinalFadeFrames)
    s.primitive_alpha() = faded_out(s.primitive_alpha(), data::effect_4a_final_fade(rdram));
}
GUEST_FUNCTION(kFlickeringFlashSection, 0xE0094198, effect_4a_update)

DrawQueueEntry effect_4a_render(guest::Rdram rdram, EffectObject effect) {
  return queue_effect_draw(rdram, effect, {kFlashRenderMode, kFlashDepth, call::effect_4a_appendGfx.address, false});
}
GUEST_FUNCTION(kFlickeringFlashSection, 0xE00942C0, effect_4a_render)

void effect_4a_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect4AData s = flash_of(rdram, effect);
  guest::Frame frame(rdram);
  const FloatMatrix placed = frame.alloc<FloatMatrix>(), step = frame.alloc<FloatMatrix>();
  face_current_camera(rdram, step);
  open_effect_gfx(rdram, effect);
  fxlib::mtx_translate(rdram, placed.address(), s.x(), s.y(), s.z());
  // After this product step is no longer needed for the camera's turn and is reused for scales
  // below.
  fxlib::mtx_multiply(rdram, step.address(), placed.address(), placed.address());
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, fix_into_next_slot(rdram, placed)));
  gfx_append(rdram, gbi::set_prim_color(flash_rgb(s.primitive(0), s.primitive(1), s.primitive(2)) |
                                        (static_cast<uint32_t>(s.primitive_alpha()) & 0xFF)));
  gfx_append(rdram, gbi::set_env_color(flash_rgb(s.environment(0), s.environment(1), s.environment(2))));
  const int32_t type = s.type(), age = s.age();
  // The unsigned cast also shuts out negative types. Testing the low bit of the age shows the
  // rectangle at ages 1, 3, 5 and so on, which makes the flicker.
  if (static_cast<uint32_t>(type) < 2 && (age & 1) != 0) {
    fxlib::mtx_scale(rdram, step.address(), s.half_width(), s.half_height(), kFlashRectangleDepth);
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, step)));
    gfx_append(rdram, gbi::call_list(kFlashRectangleSetup));
    // Tile coordinates are in quarter texels, so the 32-texel window slides 2 texels a frame along
    // both axes. Age 1 covers 8 to 136, and age 3, the next one drawn, covers 24 to 152.
    const uint32_t corner = static_cast<uint32_t>(age) * 8;
    gfx_append(rdram, gbi::set_tile_size({0, tile_field(corner), tile_field(corner), tile_field(corner + kFlashWindow),
                                          tile_field(corner + kFlashWindow)}));
    gfx_append(rdram, gbi::call_list(kFlashRectangle));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  // Type 0 wraps to the largest unsigned value here, so one comparison admits exactly types 1, 2
  // and 3.
  if (static_cast<uint32_t>(type) - 1u < 3) {
    // Type 1 has already drawn its rectangle with the primitive colour, so the change to the
    // shape's own alpha has to come after it. Types 2 and 3 keep the colour and primitive_alpha
    // set above.
    if (type == kFlashYellowShapeType)
      gfx_append(rdram, gbi::set_prim_color(kFlashYellow | (static_cast<uint32_t>(s.shape_alpha()) & 0xFF)));
    // Raises the shape by half the height given to the entry; with the camera's turn already
    // loaded, this offset follows the camera's axes.
    fxlib::mtx_translate(rdram, placed.address(), 0.0f, s.half_height(), 0.0f);
    // A quarter of the stored scale, so the growing types approach a drawn size of 2 and type 2
    // works down from 0.25 if its factor is below 1.
    const float size = scaled(s.scale(), kFlashShapeScale);
    fxlib::mtx_scale(rdram, step.address(), size, size, 1.0f);
    fxlib::mtx_multiply(rdram, step.address(), placed.address(), placed.address());
    gfx_append(rdram, gbi::matrix(0, fix_into_next_slot(rdram, placed)));
    gfx_append(rdram, gbi::call_list(kFlashShapeSetup));
    gfx_append(rdram, gbi::call_list(kFlashShape));
    gfx_append(rdram, gbi::pop_matrix(1));
  }
  // Matches the push of the centre matrix and runs for every type, even when neither part was
  // drawn.
  gfx_append(rdram, gbi::pop_matrix(1));
}
GUEST_FUNCTION(kFlickeringFlashSection, 0xE00942FC, effect_4a_appendGfx)

}  // namespace game
