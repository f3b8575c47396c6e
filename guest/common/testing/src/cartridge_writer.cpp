/*
 * Builds a cartridge image in memory for tests, as big-endian words and raw bytes. The free
 * functions turn descriptions into self-contained blocks (display lists, packed data, the asset
 * archive, pictures), and CartridgeWriter places such blocks in its one zero-filled image. Its
 * constructor writes the header and the read-only values; after that the put methods all end in
 * put, which checks the image's bounds. Guest addresses become cartridge offsets through the
 * section table or a segment's own range. A refused description throws std::invalid_argument
 * before the image changes.
 */
#include "data/game_data.h"
#include "guest/testing/cartridge_writer.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "data/effects_maps.h"
#include "guest/section_table.h"
#include "guest/testing/read_only_values.h"

namespace guest::testing {
namespace {

// The longest text, "0x" with sixteen digits and the NUL, takes 19 bytes, so the buffer cannot cut
// a value short.
std::string hex(uint64_t value) {
  char text[24];
  std::snprintf(text, sizeof text, "0x%llX", static_cast<unsigned long long>(value));
  return text;
}

// Demands the exact size, because the callers place pictures at fixed offsets: a longer one would
// run over its neighbour.
void require_size(const Bytes& picture, size_t size, const char* what) {
  if (picture.size() != size)
    throw std::invalid_argument(std::string(what) + " holds " + std::to_string(picture.size()) + " bytes, not " +
                                std::to_string(size));
}

// `bytes` must not view `out` itself, since the insertion may move the storage it reads from.
void append(Bytes& out, std::span<const uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

// Counts from the start of `out`, so the alignment carries over to the cartridge or to guest
// memory only when the block itself is placed at such a boundary. `alignment` must not be 0.
void pad_to(Bytes& out, size_t alignment) {
  while (out.size() % alignment != 0)
    out.push_back(0);
}

// Overwrites four bytes that must exist already, the highest byte first: 0x12345678 becomes 12 34
// 56 78 on a host of either byte order.
void set_word(Bytes& out, size_t at, uint32_t word) {
  for (int b = 0; b < 4; ++b)
    out[at + static_cast<size_t>(b)] = static_cast<uint8_t>(word >> (24 - 8 * b));
}

}  // namespace

void append_word(Bytes& out, uint32_t word) {
  out.resize(out.size() + 4);
  set_word(out, out.size() - 4, word);
}

// Eight bytes a command, w0 before w1.
Bytes list_bytes(std::span<const gbi::Command> commands) {
  Bytes out;
  for (const gbi::Command& c : commands) {
    append_word(out, c.w0);
    append_word(out, c.w1);
  }
  return out;
}

Bytes repeated_texel(std::span<const uint8_t> texel, size_t count) {
  Bytes out;
  out.reserve(texel.size() * count);
  for (size_t i = 0; i < count; ++i)
    append(out, texel);
  return out;
}

// Packs greedily: at each position it takes the longest earlier repeat, or else a literal byte.
// Control bits, 16-bit links and plain bytes are gathered apart and joined behind a 16-byte
// header. Seven equal bytes give one literal and one reference of length 6 at distance 1: control
// word 0x80000000, link 0x4000, one byte, with the links at offset 20, the bytes at 22 and 23
// bytes in all. Empty data gives the header alone.
Bytes lz_pack(std::span<const uint8_t> data) {
  // The limits follow from the link's fields: 12 bits hold distance - 1, hence 4096; the 4-bit
  // length holds 1 to 15 for lengths 3 to 17; an extra byte holds 0 to 255 for lengths 18 to 273.
  constexpr size_t kWindow = 4096, kShortest = 3, kLongestShort = 17, kLongest = 255 + 18;
  // Every earlier position chained by its first kShortest bytes' hash, the nearest
  // first: a reference starts where those bytes repeat, and the nearest of the longest
  // is the one taken.
  constexpr size_t kNone = SIZE_MAX, kHashBits = 16;
  // Reads three bytes, so callers check that they exist. Different bytes can share a hash, which
  // costs time but not correctness, as the search compares the data itself.
  const auto hash = [&](size_t at) {
    return (size_t{data[at]} << 8 ^ size_t{data[at + 1]} << 4 ^ size_t{data[at + 2]}) & ((1u << kHashBits) - 1);
  };
  std::vector<size_t> nearest(size_t{1} << kHashBits, kNone), farther(data.size(), kNone);
  size_t chained = 0;
  std::vector<bool> control;
  std::vector<uint16_t> links;
  Bytes bytes;
  for (size_t at = 0; at < data.size();) {
    // Catches up with all positions before `at`, including those the last reference skipped. `at`
    // itself stays out, or it would match itself at distance 0.
    for (; chained < at && chained + kShortest <= data.size(); ++chained) {
      const size_t h = hash(chained);
      farther[chained] = nearest[h];
      nearest[h] = chained;
    }
    size_t best = 0, best_distance = 0;
    if (at + kShortest <= data.size()) {
      // A chain runs from near to far, so the first position beyond the window ends the search;
      // kNone is tested before it enters the subtraction.
      for (size_t from = nearest[hash(at)]; from != kNone && at - from <= kWindow && best < kLongest;
           from = farther[from]) {
        const size_t distance = at - from;
        size_t length = 0;
        // The match may run past `at` into the bytes it is producing, so length can exceed
        // distance. Unpacking must therefore copy byte by byte, forwards.
        while (length < kLongest && at + length < data.size() && data[at + length] == data[at + length - distance])
          ++length;
        if (length > best)
          best = length, best_distance = distance;
      }
    }
    // A control bit of 1 stands for a literal, 0 for a reference.
    if (best < kShortest) {
      control.push_back(true);
      bytes.push_back(data[at++]);
      continue;
    }
    control.push_back(false);
    if (best <= kLongestShort) {
      links.push_back(static_cast<uint16_t>((best - 2) << 12 | (best_distance - 1)));
    } else {
      // A length field of 0 marks the long form, which short lengths cannot produce as they store
      // at least 1. Length 20 at distance 5 gives link 0x0004 and byte 2. That byte joins the
      // literals' stream, so it has to be pushed in the order the references occur.
      links.push_back(static_cast<uint16_t>(best_distance - 1));
      bytes.push_back(static_cast<uint8_t>(best - 18));
    }
    at += best;
  }
  // Rounds up to whole words: 33 control bits take two. The links thus start 4-byte aligned.
  const size_t control_words = (control.size() + 31) / 32;
  const size_t link_offset = 16 + 4 * control_words;
  const size_t byte_offset = link_offset + 2 * links.size();
  Bytes out;
  append_word(out, kLzTag);
  append_word(out, static_cast<uint32_t>(data.size()));
  append_word(out, static_cast<uint32_t>(link_offset));
  append_word(out, static_cast<uint32_t>(byte_offset));
  // The first item takes the highest bit. Spare bits in the last word stay 0, the same as a
  // reference's, so the data's end is told by the size in the header and not by the control bits.
  for (size_t w = 0; w < control_words; ++w) {
    uint32_t word = 0;
    for (size_t bit = 0; bit < 32 && 32 * w + bit < control.size(); ++bit) {
      if (control[32 * w + bit])
        word |= 0x80000000u >> bit;
    }
    append_word(out, word);
  }
  for (const uint16_t link : links) {
    out.push_back(static_cast<uint8_t>(link >> 8));
    out.push_back(static_cast<uint8_t>(link));
  }
  append(out, bytes);
  return out;
}

// The table and the assets grow apart and are joined at the end, which works because the table's
// size is known beforehand. Offsets count from the archive's start, so the first entry's equals
// the table's size. They hold as long as kArchiveEntrySize equals the 28 bytes appended per asset:
// a 16-byte name and three words.
Bytes asset_archive(std::span<const ArchiveAsset> assets) {
  if (assets.empty())
    throw std::invalid_argument("an asset archive needs at least one asset: its first entry gives the table's size");
  Bytes stored_assets;
  Bytes table;
  const size_t table_size = kArchiveEntrySize * assets.size();
  for (const ArchiveAsset& asset : assets) {
    // Fifteen characters leave at least one NUL in the 16-byte field.
    if (asset.name.empty() || asset.name.size() > 15)
      throw std::invalid_argument("asset name \"" + asset.name + "\" is not 1 to 15 characters");
    if (asset.name.find('\0') != std::string::npos)
      throw std::invalid_argument("asset name holds a NUL");
    // Aligned relative to the first asset: after one of 5 bytes, the next starts 8 bytes behind
    // the first's start. No padding follows the last.
    if (!stored_assets.empty())
      pad_to(stored_assets, 8);
    const Bytes stored = asset.packed ? lz_pack(asset.data) : asset.data;
    const size_t offset = table_size + stored_assets.size();
    Bytes name(16, 0);
    std::copy(asset.name.begin(), asset.name.end(), name.begin());
    append(table, name);
    append_word(table, static_cast<uint32_t>(offset));
    // The stored size comes before the unpacked size; the two are equal for an asset that is not
    // packed.
    append_word(table, static_cast<uint32_t>(stored.size()));
    append_word(table, static_cast<uint32_t>(asset.data.size()));
    append(stored_assets, stored);
  }
  append(table, stored_assets);
  return table;
}

// The third logo lies between the first and the second. The sizes fill the gaps exactly: 0x7000
// bytes, then 0xE000 up to 0x15000, then 0x6000 up to 0x1B000, which kLogoBlockSize must cover.
Bytes logo_block(const LogoPictures& logos) {
  require_size(logos.first, 128 * 112 * 2, "the first logo");
  require_size(logos.second, 256 * 48 * 2, "the second logo");
  require_size(logos.third, 256 * 112 * 2, "the third logo");
  Bytes block(kLogoBlockSize, 0);
  std::copy(logos.first.begin(), logos.first.end(), block.begin());
  std::copy(logos.third.begin(), logos.third.end(), block.begin() + 0x7000);
  std::copy(logos.second.begin(), logos.second.end(), block.begin() + 0x15000);
  return block;
}

// The offsets count from the asset's start. With the fixed sizes the logo lies at 0x10, the text
// at 0x15E10 and the prompt at 0x17010.
Bytes title_asset(const TitlePictures& title) {
  require_size(title.logo, 200 * 112 * 4, "the title logo");
  require_size(title.text, 144 * 32, "the title text");
  require_size(title.prompt, 128 * 32, "the title prompt");
  constexpr uint32_t kPictures = 0x10;  // the pictures start 8-byte aligned behind the offsets
  const uint32_t text = kPictures + static_cast<uint32_t>(title.logo.size());
  const uint32_t prompt = text + static_cast<uint32_t>(title.text.size());
  Bytes out;
  append_word(out, kPictures);
  append_word(out, text);
  append_word(out, prompt);
  // Three offsets take 12 bytes; the padding brings the logo to kPictures.
  pad_to(out, 16);
  append(out, title.logo);
  append(out, title.text);
  append(out, title.prompt);
  return out;
}

// The raster and palette pointers are absolute, so the asset is valid only when loaded at `base`.
// The 16-byte header is followed by 512 bytes of palette and, from 0x210, one index byte per
// pixel.
Bytes background_asset(const BackgroundPicture& picture, addr_t base) {
  // Checked before the product below, where a negative size would turn into a huge unsigned one.
  if (picture.width <= 0 || picture.height <= 0)
    throw std::invalid_argument("a background picture needs a positive size");
  if (picture.palette.size() != 256)
    throw std::invalid_argument("a background palette holds 256 colours");
  require_size(picture.indices, static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height),
               "the background's indices");
  constexpr uint32_t kPalette = 0x10, kRaster = kPalette + 0x200;
  Bytes out;
  append_word(out, base + kRaster);
  append_word(out, base + kPalette);
  // Narrowing to 16 bits first keeps a negative y out of x's half: x = 12, y = -1 gives
  // 0x000CFFFF.
  append_word(out, static_cast<uint32_t>(static_cast<uint16_t>(picture.x)) << 16 | static_cast<uint16_t>(picture.y));
  append_word(
      out, static_cast<uint32_t>(static_cast<uint16_t>(picture.width)) << 16 | static_cast<uint16_t>(picture.height));
  for (const uint16_t colour : picture.palette) {
    out.push_back(static_cast<uint8_t>(colour >> 8));
    out.push_back(static_cast<uint8_t>(colour));
  }
  append(out, picture.indices);
  return out;
}

CartridgeWriter::CartridgeWriter(size_t size, const CartridgeHeader& header) : image_(size, 0) {
  if (size < kBootSegmentEnd)
    throw std::invalid_argument("a cartridge image holds at least its header and boot segment");
  if (header.internal_name.size() > 20)
    throw std::invalid_argument("the internal name \"" + header.internal_name + "\" is longer than 20 bytes");
  const uint8_t mark[4] = {0x80, 0x37, 0x12, 0x40};
  std::copy(mark, mark + 4, image_.begin());
  set_word(image_, 0x04, header.clock_rate);
  set_word(image_, 0x08, header.entry_point);
  set_word(image_, 0x0C, header.release);
  std::string name = header.internal_name;
  // The name field is filled up with spaces, not NULs.
  name.resize(20, ' ');
  std::copy(name.begin(), name.end(), image_.begin() + 0x20);
  // The main section's read-only values, where the image reaches their places.
  const CodeSectionRow& main = code_section_rows()[0];
  // A value beyond a small image's end is left out here, since put would throw for it and such an
  // image could not be built at all.
  for (const ReadOnlyValue& value : kReadOnlyValues) {
    Bytes bytes;
    for (uint32_t i = 0; i < value.size; ++i)
      bytes.push_back(value.byte(i));
    if (main.rom + (value.address - main.address) + value.size <= image_.size())
      put_section_data(0, value.address, bytes);
  }
}

// The sum is taken in 64 bits so that an offset near 4 GiB cannot wrap round and pass the check.
// Bytes that end exactly at the image's end fit.
void CartridgeWriter::put(uint32_t offset, std::span<const uint8_t> bytes) {
  if (uint64_t{offset} + bytes.size() > image_.size())
    throw std::invalid_argument(std::to_string(bytes.size()) + " bytes at cartridge offset " + hex(offset) +
                                " pass the image's end at " + hex(image_.size()));
  std::copy(bytes.begin(), bytes.end(), image_.begin() + offset);
}

void CartridgeWriter::put_word(uint32_t offset, uint32_t word) {
  Bytes bytes;
  append_word(bytes, word);
  put(offset, bytes);
}

void CartridgeWriter::put_boot_code(std::span<const uint8_t> code) {
  if (code.size() > kBootSegmentEnd - kCartridgeHeaderSize)
    throw std::invalid_argument("boot code of " + std::to_string(code.size()) + " bytes does not fit before " +
                                hex(kBootSegmentEnd));
  put(kCartridgeHeaderSize, code);
}

// Maps a guest address to the cartridge by its distance from the section's start: 0x20 bytes into
// the section is 0x20 bytes past its `rom`. The row is checked for unknown fields before any
// arithmetic uses them. put still checks the image's end, as an image may be smaller than the
// sections in the table.
void CartridgeWriter::put_section_data(size_t number, addr_t address, std::span<const uint8_t> bytes) {
  const std::span<const CodeSectionRow> rows = code_section_rows();
  if (number >= rows.size())
    throw std::invalid_argument("there is no code section " + std::to_string(number));
  const CodeSectionRow& row = rows[number];
  if (row.rom == kUnknown || row.size == kUnknown || row.address == kUnknown)
    throw std::invalid_argument("code section " + std::to_string(number) + " has no cartridge range in the table");
  if (address < row.address || uint64_t{address} + bytes.size() > uint64_t{row.address} + row.size)
    throw std::invalid_argument(std::to_string(bytes.size()) + " bytes at " + hex(address) +
                                " lie outside code section " + std::to_string(number) + " (" + hex(row.address) +
                                " to " + hex(uint64_t{row.address} + row.size) + ")");
  put(row.rom + (address - row.address), bytes);
}

void CartridgeWriter::put_section_word(size_t number, addr_t address, uint32_t word) {
  Bytes bytes;
  append_word(bytes, word);
  put_section_data(number, address, bytes);
}

// The closing NUL counts towards the section's bounds too.
void CartridgeWriter::put_section_string(size_t number, addr_t address, const std::string& text) {
  Bytes bytes(text.begin(), text.end());
  bytes.push_back(0);
  put_section_data(number, address, bytes);
}

void CartridgeWriter::put_asset_archive(std::span<const ArchiveAsset> assets) {
  put(kArchiveRom, asset_archive(assets));
}

void CartridgeWriter::put_logo_block(const LogoPictures& logos) { put(kLogoBlockRom, logo_block(logos)); }

// Writes a 16-byte entry per area to the table, and the room lists and their strings to `pool`,
// which should be word-aligned and clear of the table.
void CartridgeWriter::put_area_catalogue(std::span<const AreaDescription> areas, addr_t pool) {
  // Laid out apart first, so that a description that does not fit writes nothing.
  Bytes table, pool_bytes;
  // Returns the string's guest address. Padding to 4 keeps the room lists, which share the pool,
  // on word boundaries: a 5-character name takes 8 bytes.
  const auto place_string = [&](const std::string& text) {
    const addr_t at = pool + static_cast<addr_t>(pool_bytes.size());
    pool_bytes.insert(pool_bytes.end(), text.begin(), text.end());
    pool_bytes.push_back(0);
    pad_to(pool_bytes, 4);
    return at;
  };
  for (const AreaDescription& area : areas) {
    if (area.rooms.empty())
      throw std::invalid_argument("an area of the catalogue needs a room: a null room list ends the table");
    // Collected apart from the pool, because each room's strings are added there meanwhile and
    // would otherwise split the list of 32-byte records. The list's address is known once the
    // area's strings are all placed.
    Bytes rooms;
    for (const RoomDescription& room : area.rooms) {
      append_word(rooms, place_string(room.name));
      append_word(rooms, room.setup_record);
      append_word(rooms, room.overlay_rom_start);
      append_word(rooms, room.overlay_rom_end);
      append_word(rooms, room.overlay_address);
      append_word(rooms, room.background.empty() ? 0 : place_string(room.background));
      append_word(rooms, room.init);
      append_word(rooms, room.flags);
    }
    const addr_t list = pool + static_cast<addr_t>(pool_bytes.size());
    append(pool_bytes, rooms);
    append_word(table, static_cast<uint32_t>(area.rooms.size()));
    append_word(table, list);
    append_word(table, 0);
    append_word(table, 0);
  }
  table.resize(table.size() + 16, 0);  // the end of the table
  // The second write can still throw after the first has succeeded, so both go to a copy that
  // replaces the image when they are done.
  CartridgeWriter staged = *this;
  staged.put_section_data(0, data::kAreaTable, table);
  staged.put_section_data(0, pool, pool_bytes);
  image_ = std::move(staged.image_);
}

// Writes nine words into section 0. The loaded range's end is derived from the cartridge range:
// 0x1000 to 0x1800 loaded at 0x80240000 ends at 0x80240800. An empty cleared range is accepted, an
// empty cartridge range is not.
void CartridgeWriter::put_segment_descriptor(addr_t descriptor, const CodeSegment& segment) {
  if (segment.rom_end <= segment.rom_start || segment.rom_end > image_.size())
    throw std::invalid_argument("a code segment's cartridge range " + hex(segment.rom_start) + " to " +
                                hex(segment.rom_end) + " is not a range of the image");
  if (segment.zero_end < segment.zero_start)
    throw std::invalid_argument("a code segment's cleared range ends at " + hex(segment.zero_end) +
                                ", before its start at " + hex(segment.zero_start));
  const addr_t end = segment.address + (segment.rom_end - segment.rom_start);
  Bytes words;
  for (const uint32_t word : {segment.rom_start, segment.rom_end, segment.address, segment.address, end,
                              segment.address, end, segment.zero_start, segment.zero_end})
    append_word(words, word);
  put_section_data(0, descriptor, words);
}

void CartridgeWriter::put_segment_data(const CodeSegment& segment, addr_t address, std::span<const uint8_t> bytes) {
  // A reversed range counts as size 0; the plain subtraction would wrap to a huge size and let the
  // bounds check pass.
  const uint64_t size = segment.rom_end > segment.rom_start ? segment.rom_end - segment.rom_start : 0;
  if (address < segment.address || uint64_t{address} + bytes.size() > uint64_t{segment.address} + size)
    throw std::invalid_argument(std::to_string(bytes.size()) + " bytes at " + hex(address) +
                                " lie outside the code segment loaded at " + hex(segment.address) + " (" + hex(size) +
                                " bytes)");
  put(segment.rom_start + (address - segment.address), bytes);
}

}  // namespace guest::testing
