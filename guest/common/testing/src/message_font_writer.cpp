/*
 * Lays out message fonts for the cartridge: glyph rasters and palettes go into the ranges of the
 * font block that the font sets load, while records, modes and width tables form one run of
 * resident data at an address the caller picks. Pointers are computed as the addresses the data
 * will have in memory, not as cartridge offsets. Rasters and palettes are placed font by font, the
 * resident run is checked and written after the loop, and the font table comes last. All of it
 * happens on a copy of the writer, so a refusal changes nothing for the caller.
 */
#include "guest/testing/message_font_writer.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <string>

namespace guest::testing {

namespace {

constexpr size_t kFontLimit = 2;
constexpr uint32_t kFontRecordBytes = 0x0C, kFontModeBytes = 0x0C, kFontModes = 4;
constexpr addr_t kResidentDataEndAddress = kResidentDataAddress + (kResidentDataEnd - kResidentDataRom);

// A range of the font block that a font set loads, and where it goes.
struct FontRange {
  // The offset counts from kMessageFontBlockRom, the destination is a memory address.
  uint32_t offset, size;
  addr_t destination;
};
struct FontSet {
  std::vector<FontRange> rasters;
  FontRange palettes;
};
// The two sets keep their palettes apart in the block but load them to the same address. The sizes
// allow 0x500 / 2 = 640 colours for font 0 and 0x80 / 2 = 64 for font 1.
const FontSet kFontSets[kFontLimit] = {
    {{{0x0000, 0x5100, 0x802EE8D0}}, {0x5300, 0x500, kGlyphPaletteAddress}},
    {{{0x5800, 0xF60, 0x802ED970}, {0x6760, 0xB88, 0x802F39D0}}, {0x72E8, 0x80, kGlyphPaletteAddress}},
};

[[noreturn]] void refuse(const std::string& what) { throw std::invalid_argument("message fonts: " + what); }

void put_be(Bytes& out, size_t at, uint32_t value, int bytes) {
  for (int b = 0; b < bytes; ++b)
    out[at + static_cast<size_t>(b)] = static_cast<uint8_t>(value >> (8 * (bytes - 1 - b)));
}

// Blobs placed once each: an equal blob already placed is shared.
struct Placed {
  // Points into the caller's descriptions without owning them, so those must stay in place while
  // the list is used.
  const Bytes* bytes;
  addr_t address;
};
// Compares contents, not addresses. The result points into the vector and is good only until the
// next push_back, so callers read the address at once.
const Placed* find_equal(const std::vector<Placed>& placed, const Bytes& bytes) {
  for (const Placed& p : placed) {
    if (*p.bytes == bytes)
      return &p;
  }
  return nullptr;
}

// A font's cell, glyph count and raster set, which the layout needs before anything is
// placed.
void check_font(const MessageFontDescription& font, const std::string& name) {
  // Two texels share a byte, so a cell with an odd number of them, such as 5 x 3, is refused.
  if (font.cell_width == 0 || font.cell_height == 0 || (font.cell_width * font.cell_height) % 2 != 0)
    refuse(name + "'s cell of " + std::to_string(font.cell_width) + " x " + std::to_string(font.cell_height) +
           " texels is no whole number of bytes");
  if (font.glyph_count == 0 || font.glyph_count > 0xFF)
    refuse(name + " has " + std::to_string(font.glyph_count) + " glyphs, not 1 to 255");
  if (font.raster_set != kOwnFontSet && (font.raster_set < 0 || font.raster_set >= static_cast<int8_t>(kFontLimit)))
    refuse(name + "'s raster set " + std::to_string(font.raster_set) + " is neither font set");
}

// Font f's palettes in its set's palette range.
void put_palettes(CartridgeWriter& staged, const MessageFontDescription& font, size_t f, const std::string& name) {
  // The set is picked by the font's own number f, even when its rasters go to the other set. Fewer
  // colours than the range holds leave the rest of it unwritten.
  const FontSet& set = kFontSets[f];
  if (font.palette_colours.size() * 2 > set.palettes.size)
    refuse(name + "'s " + std::to_string(font.palette_colours.size()) + " palette colours pass its set's " +
           std::to_string(set.palettes.size / 2));
  Bytes palettes(font.palette_colours.size() * 2);
  for (size_t c = 0; c < font.palette_colours.size(); ++c)
    put_be(palettes, 2 * c, font.palette_colours[c], 2);
  staged.put(kMessageFontBlockRom + set.palettes.offset, palettes);
}

// The font sets' raster ranges as the fonts take them, one after another: each raster
// set in the first range of its set with room left.
class RasterRanges {
 public:
  explicit RasterRanges(CartridgeWriter& staged) : staged_(staged) {
    for (size_t s = 0; s < kFontLimit; ++s)
      taken_[s].assign(kFontSets[s].rasters.size(), 0);
  }
  // Returns the memory address the rasters will be loaded to. In set 1, a first 0xA00 bytes go to
  // 0x802ED970; a second 0xA00 would pass that range's 0xF60 and go to 0x802F39D0; a further 0x500
  // still fit the first range, at 0x802EE370. A raster set is not split over two ranges.
  addr_t place(size_t set, const Bytes& rasters, const std::string& mode_name) {
    const std::vector<FontRange>& ranges = kFontSets[set].rasters;
    std::vector<uint32_t>& taken = taken_[set];
    size_t r = 0;
    while (r < ranges.size() && taken[r] + rasters.size() > ranges[r].size)
      ++r;
    if (r == ranges.size())
      refuse(mode_name + "'s " + std::to_string(rasters.size()) + " bytes of rasters find no room in " +
             "the ranges its font set loads");
    const addr_t at = ranges[r].destination + taken[r];
    staged_.put(kMessageFontBlockRom + ranges[r].offset + taken[r], rasters);
    taken[r] += static_cast<uint32_t>(rasters.size());
    return at;
  }

 private:
  CartridgeWriter& staged_;
  // Bytes used in each range of each set. The counts run on across fonts, so two fonts naming the
  // same raster set do not overwrite each other.
  std::array<std::vector<uint32_t>, kFontLimit> taken_;
};

}  // namespace

void put_message_fonts(CartridgeWriter& writer, std::span<const MessageFontDescription> fonts, addr_t records) {
  if (fonts.size() > kFontLimit)
    refuse(std::to_string(fonts.size()) + " fonts described: the font sets load fonts 0 and 1 only");
  if (records % 4 != 0)
    refuse("the records' address must be word-aligned");
  CartridgeWriter staged = writer;
  // The subtraction makes sense only for addresses inside the resident block, which is why the
  // range check below must come before the records are put.
  const auto put_resident = [&](addr_t address, const Bytes& bytes) {
    staged.put(kResidentDataRom + (address - kResidentDataAddress), bytes);
  };
  // The records and modes of every font first, 4-byte aligned, then the width tables.
  Bytes data(kFontRecordBytes * fonts.size() + kFontModeBytes * kFontModes * fonts.size(), 0);
  std::vector<Placed> widths;
  // An empty table becomes a null address. Others are appended to data, and an equal one is shared
  // even between fonts. With two fonts the records take 0x18 bytes and the modes 0x60, so the
  // first table lies at records + 0x78.
  const auto width_table = [&](const Bytes& table) -> addr_t {
    if (table.empty())
      return 0;
    if (const Placed* p = find_equal(widths, table))
      return p->address;
    const addr_t at = records + static_cast<addr_t>(data.size());
    data.insert(data.end(), table.begin(), table.end());
    widths.push_back({&table, at});
    return at;
  };
  RasterRanges ranges(staged);
  for (size_t f = 0; f < fonts.size(); ++f) {
    const MessageFontDescription& font = fonts[f];
    const std::string name = "font " + std::to_string(f);
    check_font(font, name);
    const uint32_t glyph_bytes = glyph_raster_bytes(font);
    put_palettes(staged, font, f, name);
    const size_t raster_set = font.raster_set == kOwnFontSet ? f : static_cast<size_t>(font.raster_set);
    // Starts empty for each font, so equal rasters are shared between the modes of one font but
    // not between fonts.
    std::vector<Placed> rasters;
    const size_t record = kFontRecordBytes * f;
    // Offset of this font's four modes behind all the records: for font 1 of two, 0x18 + 0x30 =
    // 0x48.
    const size_t modes = kFontRecordBytes * fonts.size() + kFontModeBytes * kFontModes * f;
    for (uint32_t m = 0; m < kFontModes; ++m) {
      const MessageFontMode& mode = font.modes[m];
      const std::string mode_name = name + " mode " + std::to_string(m);
      if (mode.rasters.size() != size_t{glyph_bytes} * font.glyph_count)
        refuse(mode_name + "'s rasters hold " + std::to_string(mode.rasters.size()) + " bytes, not " +
               std::to_string(glyph_bytes) + " for each of its " + std::to_string(font.glyph_count) + " glyphs");
      if (!mode.widths.empty() && mode.widths.size() != font.glyph_count)
        refuse(mode_name + "'s width table holds " + std::to_string(mode.widths.size()) + " widths, not one a glyph");
      addr_t raster = 0;
      if (const Placed* p = find_equal(rasters, mode.rasters)) {
        raster = p->address;
      } else {
        raster = ranges.place(raster_set, mode.rasters, mode_name);
        rasters.push_back({&mode.rasters, raster});
      }
      const size_t entry = modes + kFontModeBytes * m;
      put_be(data, entry + 0x00, raster, 4);
      // This call may grow data and move its storage. put_be works by index on the vector itself,
      // so the entry is still found.
      put_be(data, entry + 0x04, width_table(mode.widths), 4);
      put_be(data, entry + 0x08, mode.fixed_advance, 1);
      put_be(data, entry + 0x09, static_cast<uint8_t>(mode.baseline_offset), 1);
    }
    put_be(data, record + 0x00, font.cell_width, 1);
    put_be(data, record + 0x01, font.cell_height, 1);
    put_be(data, record + 0x03, font.line_height, 1);
    put_be(data, record + 0x04, glyph_bytes, 2);
    put_be(data, record + 0x08, records + static_cast<addr_t>(modes), 4);
  }
  // Summed in 64 bits so that an address near the top of the 32-bit range cannot wrap and slip
  // under the limit.
  const uint64_t end = uint64_t{records} + data.size();
  if (records < kResidentDataAddress || end > kResidentDataEndAddress)
    refuse("the records' " + std::to_string(data.size()) + " bytes from the given address lie outside the " +
           "resident data block the boot copies in");
  // Records that end exactly where the table starts are accepted.
  if (records < kMessageFontTable + 4 * kFontLimit && end > kMessageFontTable)
    refuse("the records overlap the font table");
  put_resident(records, data);
  // Both entries are written whatever the number of fonts, so a font that is not described gets a
  // null pointer.
  Bytes table(4 * kFontLimit, 0);
  for (size_t f = 0; f < fonts.size(); ++f)
    put_be(table, 4 * f, records + static_cast<addr_t>(kFontRecordBytes * f), 4);
  put_resident(kMessageFontTable, table);
  writer = std::move(staged);
}

}  // namespace guest::testing
