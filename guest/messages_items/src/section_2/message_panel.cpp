// The full-width framed panel of message box styles 7 and 8: four 16 x 16 corners blitted
// with the style's palette, then the edges and the fill as repeating texture rectangles.

#include "calls/messages_items.h"
#include "data/messages_items.h"
#include "game_data/display_list.h"
#include "gbi/commands.h"
#include "guest/data.h"
#include "message_gfx.h"

namespace game {

namespace {

// Builds the panel as display-list commands from two small tables. draw_message_panel first blits
// the corners, which are given the palette and the alpha, then hands the edges and the fill to
// panel_piece. The pieces emit no palette or alpha of their own, so they draw in the state that
// earlier commands left; the corners have to come first.
GUEST_DATA(guest::kNoSection, 0x802EC5F0, kPanelTopLeft, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x802EC670, kPanelTopRight, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x802EC6F0, kPanelBottomLeft, guest::addr_t)
constexpr guest::addr_t kPanelBottomRight[2] = {0x802EC770, 0x802EC7F0};  // style 7, style 8
constexpr guest::addr_t kPanelPalette[2] = {0x802ECD10, 0x802ECD30};
GUEST_DATA(guest::kNoSection, 0x802EC870, kPanelTop, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x802EC970, kPanelLeft, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x802ECAB0, kPanelRight, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x802ECBF0, kPanelBottom, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x802ECCF0, kPanelFill, guest::addr_t)

// The wrap mask of a power-of-two texture size.
constexpr uint8_t mask_of(int32_t size) { return size == 8 ? 3 : size == 16 ? 4 : 5; }

// A repeating 4-bit image drawn over [left, right) x [top, bottom) from texel (0, 0).
void panel_piece(guest::Rdram rdram, guest::addr_t image, int32_t w, int32_t h, int32_t left, int32_t top,
                 int32_t right, int32_t bottom) {
  // The line field counts 8-byte words, rounded up: 32 texels of 4 bits are 16 bytes and 2 words,
  // while 8 texels are 4 bytes and still take 1 word.
  const uint16_t line = static_cast<uint16_t>((w / 2 + 7) / 8);
  const auto tile = [&](gbi::TexelSize size, uint8_t index) {
    return gbi::SetTileFields{gbi::TexelFormat::Ci, size, line, 0, index, 0, 0, mask_of(h), 0, 0, mask_of(w), 0};
  };
  // The image is loaded as 8-bit texels of half the width through tile 7 and drawn as 4-bit texels
  // through tile 0. Both tiles share line and texture memory address, so the loaded bytes are
  // merely read differently.
  gfx_append(rdram,
             gbi::set_texture_image(gbi::TexelFormat::Ci, gbi::TexelSize::Bits8, static_cast<uint32_t>(w / 2), image));
  gfx_append(rdram, gbi::set_tile(tile(gbi::TexelSize::Bits8, 7)));
  gfx_append(rdram, gbi::load_sync());
  gfx_append(rdram, gbi::load_tile({7, 0, 0, static_cast<uint16_t>((w - 1) * 2), static_cast<uint16_t>((h - 1) * 4)}));
  gfx_append(rdram, gbi::pipe_sync());
  gfx_append(rdram, gbi::set_tile(tile(gbi::TexelSize::Bits4, 0)));
  gfx_append(rdram,
             gbi::set_tile_size({0, 0, 0, static_cast<uint16_t>((w - 1) * 4), static_cast<uint16_t>((h - 1) * 4)}));
  // Screen positions go out in quarter pixels; ten bits times 4 fit the command's 12-bit fields.
  // The steps of 0x0400 advance one texel per pixel.
  const auto at = [](int32_t v) { return static_cast<uint16_t>((v & 0x3FF) * 4); };
  gfx_append(rdram, gbi::texture_rectangle({0, at(left), at(top), at(right), at(bottom)}, {0, 0, 0x0400, 0x0400}));
}

}  // namespace

void draw_message_panel(guest::Rdram rdram, int32_t style, int32_t height, uint8_t alpha) {
  const int32_t s = style == 8 ? 1 : 0;
  const guest::addr_t palette = kPanelPalette[s];
  struct Corner {
    guest::addr_t image;
    int32_t x, y;
  };
  // The bottom corners start 16 above the lower edge, 28 + height - 16: height 58 puts them at y
  // 70 and the panel ends at 86. At height 32 they touch the top corners and the side pieces have
  // no extent.
  const Corner corners[4] = {{data::kPanelTopLeft, 20, 28},
                             {data::kPanelTopRight, 284, 28},
                             {data::kPanelBottomLeft, 20, height + 12},
                             {kPanelBottomRight[s], 284, height + 12}};
  for (const Corner& c : corners)
    call::blit_palettized_image(rdram, c.image, 16, 16, 2, 0, palette, c.x, c.y, 10, 10, 310, 230, alpha);
  struct Piece {
    guest::addr_t image;
    int32_t w, h, left, top, right, bottom;
  };
  const Piece pieces[5] = {{data::kPanelTop, 32, 16, 36, 28, 284, 44},
                           {data::kPanelLeft, 16, 32, 20, 44, 36, height + 12},
                           {data::kPanelRight, 16, 32, 284, 44, 300, height + 12},
                           {data::kPanelBottom, 32, 16, 36, height + 12, 284, height + 28},
                           {data::kPanelFill, 8, 8, 36, 44, 284, height + 12}};
  for (const Piece& p : pieces)
    panel_piece(rdram, p.image, p.w, p.h, p.left, p.top, p.right, p.bottom);
}

}  // namespace game
