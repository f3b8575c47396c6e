// The rectangular message box (a flat or scrolling-pattern background inside a frame of
// sixteen 8 x 8 pieces), the glyph description for code that draws message glyphs
// itself, and the primitive-colour rectangle fills.

#include <algorithm>

#include "calls/messages_items.h"
#include "data/messages_items.h"
#include "game_data/display_list.h"
#include "gbi/commands.h"
#include "guest/data.h"
#include "guest/resident_sections.h"
#include "messages_items/message_draw.h"
#include "messages_items/message_text.h"

namespace game {

namespace {

// The frame piece images: set 0 for the flat box, set 1 for the pattern box; 0 is none.
constexpr guest::addr_t kFramePieceSets[2] = {0x8008FEE0, 0x8008FF20};
GUEST_DATA(guest::kNoSection, 0x802EC3F8, flat_box_colour, guest::Global<uint16_t>)  // RGBA 5-5-5-1
GUEST_DATA(guest::kNoSection, 0x802ECD50, kBoxPattern, guest::addr_t)  // 64 x 64, 4-bit intensity
// A piece's left coordinate that marks it absent (10.2 units).
constexpr int32_t kAbsentPiece = 10000;

constexpr gbi::Command kOpaqueFill = gbi::set_render_mode(0x0F0A4000);
constexpr gbi::Command kTranslucentFill = gbi::set_render_mode(0x00504B40);
constexpr gbi::Command kTranslucentTexture = gbi::set_render_mode(0x00504240);
constexpr gbi::Command kPrimitiveCombine = gbi::set_combine(0xFFFFFF'FFFDF6FB);

struct PieceRect {
  int32_t left, top, right, bottom;  // 10.2 units; left kAbsentPiece when absent
};

// The frame pieces of a box at (x, y) of w x h pixels, in drawing order.
void frame_pieces(int32_t x, int32_t y, int32_t w, int32_t h, PieceRect (&out)[16]) {
  // The corners take 8 pixels at each end. From 24 pixels on, cap pieces follow them and alone
  // cover lengths up to 31, overlapping: at 30 they span 8 to 16 and 14 to 22. From 32 the edge
  // fills the gap between the caps, and from 17 to 23 the gap between the corners. At 16 the
  // corners meet and nothing else is needed.
  const bool caps_w = w >= 24, caps_h = h >= 24;
  const bool edge_w = w >= 32 || (w >= 17 && w <= 23), edge_h = h >= 32 || (h >= 17 && h <= 23);
  // The edge starts behind the corner alone or behind corner and cap, matching the conditions
  // above: a width of 20 gives an edge from 8 to 12, a width of 40 one from 16 to 24.
  const int32_t ew0 = w <= 23 ? 8 : 16, eh0 = h <= 23 ? 8 : 16;
  struct Piece {
    bool present;
    int32_t left, top, right, bottom;
  };
  // The order is that of the image tables, because piece i is drawn with image i: top row, sides
  // from top to bottom, bottom row.
  const Piece pieces[16] = {
      {true, x, y, x + 8, y + 8},
      {caps_w, x + 8, y, x + 16, y + 8},
      {edge_w, x + ew0, y, x + w - ew0, y + 8},
      {caps_w, x + w - 16, y, x + w - 8, y + 8},
      {true, x + w - 8, y, x + w, y + 8},
      {caps_h, x, y + 8, x + 8, y + 16},
      {caps_h, x + w - 8, y + 8, x + w, y + 16},
      {edge_h, x, y + eh0, x + 8, y + h - eh0},
      {edge_h, x + w - 8, y + eh0, x + w, y + h - eh0},
      {caps_h, x, y + h - 16, x + 8, y + h - 8},
      {caps_h, x + w - 8, y + h - 16, x + w, y + h - 8},
      {true, x, y + h - 8, x + 8, y + h},
      {caps_w, x + 8, y + h - 8, x + 16, y + h},
      {edge_w, x + ew0, y + h - 8, x + w - ew0, y + h},
      {caps_w, x + w - 16, y + h - 8, x + w - 8, y + h},
      {true, x + w - 8, y + h - 8, x + w, y + h},
  };
  for (int i = 0; i < 16; ++i) {
    const Piece& p = pieces[i];
    out[i] = p.present ? PieceRect{p.left * 4, p.top * 4, p.right * 4, p.bottom * 4} : PieceRect{kAbsentPiece, 0, 0, 0};
  }
}

// Rectangle corners are unsigned, and a negative one would turn into a huge coordinate. The part
// cut off by this clamp is made up for in the texture start.
uint16_t positive(int32_t v) { return static_cast<uint16_t>(v > 0 ? v : 0); }

void pattern_background(guest::Rdram rdram, int32_t x, int32_t y, int32_t w, int32_t h, uint8_t alpha) {
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::set_texture_filter(gbi::TextureFilter::Average));
  gfx_append(rdram, kTranslucentTexture);
  gfx_append(rdram, gbi::set_combine(0xFFFFFF'FFFCF67B));
  gfx_append(rdram, gbi::set_prim_color(alpha));
  gfx_append(rdram, gbi::set_texture_image(gbi::TexelFormat::I, gbi::TexelSize::Bits16, 1, data::kBoxPattern));
  gfx_append(rdram, gbi::set_tile({gbi::TexelFormat::I, gbi::TexelSize::Bits16, 0, 0, 7, 0, 0, 6, 0, 0, 6, 0}));
  gfx_append(rdram, gbi::load_sync());
  // 64 x 64 texels of 4 bits are 2048 bytes, loaded as 1024 texels of 16 bits, hence the last
  // index 0x3FF. A row is 32 bytes or four 64-bit words, and 2048 / 4 = 0x200 is the row step per
  // word.
  gfx_append(rdram, gbi::load_block({7, 0, 0, 0x3FF, 0x200}));
  gfx_append(rdram, gbi::pipe_sync());
  // The same bytes are now described as 4-bit texels, four words a row. Mask 6 without clamping
  // repeats the pattern every 64 texels, which lets it drift and fill a box of any size.
  gfx_append(rdram, gbi::set_tile({gbi::TexelFormat::I, gbi::TexelSize::Bits4, 4, 0, 0, 0, 0, 6, 0, 0, 6, 0}));
  gfx_append(rdram, gbi::set_tile_size({0, 0, 0, 63 * 4, 63 * 4}));
  // The background is inset by 3 pixels, so its border lies under the 8-pixel frame pieces drawn
  // after it.
  const int16_t left = static_cast<int16_t>((x + 3) * 4), top = static_cast<int16_t>((y + 3) * 4);
  const int16_t right = static_cast<int16_t>((x + w - 3) * 4), bottom = static_cast<int16_t>((y + h - 3) * 4);
  // The counters drift the pattern; a rectangle cut at the screen's edge starts its
  // texture at the hidden part.
  const int32_t forward = data::message_scroll_forward(rdram), backward = data::message_scroll_backward(rdram);
  // A pixel is 4 units on screen and 32 in the texture, hence the 8. With x = -13, left is -40 and
  // the start moves on by 320, the 10 hidden texels. Overflow in the cast does no harm to the
  // start, as the pattern repeats every 2048 units, which divides 65536.
  const int16_t s = static_cast<int16_t>(left < 0 ? forward - 8 * left : forward);
  const int16_t t = static_cast<int16_t>(top < 0 ? backward - 8 * top : backward);
  gfx_append(rdram, gbi::texture_rectangle({0, positive(left), positive(top), positive(right), positive(bottom)},
                                           {s, t, 0x0400, 0x0400}));
}

}  // namespace

void msg_draw_textured_box(guest::Rdram rdram, int32_t x, int32_t y, int32_t width, int32_t height, int32_t kind,
                           int32_t frame_palette, int32_t animating, int32_t background_alpha, int32_t frame_alpha) {
  // Two corner pieces need 16 pixels each way; a smaller box is not drawn at all.
  if (width < 16 || height < 16)
    return;
  // The alphas matter for visibility only while animating; otherwise the box is drawn in full even
  // if both are 0.
  if (animating != 0 && background_alpha == 0 && frame_alpha == 0)
    return;
  // These modes are all set here, so the box does not depend on what the display list drew before
  // it.
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::set_cycle_type(gbi::CycleType::OneCycle));
  gfx_append(rdram, gbi::set_texture_perspective(false));
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kTextureLod, 0));
  gfx_append(rdram, gbi::set_texture_lut(gbi::TlutType::None));
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kColorDither, gbi::kColorDither.value(3)));
  gfx_append(rdram, gbi::set_other_mode_h(gbi::kAlphaDither, gbi::kAlphaDither.value(3)));
  gfx_append(rdram, gbi::set_texture_filter(gbi::TextureFilter::Point));

  if (animating == 0 || background_alpha != 0) {
    if (kind == kTexturedBoxFlat) {
      gfx_append(rdram, gbi::pipe_sync());
      gfx_append(rdram, animating == 0 || background_alpha >= 255 ? kOpaqueFill : kTranslucentFill);
      gfx_append(rdram, kPrimitiveCombine);
      const uint32_t c = data::flat_box_colour(rdram);
      // Each 5-bit channel is moved to the top of a byte with its low three bits 0, so the
      // brightest value, 31, becomes 248.
      const uint32_t r = (c >> 11) * 8, g = (c >> 3) & 0xF8, b = (c << 2) & 0xF8;
      gfx_append(rdram,
                 gbi::set_prim_color(r << 24 | g << 16 | b << 8 | (static_cast<uint32_t>(background_alpha) & 0xFF)));
      // A box whose inside ends at or left of the screen's edge is skipped, since both its sides
      // would be clamped to 0.
      if (x + width - 8 > 0) {
        // Clamping comes before the 10-bit mask: -5 would otherwise become 1019. Coordinates from
        // 1024 up still wrap.
        const auto at = [](int32_t v) { return (static_cast<uint32_t>(std::max(v, 0)) & 0x3FF) * 4; };
        gfx_append(rdram, gbi::fill_rectangle(at(x + 8), at(y + 8), at(x + width - 8), at(y + height - 8)));
      }
    } else if (kind == kTexturedBoxPattern) {
      // The pattern is never fully opaque: 216 is the ceiling. While animating, 100 stays 100 but
      // 230 becomes 216.
      const uint8_t alpha =
          animating == 0 || background_alpha == 255 ? 216 : static_cast<uint8_t>(std::min(background_alpha, 216));
      pattern_background(rdram, x, y, width, height, alpha);
    }
  }

  // A kind that is neither flat nor pattern gets no background and the flat box's frame.
  const guest::addr_t images = kFramePieceSets[kind == kTexturedBoxPattern ? 1 : 0];
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, kTranslucentTexture);
  gfx_append(rdram, gbi::set_combine(0xFF97FF'FF2CFE7F));
  gfx_append(rdram, gbi::set_prim_color(static_cast<uint32_t>(animating != 0 ? frame_alpha : 255) & 0xFF));
  gfx_append(rdram, gbi::set_texture_lut(gbi::TlutType::Rgba16));
  // A palette is 16 colours of 2 bytes, hence the 32. The index is not checked here.
  gfx_append(rdram, gbi::set_texture_image(gbi::TexelFormat::Rgba, gbi::TexelSize::Bits16, 1,
                                           data::kMessageBoxPalettes + 32u * static_cast<uint32_t>(frame_palette)));
  gfx_append(rdram, gbi::tile_sync());
  // Palettes have to lie in the upper half of texture memory, which starts at word 0x100; the
  // frame pieces are loaded at word 0 and leave it intact.
  gfx_append(rdram, gbi::set_tile({gbi::TexelFormat::Rgba, gbi::TexelSize::Bits4, 0, 0x100, 7}));
  gfx_append(rdram, gbi::load_sync());
  gfx_append(rdram, gbi::load_tlut({7, 0, 0, 15 * 4, 0}));
  gfx_append(rdram, gbi::pipe_sync());

  PieceRect pieces[16];
  frame_pieces(x, y, width, height, pieces);
  for (uint32_t i = 0; i < 16; ++i) {
    const guest::addr_t image = guest::load<uint32_t>(rdram, images + 4 * i);
    const PieceRect& p = pieces[i];
    // A piece is skipped when its image is missing or when frame_pieces found no room for it.
    if (image == 0 || p.left >= kAbsentPiece)
      continue;
    // A row of eight 4-bit texels is 4 bytes, so the piece is loaded as an 8-bit image 4 wide and
    // 8 high, each row padded to one 64-bit word.
    gfx_append(rdram, gbi::set_texture_image(gbi::TexelFormat::Ci, gbi::TexelSize::Bits8, 4, image));
    gfx_append(rdram, gbi::set_tile({gbi::TexelFormat::Ci, gbi::TexelSize::Bits8, 1, 0, 7, 0, 0, 3, 0, 0, 3, 0}));
    gfx_append(rdram, gbi::load_sync());
    gfx_append(rdram, gbi::load_tile({7, 0, 0, 14, 28}));
    gfx_append(rdram, gbi::pipe_sync());
    // The piece is read back as 4-bit indexes. Mask 3 repeats it every 8 texels, so an edge of 24
    // pixels shows its image three times.
    gfx_append(rdram, gbi::set_tile({gbi::TexelFormat::Ci, gbi::TexelSize::Bits4, 1, 0, 0, 0, 0, 3, 0, 0, 3, 0}));
    gfx_append(rdram, gbi::set_tile_size({0, 0, 0, 7 * 4, 7 * 4}));
    const auto coord = [](int32_t v) { return static_cast<uint16_t>(v > 0 ? v & 0xFFF : 0); };
    // A piece cut at the left or top starts at its first visible texel: -12 quarter pixels hide 3
    // pixels, and -8 x -12 = 96 is 3 texels.
    const auto texel = [](int32_t v) { return static_cast<int16_t>(v < 0 ? -8 * v : 0); };
    gfx_append(rdram, gbi::texture_rectangle({0, coord(p.left), coord(p.top), coord(p.right), coord(p.bottom)},
                                             {texel(p.left), texel(p.top), 0x0400, 0x0400}));
  }
  gfx_append(rdram, gbi::pipe_sync());
  // With the palette lookup left on, textures drawn later would have their texels taken as palette
  // indexes.
  gfx_append(rdram, gbi::set_texture_lut(gbi::TlutType::None));
}
GUEST_FUNCTION(guest::kSection2, 0x8012DB58, msg_draw_textured_box)

void msg_describe_glyph(guest::Rdram rdram, int32_t font, int32_t mode, int32_t code, int32_t palette,
                        MessageGlyphInfo out) {
  const MessageFont f = message_font(rdram, font);
  out.palette() = data::kGlyphPalettes + 16u * static_cast<uint32_t>(palette);
  // Glyph images of a mode lie one after another, so the code times the glyph size finds the
  // image. Neither the code nor the presence of the font is checked.
  out.raster() = f.mode_entry(mode).rasters() + f.glyph_bytes() * static_cast<uint32_t>(code);
  out.cell_width() = f.cell_width();
  out.cell_height() = f.cell_height();
  // Draw flags 0 leave out the per-glyph table, so this is the mode's fixed advance at scale 1,
  // with the space codes of the print buffer. Only the low 8 bits are kept.
  out.advance() = static_cast<uint8_t>(call::msg_char_advance(rdram, code, font, mode, 1.0f, 0, 0));
  out.cell_height_2() = out.cell_height();
}
GUEST_FUNCTION(guest::kSection2, 0x8012E8E0, msg_describe_glyph)

void msg_prim_rect_at(guest::Rdram rdram, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int16_t x, int16_t y,
                      int16_t width, int16_t height) {
  // The size is turned into right and bottom edges, cut to 16 bits.
  call::msg_prim_rect_fill(rdram, r, g, b, a, x, y, static_cast<int16_t>(x + width), static_cast<int16_t>(y + height));
}
GUEST_FUNCTION(guest::kSection2, 0x8012C9A8, msg_prim_rect_at)

void msg_prim_rect_fill(guest::Rdram rdram, uint8_t r, uint8_t g, uint8_t b, uint8_t a, int16_t x0, int16_t y0,
                        int16_t x1, int16_t y1) {
  gfx_append(rdram, gbi::pipe_sync());
  // An opaque colour keeps the render mode already in force; only other alphas switch to the
  // translucent one.
  if (a != 255)
    gfx_append(rdram, kTranslucentTexture);
  gfx_append(rdram, kPrimitiveCombine);
  gfx_append(rdram, gbi::set_prim_color(uint32_t{r} << 24 | uint32_t{g} << 16 | uint32_t{b} << 8 | a));
  // Negative values are masked, not clamped as in the box: -1 becomes 1023. Callers should pass
  // coordinates from 0 to 1023.
  const auto at = [](int16_t v) { return (static_cast<uint32_t>(v) & 0x3FF) * 4; };
  gfx_append(rdram, gbi::fill_rectangle(at(x0), at(y0), at(x1), at(y1)));
  gfx_append(rdram, gbi::pipe_sync());
  // The list is left with another render mode and a combiner chosen by the fill mode, so what
  // follows is not drawn with the rectangle's flat colour. The sync before it lets the rectangle
  // finish first.
  gfx_append(rdram, gbi::set_render_mode(0x0F0A7008));
  gfx_append(rdram, message_draw_state(rdram).fill_mode() == 1 ? gbi::set_combine(0x11FE23'FFFFF3F9)
                                                               : gbi::set_combine(0xFFFFFF'FFFCF279));
}
GUEST_FUNCTION(guest::kSection2, 0x8012CA08, msg_prim_rect_fill)

}  // namespace game
