// The file menu's text: one glyph of its font drawn with RDP commands (a 4-bit
// colour-indexed raster with a 16-colour palette, optionally with a drop shadow), message
// strings and captions, and fixed-length names.

#include "calls/pause_file_menus.h"
#include "data/messages_items.h"
#include "data/pause_file_menus.h"
#include "file_menu_layout.h"
#include "game_data/display_list.h"
#include "gbi/commands.h"
#include "gbi/texel.h"
#include "guest/data.h"
#include "pause_file_menus/file_menu.h"

namespace game {

namespace {

// Text enters through filemenu_draw_message, which decides from the value whether it has a string
// address, a caption code or a single character, or through filemenu_draw_file_name for
// fixed-length names. Strings are walked by draw_string, which moves x by the advance that
// filemenu_draw_char returns. That function loads the palette and raster and appends the
// rectangles. Three guest globals carry state from one glyph to the next: the last font, the
// colour variant, and the display list position after the last glyph, which tells whether the
// set-up list must be called again.
inline constexpr guest::GlobalArray<uint32_t, 8> filemenu_fonts{0x802EB5A8};
// + 16 * palette index
GUEST_DATA(kFileMenuSection, 0x8024B760, kGlyphSetupList, guest::addr_t)
GUEST_DATA(guest::kNoSection, 0x8024B7C8, glyph_last_list_head, guest::Global<uint32_t>)
GUEST_DATA(guest::kNoSection, 0x8024B7CC, glyph_last_font, guest::Global<int32_t>)
GUEST_DATA(guest::kNoSection, 0x8024B7D0, glyph_colour_variant, guest::Global<int32_t>)

struct FontRecord : guest::Record<FontRecord, 0x0C> {
  using Record::Record;
  GUEST_FIELD(uint8_t, glyph_width, 0x00);
  GUEST_FIELD(uint8_t, glyph_height, 0x01);
  // The distance between the rasters of neighbouring character codes.
  GUEST_FIELD(int16_t, glyph_bytes, 0x04);
  GUEST_FIELD(uint32_t, variants, 0x08);  // four FontVariant records
};
struct FontVariant : guest::Record<FontVariant, 0x0C> {
  using Record::Record;
  GUEST_FIELD(uint32_t, raster, 0x00);
  GUEST_FIELD(uint32_t, widths, 0x04);  // one byte per character code
  // Used for the blank character, whose advance is this width less 6.
  GUEST_FIELD(uint8_t, base_width, 0x08);
};

// Codes 0 to 161 have a raster and a width entry; higher codes must not index those tables.
inline constexpr int32_t kGlyphCodes = 162;
// These codes draw nothing and choose one of a font's four variants: 243 gives variant 0 and 246
// gives variant 3.
inline constexpr int32_t kFirstVariantCode = 243, kLastVariantCode = 246;
inline constexpr uint8_t kStringEnd = 0xFD;
inline constexpr int32_t kStringLimit = 1024;  // overlay data that never ends stops here
// Used just for loading into texture memory; the rectangles are drawn with tile 0.
inline constexpr uint8_t kLoadTile = 7;
inline constexpr uint64_t kShadowCombine = 0xFF97FFFF2DFEFFull;
inline constexpr uint32_t kShadowRenderMode = 0x00504340;

void load_palette(guest::Rdram rdram, int32_t palette) {
  using namespace gbi;
  // A palette index steps by 16 bytes, or eight 16-bit colours, while the load takes 16 colours.
  // Palette 10 therefore covers bytes 160 to 191.
  gfx_append(rdram, set_texture_image(TexelFormat::Rgba, TexelSize::Bits16, 1,
                                      data::kGlyphPalettes + static_cast<guest::addr_t>(palette) * 16));
  gfx_append(rdram, tile_sync());
  // Word 256 starts the upper half of texture memory, where the RDP looks up colour-indexed
  // palettes.
  gfx_append(rdram, set_tile({.format = TexelFormat::Rgba, .size = TexelSize::Bits4, .tmem = 256, .tile = kLoadTile}));
  gfx_append(rdram, load_sync());
  gfx_append(rdram, load_tlut({.tile = kLoadTile, .lrs = 15 << 2}));
  gfx_append(rdram, pipe_sync());
}

// The raster of a glyph, w x h 4-bit texels, into tile 0.
void load_glyph(guest::Rdram rdram, guest::addr_t raster, int32_t w, int32_t h) {
  using namespace gbi;
  // The length of a row in 64-bit words, rounded up: 12 texels are 6 bytes and take 1 word, 20
  // texels are 10 bytes and take 2.
  const auto line = static_cast<uint16_t>(((w >> 1) + 7) >> 3);
  // Rows of such widths fill whole 64-bit words, so the raster can go in as one block. Other
  // widths are loaded row by row, which pads each row to a full word.
  if (w >= 16 && w % 16 == 0) {
    const int32_t words = w / 16;
    gfx_append(rdram, set_texture_image(TexelFormat::Ci, TexelSize::Bits16, 1, raster));
    gfx_append(rdram, set_tile({.format = TexelFormat::Ci, .size = TexelSize::Bits16, .tile = kLoadTile}));
    gfx_append(rdram, load_sync());
    // The block is counted in 16-bit units, less one: 16 x 16 texels give 63. The lrt field holds
    // the line step, 2048 divided by the words per row and rounded up, so 32 texels give 1024.
    gfx_append(rdram, load_block({.tile = kLoadTile,
                                  .lrs = static_cast<uint16_t>(((w * h + 3) >> 2) - 1),
                                  .lrt = static_cast<uint16_t>(((1 << 11) + words - 1) / words)}));
  } else {
    // Two 4-bit texels are loaded as one 8-bit texel, so widths are halved here: 12 texels become
    // byte columns 0 to 5.
    gfx_append(rdram, set_texture_image(TexelFormat::Ci, TexelSize::Bits8, static_cast<uint32_t>(w >> 1), raster));
    gfx_append(rdram, set_tile({.format = TexelFormat::Ci, .size = TexelSize::Bits8, .line = line, .tile = kLoadTile}));
    gfx_append(rdram, load_sync());
    gfx_append(rdram, load_tile({.tile = kLoadTile,
                                 .lrs = static_cast<uint16_t>(((w - 1) >> 1) << 2),
                                 .lrt = static_cast<uint16_t>((h - 1) << 2)}));
  }
  gfx_append(rdram, pipe_sync());
  // Tile 0 describes the loaded data again as 4-bit texels, the form in which it is drawn.
  gfx_append(rdram, set_tile({.format = TexelFormat::Ci, .size = TexelSize::Bits4, .line = line, .tile = 0}));
  gfx_append(rdram,
             set_tile_size(
                 {.tile = 0, .lrs = static_cast<uint16_t>((w - 1) << 2), .lrt = static_cast<uint16_t>((h - 1) << 2)}));
}

void glyph_rect(guest::Rdram rdram, int32_t x, int32_t y, int32_t w, int32_t h) {
  // Corners are in quarter pixels, and a step of 1 << 10 is 1.0, so one texel covers one pixel.
  call::filemenu_draw_rect(rdram, x * 4, y * 4, (x + w) * 4, (y + h) * 4, 0, 0, 0, 1 << 10, 1 << 10);
}

void draw_string(guest::Rdram rdram, guest::addr_t text, int32_t x, int32_t y, int32_t palette, int32_t font,
                 int32_t shadow) {
  // Selects variant 0 before the text, because a variant chosen by an earlier string would
  // otherwise carry over.
  call::filemenu_draw_char(rdram, kFirstVariantCode, x, y, font, palette, shadow);
  for (int32_t i = 0; i < kStringLimit; ++i) {
    const uint8_t code = guest::load<uint8_t>(rdram, text + static_cast<guest::addr_t>(i));
    if (code == kStringEnd)
      return;
    x += call::filemenu_draw_char(rdram, code, x, y, font, palette, shadow);
  }
}

}  // namespace

int32_t filemenu_draw_char(guest::Rdram rdram, int32_t code, int32_t x, int32_t y, int32_t font, int32_t palette,
                           int32_t shadow) {
  // A variant chosen for one font does not carry over to another.
  if (font != data::glyph_last_font(rdram)) {
    data::glyph_last_font(rdram) = font;
    data::glyph_colour_variant(rdram) = 0;
  }
  const FontRecord record(rdram, filemenu_fonts(rdram, font));
  const FontVariant variant(
      rdram, record.variants() + static_cast<guest::addr_t>(data::glyph_colour_variant(rdram)) * FontVariant::kSize);
  if (code >= 0 && code < kGlyphCodes) {
    // Each character has its own advance, although all rasters of a font share one width and
    // height.
    const int32_t advance = guest::load<uint8_t>(rdram, variant.widths() + static_cast<guest::addr_t>(code));
    // If the list has grown since the last glyph, other commands may have changed the drawing
    // state, so the set-up list is called again. Back-to-back glyphs skip it.
    if (data::display_list_head(rdram) != data::glyph_last_list_head(rdram))
      gfx_append(rdram, gbi::call_list(data::kGlyphSetupList));
    load_palette(rdram, palette);
    const int32_t w = record.glyph_width(), h = record.glyph_height();
    load_glyph(rdram, variant.raster() + static_cast<guest::addr_t>(code * record.glyph_bytes()), w, h);
    // The shadow reuses the raster just loaded and is drawn before the glyph, which then covers
    // it.
    if (shadow != 0) {
      gfx_append(rdram, gbi::set_combine(kShadowCombine));
      gfx_append(rdram, gbi::set_render_mode(kShadowRenderMode));
      glyph_rect(rdram, x + 2, y + 2, w, h);
      // The set-up list puts the glyphs' own combine and render mode back.
      gfx_append(rdram, gbi::call_list(data::kGlyphSetupList));
    }
    glyph_rect(rdram, x, y, w, h);
    // This must follow the glyph's last command, or the next glyph would take this one's commands
    // for foreign ones and repeat the set-up.
    data::glyph_last_list_head(rdram) = data::display_list_head(rdram);
    return advance;
  }
  if (code == kNameBlank)
    return variant.base_width() - 6;
  if (code >= kFirstVariantCode && code <= kLastVariantCode)
    data::glyph_colour_variant(rdram) = code - kFirstVariantCode;
  return 0;
}
GUEST_FUNCTION(kFileMenuSection, 0x80249380, filemenu_draw_char)

void filemenu_draw_message(guest::Rdram rdram, uint32_t message, int32_t x, int32_t y, int32_t, int32_t palette,
                           int32_t flags) {
  if ((flags & 1) != 0)
    y -= 2;
  // Flags 1 gives font 1 without a shadow, 8 gives font 0 with one, and 9 gives both.
  const int32_t font = flags & 1, shadow = (flags >> 3) & 1;
  // Values from 256 up are guest addresses of strings; smaller ones are character or caption
  // codes.
  if (message >= 256) {
    draw_string(rdram, message, x, y, palette, font, shadow);
    return;
  }
  if (message >= kNameCellSpace && message <= 239) {
    // The table is indexed by the code itself, with no base subtracted, and a zero entry draws
    // nothing.
    const uint32_t caption = guest::load<uint32_t>(rdram, data::kFileMenuCaptionTable + 4 * message);
    if (caption != 0)
      draw_string(rdram, caption, x, y, palette, font, shadow);
    return;
  }
  // Codes between the last glyph and the first caption have nothing to draw.
  if (message >= 162 && message < kNameCellSpace)
    return;
  call::filemenu_draw_char(rdram, static_cast<int32_t>(message), x, y, font, palette, shadow);
}
GUEST_FUNCTION(kFileMenuSection, 0x8024997C, filemenu_draw_message)

void filemenu_draw_file_name(guest::Rdram rdram, guest::addr_t name, int32_t length, int32_t x, int32_t y,
                             int32_t palette, int32_t flags, int32_t advance) {
  // Exactly length bytes are read, with no end marker, and x moves by the fixed advance even for a
  // blank. The width of the individual glyph is ignored.
  for (int32_t i = 0; i < length; ++i, x += advance) {
    const uint8_t c = guest::load<uint8_t>(rdram, name + static_cast<guest::addr_t>(i));
    if (c != kNameBlank)
      call::filemenu_draw_message(rdram, c, x, y, 0, palette, flags);
  }
}

}  // namespace game
