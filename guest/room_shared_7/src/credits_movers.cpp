// The credits movers that draw through image-effect instance 0: the animated entries and
// exits with a scale or a turn, and the ones that only light or fade the glyph in place.

#include "calls/boot_core.h"
#include "calls/hud_sprites.h"
#include "calls/messages_items.h"
#include "calls/system_library.h"
#include "credits_glyphs.h"
#include "game_data/display_list.h"
#include "game_data/matrix.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "hud_sprites/imgfx.h"
#include "messages_items/message_draw.h"

namespace game {

namespace credits {

namespace {

constexpr float kOpaque = 255.0f;

void form(guest::Rdram rdram, FloatMatrix work, FloatMatrix placement, const Product& product) {
  if (product.kind == Product::kNone)
    return;
  if (product.kind == Product::kScale)
    call::mtx_f_scale(rdram, work, product.amount, product.amount, 1.0f);
  else
    call::mtx_f_rotate_axis(rdram, work, product.amount, product.axis_x, product.axis_y, product.axis_z);
  call::mtx_f_multiply(rdram, work, placement, placement);
}

// The placement stored in the frame's next slot and pushed in place of the model view.
void push_placement(guest::Rdram rdram, FloatMatrix placement) {
  const guest::addr_t slot = take_matrix_slot(rdram);
  call::mtx_f_to_fixed(rdram, placement, FixedMatrix(rdram, slot));
  gfx_append(rdram, gbi::matrix(gbi::kMatrixLoad, gfx_physical(slot)));
}

}  // namespace

void draw_glyph(guest::Rdram rdram, CreditsChar ch, const GlyphDraw& draw) {
  guest::Frame frame(rdram);
  const MessageGlyphInfo glyph = frame.alloc<MessageGlyphInfo>();
  const ImgFxImage image = frame.alloc<ImgFxImage>();
  const FloatMatrix placement = frame.alloc<FloatMatrix>(), work = frame.alloc<FloatMatrix>();
  const auto describe = [&] {
    call::msg_describe_glyph(rdram, static_cast<int32_t>(ch.font()), static_cast<int32_t>(ch.variant()),
                             static_cast<int32_t>(ch.code()), ch.palette(), glyph);
  };
  if (!draw.slot_before_glyph)
    describe();
  // Computed in double precision from the column, then rounded to single.
  const float x =
      draw.half_advance ? static_cast<float>(static_cast<double>(draw.column) + glyph.advance() * 0.5) : draw.column;
  call::mtx_f_translate(rdram, placement, x, -draw.row, 0.0f);
  form(rdram, work, placement, draw.first);
  form(rdram, work, placement, draw.second);
  push_placement(rdram, placement);
  if (draw.slot_before_glyph)
    describe();
  image.raster() = glyph.raster();
  image.palette() = glyph.palette();
  image.width() = glyph.cell_width();
  image.height() = glyph.cell_height();
  image.x() = static_cast<int16_t>(guest::trunc_w(-(glyph.advance() * 0.5)));
  image.y() = 0;
  image.alpha() = 255;  // the opacity travels through the image effect alone
  call::imgfx_render_image(rdram, 0, image, draw.render_flags, placement.address());
  gfx_append(rdram, gbi::pop_matrix(1));
}

int32_t opacity(float value, bool limited) { return guest::trunc_w(limited && value > kOpaque ? kOpaque : value); }

}  // namespace credits

namespace {

using namespace credits;

constexpr uint32_t kNoDepth = kImgFxNoDepth, kUnfiltered = kImgFxPointSample | kImgFxNoDepth;
// The plain translations' flags also carry a bit that nothing tests.
constexpr uint32_t kPlainFlags = 0x40000 | kImgFxPointSample | kImgFxNoDepth;

float lerp(guest::Rdram rdram, int32_t type, float start, float end, CreditsChar ch, int32_t duration) {
  return call::update_lerp(rdram, type, start, end, ch.elapsed(), duration);
}
// White, which keeps the glyph's own colours, at the given opacity.
void white(guest::Rdram rdram, int32_t alpha) { call::imgfx_update(rdram, 0, kImgFxTint2, 255, 255, 255, alpha, 0); }
void cleared(guest::Rdram rdram) { call::imgfx_update(rdram, 0, kImgFxReset, 0, 0, 0, 0, 0); }

GlyphDraw in_place(CreditsChar ch, uint32_t flags) {
  GlyphDraw draw;
  draw.column = static_cast<float>(ch.x());
  draw.row = static_cast<float>(ch.y());
  draw.render_flags = flags;
  return draw;
}

}  // namespace

void credits_draw_char_grow_in(guest::Rdram rdram, const guest::NoCopyValues&, CreditsLine line, CreditsChar ch) {
  const int32_t d = line.entry_duration();
  white(rdram, opacity(lerp(rdram, kCosine, 16.0f, 300.0f, ch, d), true));
  float scale = lerp(rdram, kLinear, 0.2f, 2.0f, ch, d);
  if (static_cast<double>(scale) > 1.0)
    scale = 1.0f;
  GlyphDraw draw = in_place(ch, kNoDepth);
  if (static_cast<double>(scale) != 1.0)
    draw.first = scale_by(scale);
  draw_glyph(rdram, ch, draw);
}

void credits_draw_char_swing_in(guest::Rdram rdram, const guest::NoCopyValues&, CreditsLine line, CreditsChar ch) {
  const int32_t d = line.entry_duration();
  white(rdram, opacity(lerp(rdram, kCosine, 32.0f, 300.0f, ch, d), true));
  float angle = lerp(rdram, kLinear, -75.0f, 30.0f, ch, d);
  if (angle >= 0.0f)
    angle = 0.0f;
  GlyphDraw draw = in_place(ch, kUnfiltered);
  if (angle != 0.0f)
    draw.first = turn_by(angle);
  draw_glyph(rdram, ch, draw);
}

void credits_draw_char_fly_in(guest::Rdram rdram, const guest::NoCopyValues&, CreditsLine line, CreditsChar ch) {
  const int32_t d = line.entry_duration(), t = ch.elapsed();
  GlyphDraw draw;
  // From the line's right end, 60 pixels below it.
  draw.column =
      lerp(rdram, kHalfCosine, static_cast<float>(line.x() + line.width() - 16), static_cast<float>(ch.x()), ch, d);
  draw.row = lerp(rdram, kCubicOut, static_cast<float>(line.y() + 60), static_cast<float>(ch.y()), ch, d);
  const float scale = lerp(rdram, kQuadraticOut, 2.0f, 1.0f, ch, d);
  if (t != d) {
    white(rdram, opacity(lerp(rdram, kLinear, 16.0f, 300.0f, ch, d), true));
    draw.render_flags = kNoDepth;
  } else {
    cleared(rdram);
    draw.render_flags = kUnfiltered;
  }
  // Ten degrees a frame still to go, about an axis tilted a little toward the viewer.
  draw.first = turn_by(static_cast<float>(guest::sub32(d, t) * 10), 0.2f);
  draw.second = scale_by(scale);
  draw_glyph(rdram, ch, draw);
}

void credits_draw_char_shrink_out(guest::Rdram rdram, const guest::NoCopyValues&, CreditsLine line, CreditsChar ch) {
  const int32_t d = line.exit_duration();
  white(rdram, opacity(lerp(rdram, kSine, 255.0f, 0.0f, ch, d), false));
  GlyphDraw draw = in_place(ch, kNoDepth);
  draw.first = scale_by(lerp(rdram, kLinear, 1.0f, 0.2f, ch, d));
  draw_glyph(rdram, ch, draw);
}

void credits_draw_char_turn_out(guest::Rdram rdram, const guest::NoCopyValues&, CreditsLine line, CreditsChar ch) {
  const int32_t d = line.exit_duration();
  white(rdram, opacity(lerp(rdram, kSine, 255.0f, 0.0f, ch, d), false));
  GlyphDraw draw = in_place(ch, kUnfiltered);
  draw.first = turn_by(lerp(rdram, kLinear, 0.0f, 60.0f, ch, d));
  draw_glyph(rdram, ch, draw);
}

void credits_draw_char_flash_in(guest::Rdram rdram, const guest::NoCopyValues&, CreditsLine line, CreditsChar ch) {
  const int32_t d = line.entry_duration(), t = ch.elapsed();
  const int32_t alpha = opacity(lerp(rdram, kLinear, 0.0f, 255.0f, ch, d), true);
  // The last four frames of the entry light the glyph up by these greys.
  constexpr int32_t kGreys[] = {64, 96, 127, 80};
  int32_t grey = 0;
  for (int32_t i = 0; i < 4 && grey == 0; ++i) {
    if (t == guest::sub32(d, 4 - i))
      grey = kGreys[i];
  }
  if (grey != 0)
    call::imgfx_update(rdram, 0, kImgFxLightUp2, grey, grey, grey, alpha, 0);
  else
    white(rdram, alpha);
  draw_glyph(rdram, ch, in_place(ch, kPlainFlags));
}

void credits_draw_char_fx_fade_in(guest::Rdram rdram, const guest::NoCopyValues&, CreditsLine line, CreditsChar ch) {
  white(rdram, opacity(lerp(rdram, kLinear, 0.0f, 255.0f, ch, line.entry_duration()), true));
  draw_glyph(rdram, ch, in_place(ch, kPlainFlags));
}

void credits_draw_char_fx_fade_out(guest::Rdram rdram, const guest::NoCopyValues&, CreditsLine line, CreditsChar ch) {
  white(rdram, opacity(lerp(rdram, kSine, 255.0f, 0.0f, ch, line.exit_duration()), false));
  draw_glyph(rdram, ch, in_place(ch, kUnfiltered));
}

// Opaque with the effect cleared, at the pen itself: the image still begins half an
// advance to the left, so the glyph stands half a cell left of its place.
void credits_draw_char_fx_still(guest::Rdram rdram, const guest::NoCopyValues&, CreditsLine, CreditsChar ch) {
  cleared(rdram);
  GlyphDraw draw = in_place(ch, kPlainFlags);
  draw.half_advance = false;
  draw.slot_before_glyph = true;
  draw_glyph(rdram, ch, draw);
}

}  // namespace game
