// The credits movers that draw a glyph as a flat screen image through the message
// blitter, only its opacity changing: the plain fade-in and fade-out and the hold.

#include "calls/boot_core.h"
#include "calls/messages_items.h"
#include "credits_glyphs.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "messages_items/message_draw.h"

namespace game {

namespace {

constexpr int32_t kColourIndexed = 2, kPalette16 = 0;
// Glyphs are drawn only inside this rectangle of the screen.
constexpr int32_t kClipLeft = 10, kClipTop = 20, kClipWidth = 300, kClipHeight = 200;

void blit_glyph(guest::Rdram rdram, CreditsChar ch, int32_t alpha) {
  guest::Frame frame(rdram);
  const MessageGlyphInfo glyph = frame.alloc<MessageGlyphInfo>();
  call::msg_describe_glyph(rdram, static_cast<int32_t>(ch.font()), static_cast<int32_t>(ch.variant()),
                           static_cast<int32_t>(ch.code()), ch.palette(), glyph);
  // The position goes through single precision and 16 bits on its way.
  const auto screen = [](int32_t v) {
    return static_cast<int32_t>(static_cast<int16_t>(guest::trunc_w(static_cast<float>(v))));
  };
  call::blit_palettized_image(rdram, glyph.raster(), glyph.cell_width(), glyph.cell_height(), kColourIndexed,
                              kPalette16, glyph.palette(), screen(ch.x()), screen(ch.y()), kClipLeft, kClipTop,
                              kClipWidth, kClipHeight, alpha & 0xFF);
}

int32_t faded(guest::Rdram rdram, int32_t type, float start, float end, CreditsChar ch, int32_t duration) {
  return guest::trunc_w(call::update_lerp(rdram, type, start, end, ch.elapsed(), duration));
}

}  // namespace

void credits_draw_char_fade_in(guest::Rdram rdram, const guest::NoCopyValues&, CreditsLine line, CreditsChar ch) {
  blit_glyph(rdram, ch, faded(rdram, credits::kLinear, 0.0f, 255.0f, ch, line.entry_duration()));
}

void credits_draw_char_fade_out(guest::Rdram rdram, const guest::NoCopyValues&, CreditsLine line, CreditsChar ch) {
  blit_glyph(rdram, ch, faded(rdram, credits::kSine, 255.0f, 0.0f, ch, line.exit_duration()));
}

void credits_draw_char_still(guest::Rdram rdram, const guest::NoCopyValues&, CreditsLine, CreditsChar ch) {
  blit_glyph(rdram, ch, 255);
}

}  // namespace game
