#pragma once

// The message fonts of a test cartridge, built from typed descriptions. A font's record
// (cell size, line height, bytes per glyph and its four glyph modes: raster base, width
// table, fixed advance and baseline offset) and its width tables are data the boot copies
// in with the resident data block (cartridge 0x10CC10 to 0x10F1B0, loaded at 0x802EB3D0),
// where the font table at 0x802EB5A8 points at font 0's and font 1's records. The glyph
// rasters (4-bit colour indices) and the glyph palettes (16-bit colours, palette p the 16
// colours from 8 p on) are the font block at 0x10F1B0, which the message system loads
// as font set f for font f:
//
//   set 0: +0x0000, 0x5100 bytes of rasters to 0x802EE8D0; +0x5300, 0x500 bytes of
//          palettes to 0x802F4560
//   set 1: +0x5800, 0xF60 bytes and +0x6760, 0xB88 bytes of rasters to 0x802ED970 and
//          0x802F39D0; +0x72E8, 0x80 bytes of palettes to 0x802F4560
//
// The layout is written here as the game lays it out, apart from the message code
// that reads it, so that a test can read each font back through the game's own font
// loader, measurement and glyph description.
//
// A description that does not fit (more than two fonts, a cell of no whole number of
// bytes, rasters or width tables of another size than the glyphs', rasters or palettes
// that do not fit their set's ranges, a raster set that is neither font set, records outside the data block or over the
// font table) throws std::invalid_argument naming it; nothing is written then.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "guest/testing/cartridge_writer.h"
#include "recomp/guest_memory.h"

namespace guest::testing {

inline constexpr uint32_t kMessageFontBlockRom = 0x10F1B0;
inline constexpr uint32_t kResidentDataRom = 0x10CC10, kResidentDataEnd = 0x10F1B0;
inline constexpr addr_t kResidentDataAddress = 0x802EB3D0;
inline constexpr addr_t kMessageFontTable = 0x802EB5A8;
inline constexpr addr_t kGlyphPaletteAddress = 0x802F4560;

// One glyph mode: `glyph_count` rasters of the font's bytes per glyph, row by row, two
// texels a byte (the first in the high half); one width a glyph, or none (the fixed
// advance then serves every glyph).
struct MessageFontMode {
  Bytes rasters;
  Bytes widths;
  uint8_t fixed_advance = 8;
  int8_t baseline_offset = 0;
};

// A font's rasters lie in the ranges of its own font set, or of the set `raster_set`
// names: font 1's in set 0's ranges, after font 0's, are in memory once the message
// system's start-up has loaded set 0 (set 1 is loaded only on request). Its palettes are
// its own set's.
inline constexpr int8_t kOwnFontSet = -1;
struct MessageFontDescription {
  uint8_t cell_width = 16, cell_height = 16, line_height = 14;
  uint16_t glyph_count = 0;
  std::array<MessageFontMode, 4> modes;
  std::vector<uint16_t> palette_colours;  // RGBA 5-5-5-1
  int8_t raster_set = kOwnFontSet;
};

// The bytes of one glyph of a font.
inline uint32_t glyph_raster_bytes(const MessageFontDescription& font) {
  return uint32_t{font.cell_width} * font.cell_height / 2;
}

// Fonts 0 and 1 (`fonts[f]` is font f): their records and width tables from `records` on
// (inside the resident data block), their rasters and palettes in the font block.
void put_message_fonts(CartridgeWriter& writer, std::span<const MessageFontDescription> fonts, addr_t records);

}  // namespace guest::testing
