// Numbers drawn as rows of digit glyphs.

#include "messages_items/number_text.h"

#include <array>

#include "boot_core/utilities.h"
#include "calls/boot_core.h"
#include "calls/messages_items.h"
#include "data/messages_items.h"
#include "game_data/display_list.h"
#include "gbi/commands.h"
#include "guest/frame.h"
#include "guest/resident_sections.h"
#include "messages_items/message_draw.h"

namespace game {

namespace {

// Also the size of both arrays in msg_draw_number_text, where the loop over the characters stops
// at this count even if no terminator was met.
constexpr int32_t kNumberMaxDigits = 10;
// The slot of a character without a glyph (the minus sign): it keeps its place and
// advances like a 0, but nothing is drawn there.
constexpr int32_t kNumberNoGlyph = -1;

constexpr gbi::Command kNumberTranslucentMode = gbi::set_render_mode(0x00504240);
constexpr gbi::Command kNumberOpaqueMode = gbi::set_render_mode(0x0F0A7008);
constexpr gbi::Command kNumberShadowCombine = gbi::set_combine(0xFF97FF'FF2DFEFF);
constexpr gbi::Command kNumberOpaqueCombine = gbi::set_combine(0xFFFFFF'FFFCF279);
constexpr gbi::Command kNumberTranslucentCombine = gbi::set_combine(0xFFB3FF'FF64FE7F);
constexpr uint32_t kNumberShadowColor = 0x28282848;

guest::addr_t glyph_image(NumberStyle style, int32_t digit) {
  return style.glyph_base() + static_cast<uint32_t>(digit) * style.glyph_bytes();
}

}  // namespace

void msg_draw_number_glyph(guest::Rdram rdram, guest::addr_t image, int32_t style_index, int32_t x, int32_t y) {
  const NumberStyle style = number_style(rdram, style_index);
  const int32_t w = style.glyph_width(), h = style.glyph_height();
  // Tile and rectangle coordinates are 12-bit fields, so higher bits must not spill into their
  // neighbours. A negative coordinate would wrap to a large one.
  const auto u12 = [](int32_t v) { return static_cast<uint16_t>(static_cast<uint32_t>(v) & 0xFFF); };
  // The 4-bit image is loaded as 8-bit texels of half its width.
  const uint16_t line = static_cast<uint16_t>((((w >> 1) + 7) >> 3) & 0x1FF);
  gfx_append(rdram,
             gbi::set_texture_image(gbi::TexelFormat::Ci, gbi::TexelSize::Bits8, static_cast<uint32_t>(w >> 1), image));
  gfx_append(rdram, gbi::set_tile({gbi::TexelFormat::Ci, gbi::TexelSize::Bits8, line, 0, 7}));
  gfx_append(rdram, gbi::load_sync());
  // Coordinates are in quarter texels. For a width of 16 the right edge is 30, or 7.5, which
  // covers the eight 8-bit texels; the drawing tile below uses 60, which is 15 of the 4-bit ones.
  gfx_append(rdram, gbi::load_tile({7, 0, 0, u12(2 * (w - 1)), u12(4 * (h - 1))}));
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::set_tile({gbi::TexelFormat::Ci, gbi::TexelSize::Bits4, line, 0, 0}));
  gfx_append(rdram, gbi::set_tile_size({0, 0, 0, u12(4 * (w - 1)), u12(4 * (h - 1))}));
  // Tile 0 is drawn from its corner, and a step of 1024 advances one texel per pixel.
  gfx_append(rdram, gbi::texture_rectangle({0, u12(4 * x), u12(4 * y), u12(4 * (x + w)), u12(4 * (y + h))},
                                           {0, 0, 1024, 1024}));
}
GUEST_FUNCTION(guest::kSection2, 0x801274C0, msg_draw_number_glyph)

void msg_draw_number_text(guest::Rdram rdram, int32_t value, int32_t x, int32_t y, int32_t style_index, int32_t palette,
                          int32_t opacity, int32_t flags) {
  // The unsigned comparison tests both ends at once: y from 2 to 242 passes, and anything smaller
  // wraps to a huge value. The digits are drawn at y - 2, which is therefore 0 to 240.
  if (static_cast<uint32_t>(y - 2) >= 241)
    return;
  const NumberStyle style = number_style(rdram, style_index);
  std::array<int32_t, kNumberMaxDigits> digits{}, positions{};
  int32_t n = 0;
  {
    guest::Frame frame(rdram);
    const guest::addr_t text = frame.bytes(40);
    call::int_to_string(rdram, value, text, 10);
    for (; n < kNumberMaxDigits; ++n) {
      const uint8_t c = guest::load<uint8_t>(rdram, text + static_cast<guest::addr_t>(n));
      if (c == 0)
        break;
      digits[static_cast<size_t>(n)] = c >= '0' && c <= '9' ? c - '0' : kNumberNoGlyph;
    }
  }
  gfx_append(rdram, gbi::call_list(data::kNumberSetupList));

  const auto advance = [&](int32_t i) -> int32_t {
    if ((flags & kNumberFixedAdvance) != 0)
      return style.fixed_advance();
    const int32_t d = digits[static_cast<size_t>(i)];
    return style.digit_advance(d == kNumberNoGlyph ? 0 : d);
  };
  // All positions are worked out first, because the shadow and digit passes both use them.
  int32_t cursor = x;
  if ((flags & kNumberRightAligned) == 0) {
    for (int32_t i = 0; i < n; ++i) {
      positions[static_cast<size_t>(i)] = cursor;
      cursor += advance(i);
    }
  } else {
    // Here x is the right edge and the digits are placed from the last one back. With advances of
    // 8 and x at 100, the text -12 puts the 2 at 92, the 1 at 84 and the empty minus slot at 76.
    for (int32_t i = n - 1; i >= 0; --i) {
      cursor -= advance(i);
      positions[static_cast<size_t>(i)] = cursor;
    }
  }

  // Every shadow is drawn before the first digit, so none can cover a neighbouring digit. Drawn at
  // x + 2 and y against the digits' x and y - 2, it falls two pixels to the right and two below.
  if ((flags & kNumberShadow) != 0) {
    for (int32_t i = 0; i < n; ++i) {
      const int32_t d = digits[static_cast<size_t>(i)];
      if (d == kNumberNoGlyph)
        continue;
      gfx_append(rdram, gbi::pipe_sync());
      gfx_append(rdram, kNumberTranslucentMode);
      gfx_append(rdram, kNumberShadowCombine);
      gfx_append(rdram, gbi::set_prim_color(kNumberShadowColor));
      call::msg_draw_number_glyph(rdram, glyph_image(style, d), style_index, positions[static_cast<size_t>(i)] + 2, y);
      gfx_append(rdram, gbi::pipe_sync());
    }
  }

  // Only the low byte counts, so an opacity of 256 becomes 0. Exactly 255 takes the opaque mode;
  // other values travel in the primitive colour's alpha.
  const uint8_t alpha = static_cast<uint8_t>(opacity);
  if (alpha == 255) {
    gfx_append(rdram, kNumberOpaqueMode);
    gfx_append(rdram, kNumberOpaqueCombine);
  } else {
    gfx_append(rdram, kNumberTranslucentMode);
    gfx_append(rdram, kNumberTranslucentCombine);
    gfx_append(rdram, gbi::set_prim_color(0xFFFFFF00u | alpha));
  }
  // Palettes are addressed in steps of 16 bytes, so palette 3 begins 48 bytes into the block.
  load_glyph_palette(rdram, data::kGlyphPalettes + 16u * static_cast<uint32_t>(palette));
  for (int32_t i = 0; i < n; ++i) {
    const int32_t d = digits[static_cast<size_t>(i)], position = positions[static_cast<size_t>(i)];
    // The same unsigned test as for y: digits starting at 1 to 319 are drawn, others are skipped
    // one by one while the rest of the number still appears.
    if (d == kNumberNoGlyph || static_cast<uint32_t>(position - 1) >= 319)
      continue;
    call::msg_draw_number_glyph(rdram, glyph_image(style, d), style_index, position, y - 2);
  }
  gfx_append(rdram, gbi::pipe_sync());
}
GUEST_FUNCTION(guest::kSection2, 0x8012769C, msg_draw_number_text)

}  // namespace game
