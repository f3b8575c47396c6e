#pragma once

// A cartridge image for tests, built from typed descriptions: the header and the boot
// segment, the initialised data of the code sections at their cartridge offsets (the
// main section's and every overlay's, as the section table places them), the asset
// archive with its table of contents and LZ-packed assets, and the pictures the first
// game states read (the three logos and the title asset). The layouts are written here
// as the game lays them out, apart from the code that reads them, so that a test can
// read each back through the game's own code.
//
// A write that does not fit (outside the image, outside its section's range, an asset
// name too long, a picture of the wrong size) throws std::invalid_argument naming it;
// nothing is written then.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gbi/commands.h"
#include "recomp/guest_memory.h"

namespace guest::testing {

using Bytes = std::vector<uint8_t>;

// The header's fields the runtime and the boot read.
struct CartridgeHeader {
  std::string internal_name = "TARVOLO";  // at +0x20, padded with spaces to 20 bytes
  addr_t entry_point = 0x80025C00;        // at +0x08
  uint32_t clock_rate = 0x0000000F;       // at +0x04
  uint32_t release = 0x0000144C;          // at +0x0C
};

inline constexpr uint32_t kCartridgeHeaderSize = 0x40;
inline constexpr uint32_t kBootSegmentEnd = 0x1000;  // the boot code, from the header's end

// The game's LZ format: a 16-byte header (tag, decoded size, the link stream's and the
// byte stream's offsets), control words whose bits pick a literal (1) or a reference
// (0), 16-bit links (length field << 12 | distance - 1, a zero length field taking its
// length from the byte stream) and the byte stream. References are found greedily over
// the last 4096 bytes.
inline constexpr uint32_t kLzTag = 0x59617930;
Bytes lz_pack(std::span<const uint8_t> data);

// One named asset of the archive; a packed asset is stored LZ-packed.
struct ArchiveAsset {
  std::string name;  // at most 15 characters
  Bytes data;        // unpacked
  bool packed = true;
};
inline constexpr uint32_t kArchiveRom = 0x1E40020;
inline constexpr uint32_t kArchiveEntrySize = 28;
// The archive: one 28-byte entry per asset (name, offset from the archive's start,
// stored size, unpacked size), then the assets, the first right behind the table and
// each next one at the next 8-byte boundary.
Bytes asset_archive(std::span<const ArchiveAsset> assets);

// The three logo pictures, 16-bit RGBA texels, in the one block the logos state loads:
// the first (128 x 112) at +0, the third (256 x 112) at +0x7000 and the second
// (256 x 48) at +0x15000.
struct LogoPictures {
  Bytes first, second, third;  // big-endian texels, row by row
};
inline constexpr uint32_t kLogoBlockRom = 0x1FE1B0;
inline constexpr uint32_t kLogoBlockSize = 0x1B000;
Bytes logo_block(const LogoPictures& logos);

// The title asset, unpacked: three word offsets from its start (the logo, the second
// image, the prompt), then the pictures.
struct TitlePictures {
  Bytes logo;    // 200 x 112, 32-bit RGBA
  Bytes text;    // 144 x 32, 8-bit IA
  Bytes prompt;  // 128 x 32, 8-bit IA
};
Bytes title_asset(const TitlePictures& title);

// A background picture unpacked at `base`: a descriptor (raster and palette addresses,
// x, y, width, height), the 256-colour 16-bit palette, then the 8-bit indices.
struct BackgroundPicture {
  int16_t x = 0, y = 0, width = 0, height = 0;
  std::vector<uint16_t> palette;  // 256 entries
  Bytes indices;                  // width * height
};
Bytes background_asset(const BackgroundPicture& picture, addr_t base);

// The area and room catalogue: the area table (16-byte entries: room count, room list,
// two further words; a null room list ends it) and each area's 32-byte room entries
// (name, set-up record, overlay cartridge range and load address, background name,
// init routine, flags). The names and room lists go to a pool of the caller's choosing.
struct RoomDescription {
  std::string name;
  addr_t setup_record = 0;
  uint32_t overlay_rom_start = 0, overlay_rom_end = 0;  // 0, 0: no overlay
  addr_t overlay_address = 0;
  std::string background;  // empty: none
  addr_t init = 0;
  uint32_t flags = 0;
};
struct AreaDescription {
  std::vector<RoomDescription> rooms;
};

// A code segment the game loads through a segment descriptor in the main section's data
// (the menus' overlays): its cartridge range, its load address and the range the load
// clears behind it. The descriptor's nine words: cartridge start and end, load address,
// the data-cache ranges (invalidated, written back: both the loaded range here) and the
// cleared range.
struct CodeSegment {
  uint32_t rom_start = 0, rom_end = 0;
  addr_t address = 0;
  addr_t zero_start = 0, zero_end = 0;
};

class CartridgeWriter {
 public:
  // `size` bytes of zeros under the header, but for the main section's read-only values
  // (read_only_values.h) where the image reaches them; the boot segment is left zero.
  explicit CartridgeWriter(size_t size, const CartridgeHeader& header = {});

  void put(uint32_t offset, std::span<const uint8_t> bytes);
  void put_word(uint32_t offset, uint32_t word);
  // The boot code that follows the header, up to 0x1000.
  void put_boot_code(std::span<const uint8_t> code);
  // Bytes of a code section's image at `address` inside it, at the section's cartridge
  // offset in the section table (the section must have a cartridge range there).
  void put_section_data(size_t number, addr_t address, std::span<const uint8_t> bytes);
  void put_section_word(size_t number, addr_t address, uint32_t word);
  void put_section_string(size_t number, addr_t address, const std::string& text);  // with its NUL
  // The archive at its cartridge offset.
  void put_asset_archive(std::span<const ArchiveAsset> assets);
  void put_logo_block(const LogoPictures& logos);
  // The area table at its place in the main section's data, with the room lists and
  // names from `pool` on (also in the main section's data).
  void put_area_catalogue(std::span<const AreaDescription> areas, addr_t pool);
  // The segment's descriptor at `descriptor` in the main section's data.
  void put_segment_descriptor(addr_t descriptor, const CodeSegment& segment);
  // Bytes of the segment's image at `address` inside its loaded range, at the matching
  // offset of its cartridge range.
  void put_segment_data(const CodeSegment& segment, addr_t address, std::span<const uint8_t> bytes);

  const Bytes& image() const { return image_; }

 private:
  Bytes image_;
};

// A big-endian word, a picture of one repeated texel, and a display list's commands as
// guest memory holds them.
void append_word(Bytes& out, uint32_t word);
Bytes repeated_texel(std::span<const uint8_t> texel, size_t count);
Bytes list_bytes(std::span<const gbi::Command> commands);

}  // namespace guest::testing
