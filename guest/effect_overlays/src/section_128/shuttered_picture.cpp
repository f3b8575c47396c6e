// Effect 0x6c, the shuttered picture: the entry, update, interface-pass draw and the
// shutter bars drawn over the picture.

#include "effect_overlays/shuttered_picture.h"

#include "calls/effect_overlays.h"
#include "effect_overlays/effect_frame.h"
#include "effect_overlays/effect_library.h"
#include "guest/arith.h"

namespace game {

namespace {

// Draws a picture on the screen behind four bars that slide from its edges towards the middle. The
// entry fills one part with the shutters closed, and the update picks a row of a step table for
// the vertical offset and the two bar amounts, forwards by age on opening and backwards by
// remaining life on closing. The interface pass then draws the image and hands it a callback,
// which lays the bars over it. A life of 1000 or more is held until an end request.
constexpr int32_t kShutterHeldLife = 1000;
constexpr int32_t kShutterRestStep = kShutteredPictureSteps - 1, kShutterRestAge = 24;
// The picture: its size, the half extents its corner lies off its centre, and the screen
// it is clipped to.
constexpr int32_t kShutterWidth = 150, kShutterHeight = 107, kShutterOpacity = 255;
constexpr double kShutterHalfWidth = 75.0, kShutterHalfHeight = 53.0;
constexpr int32_t kShutterScreenWidth = 320, kShutterScreenHeight = 240;
constexpr int32_t kShutterInset = 4;  // the bars' area inside the picture's edge
constexpr float kShutterClosed = 255.0f;
// The last byte is an alpha of 255, so the bars are solid and look the same where they overlap.
constexpr uint32_t kShutterColour = 0x183060FF;
constexpr uint64_t kShutterCombine = 0xFFFFFFFFFFFDF6FBull;  // primitive colour and alpha, both cycles
constexpr uint32_t kShutterRenderMode = 0x00504340;          // colour blended by alpha over memory, forced

Effect6cPart shutter_part(guest::Rdram rdram, EffectObject effect) {
  return effect_part<Effect6cPart>(rdram, effect, 0);
}

// Copies one table row into the part. The index must lie within the table, which the update's
// comparisons and the rest step see to.
void shutter_apply(guest::Rdram rdram, const Effect6cPart& p, int32_t i) {
  const Effect6cStep step = shuttered_picture_steps(rdram, i);
  p.y_offset() = static_cast<float>(step.y_offset());
  p.across() = step.across();
  p.down() = step.down();
}

// Brings a coordinate into 0 to limit - 1: with a limit of 320, -5 becomes 0 and 320 becomes 319.
int32_t shutter_clamp(int32_t v, int32_t limit) {
  if (v < 0)
    v = 0;
  return v >= limit ? limit - 1 : v;
}

}  // namespace

EffectObject effect_6c_main(guest::Rdram rdram, int32_t kind, float x, float y, float z, float scale, int32_t life) {
  // This effect passes a fourth function, for the interface pass. The ordinary render is empty, so
  // the picture is drawn only from there.
  const EffectObject effect = spawn_effect(rdram, kShutteredPictureEffectId,
                                           {call::effect_6c_init.address, call::effect_6c_update.address,
                                            call::effect_6c_render.address, call::effect_6c_render_ui.address});
  const Effect6cPart p = alloc_effect_parts<Effect6cPart>(rdram, effect, 1, EffectBlock::kAsAllocated);
  p.kind() = kind;
  p.x() = x;
  p.y() = y;
  p.z() = z;
  p.life() = life > 0 ? life : kShutterHeldLife;
  p.age() = 0;
  // The scale asked for is kept apart from the one drawn, which stays 0 until the first update
  // copies it over.
  p.scale_asked() = scale;
  p.scale() = 0.0f;
  for (uint32_t k = 0; k < 3; ++k)
    p.transform(k) = 0.0f;
  p.x_offset() = 0.0f;
  p.y_offset() = 0.0f;
  p.across() = 255;
  p.down() = 255;
  return effect;
}
GUEST_FUNCTION(kShutteredPictureSection, 0xE00D8000, effect_6c_main)

void effect_6c_init(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kShutteredPictureSection, 0xE00D8114, effect_6c_init)

void effect_6c_update(guest::Rdram rdram, EffectObject effect) {
  const Effect6cPart p = shutter_part(rdram, effect);
  // The countdown below makes this the last step's index at once, so closing begins from the rest
  // pose.
  if (take_end_request(effect))
    p.life() = kShutteredPictureSteps;
  if (p.life() < kShutterHeldLife)
    p.life() -= 1;
  const int32_t age = p.age();
  p.age() = age + 1;
  const int32_t life = p.life();
  if (life < 0) {
    fxlib::destroy_instance(rdram, effect);
    return;
  }
  p.scale() = p.scale_asked();
  p.transform(2) = 0.0f;
  p.x_offset() = 0.0f;
  if (age < kShutteredPictureSteps) {
    shutter_apply(rdram, p, age);
  } else {
    // Past the opening, the last step is applied again on each update and the age is set back, so
    // it does not grow while the picture is held. A rest age below the last step's index would
    // replay part of the opening.
    shutter_apply(rdram, p, kShutterRestStep);
    p.age() = kShutterRestAge;
  }
  // Comes last so that closing overrides the opening or rest step chosen above. As life falls to 0
  // the steps run in reverse, and the next update destroys the effect.
  if (life < kShutteredPictureSteps)
    shutter_apply(rdram, p, life);
}
GUEST_FUNCTION(kShutteredPictureSection, 0xE00D811C, effect_6c_update)

void effect_6c_render(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kShutteredPictureSection, 0xE00D82D8, effect_6c_render)

void effect_6c_render_ui(guest::Rdram rdram, EffectObject effect) { call::effect_6c_appendGfx(rdram, effect); }
GUEST_FUNCTION(kShutteredPictureSection, 0xE00D82E0, effect_6c_render_ui)

void effect_6c_nop(guest::Rdram, EffectObject) {}
GUEST_FUNCTION(kShutteredPictureSection, 0xE00D8304, effect_6c_nop)

void effect_6c_appendGfx(guest::Rdram rdram, EffectObject effect) {
  const Effect6cPart p = shutter_part(rdram, effect);
  open_effect_gfx(rdram, effect);
  const float scale = p.scale();
  // Exact comparison works for the transforms, as they are assigned zeros and not computed. Any
  // other scale or turn selects the image call's second mode.
  const bool flat = scale == 1.0f && p.transform(0) == 0.0f && p.transform(1) == 0.0f && p.transform(2) == 0.0f;
  // Turns the centre into a top left corner: a centre of 160, 120 with no offset gives 85, 67.
  const int32_t left = guest::trunc_w(static_cast<double>(p.x() + p.x_offset()) - kShutterHalfWidth);
  const int32_t top = guest::trunc_w(static_cast<double>(p.y() + p.y_offset()) - kShutterHalfHeight);
  // The bars are not drawn here. The image call gets the address of the shutter function, and the
  // part's address as the argument for it.
  fxlib::draw_image(rdram, flat ? 0 : 1, kShutteredPictureImage, left, top, guest::trunc_w(p.z()), kShutterWidth,
                    kShutterHeight, kShutterOpacity, 0, scale, scale, p.transform(0), p.transform(1), p.transform(2),
                    call::effect_6c_draw_shutter.address, p.address(), 0, kShutterScreenWidth, kShutterScreenHeight, 0);
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(kShutteredPictureSection, 0xE00D830C, effect_6c_appendGfx)

void effect_6c_draw_shutter(guest::Rdram rdram, Effect6cPart part, int32_t left, int32_t top, int32_t width,
                            int32_t height) {
  const uint8_t across_byte = part.across(), down_byte = part.down();
  const float across = static_cast<float>(across_byte) / kShutterClosed;
  const float down = static_cast<float>(down_byte) / kShutterClosed;
  // Fully open shutters add no commands and leave the drawing state as it is.
  if (across_byte == 0 && down_byte == 0)
    return;
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::texture({0, 0, 0, 0xFFFF, 0xFFFF}));
  // Selects one-cycle mode. In fill mode the rectangles would take the fill colour and ignore the
  // combiner and primitive colour set below.
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kCycleType, 0));
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kTexturePerspective, 0));
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kTextureDetail, 0));
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kTextureLod, 0));
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kTextureLut, 0));
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kTextureFilter, 0x3000));
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kTextureConvert, 0xC00));
  gfx_append(rdram, gbi::set_render_mode(kShutterRenderMode));
  gfx_append(rdram, gbi::set_combine(kShutterCombine));
  gfx_append(rdram, gbi::set_prim_color(kShutterColour));

  const int32_t l = left + kShutterInset, t = top + kShutterInset;
  const int32_t r = left + width - kShutterInset, b = top + height - kShutterInset;
  // Each bar reaches at most half way, so at 255 the left and right bars meet. With left 85 and
  // width 150, l is 89 and r is 231; an amount of 51 is a fifth of 71, or 14.2, so the bars cover
  // 89 to 103 and 216 to 231.
  const float half_across = static_cast<float>((r - l) / 2) * across;
  const float half_down = static_cast<float>((b - t) / 2) * down;
  call::effect_6c_fill_rect(rdram, l, t, guest::trunc_w(static_cast<float>(l) + half_across), b);
  call::effect_6c_fill_rect(rdram, guest::trunc_w(static_cast<float>(r) - half_across), t, r, b);
  call::effect_6c_fill_rect(rdram, l, t, r, guest::trunc_w(static_cast<float>(t) + half_down));
  call::effect_6c_fill_rect(rdram, l, guest::trunc_w(static_cast<float>(b) - half_down), r, b);
}
GUEST_FUNCTION(kShutteredPictureSection, 0xE00D8428, effect_6c_draw_shutter)

void effect_6c_fill_rect(guest::Rdram rdram, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  // Clamping must come before the unsigned casts below, where a negative coordinate would turn
  // into a huge one. A bar wholly off one side collapses onto that edge.
  x0 = shutter_clamp(x0, kShutterScreenWidth);
  x1 = shutter_clamp(x1, kShutterScreenWidth);
  y0 = shutter_clamp(y0, kShutterScreenHeight);
  y1 = shutter_clamp(y1, kShutterScreenHeight);
  // Rectangle corners are in quarter pixels, so the right edge of 319 is sent as 1276.
  gfx_append(rdram, gbi::fill_rectangle(static_cast<uint32_t>(x0) * 4, static_cast<uint32_t>(y0) * 4,
                                        static_cast<uint32_t>(x1) * 4, static_cast<uint32_t>(y1) * 4));
}
GUEST_FUNCTION(kShutteredPictureSection, 0xE00D8690, effect_6c_fill_rect)

}  // namespace game
