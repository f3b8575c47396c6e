#pragma once

// Guest memory that a road writer lays a menu's data out in through the menu's views,
// copied out to the cartridge as big-endian bytes; the HUD script that ends at once, one
// that shows a square of one colour for good, and a double at a cartridge offset or in a
// section's data.

#include <array>
#include <bit>
#include <vector>

#include "game_data/hud_elements.h"
#include "guest/testing/cartridge_writer.h"
#include "recomp/guest_memory.h"
#include "recomp/rdram.h"

namespace guest::testing::road {

class Scratch {
 public:
  Scratch() : memory_(recomp::kRamSize, 0) {}
  Rdram rdram() { return memory_.data(); }
  Bytes bytes(addr_t start, addr_t end) {
    Bytes out;
    for (addr_t a = start; a < end; ++a)
      out.push_back(guest::load<uint8_t>(rdram(), a));
    return out;
  }
  // The bytes of a segment's loaded range.
  Bytes segment_bytes(const CodeSegment& segment) {
    return bytes(segment.address, segment.address + (segment.rom_end - segment.rom_start));
  }

 private:
  std::vector<uint8_t> memory_;
};

// A HUD script that ends at once: the element shows no image.
inline void put_end_script(Rdram rdram, addr_t at) { guest::store<uint32_t>(rdram, at, game::kHudOpEnd); }

// A HUD script at `at` that shows, and keeps showing, `size` x `size` texels of one 32-bit
// RGBA colour, the image at `image`; the element draws it centred on its place.
inline void put_square_script(Rdram rdram, addr_t at, addr_t image, uint32_t size, std::array<uint8_t, 4> rgba) {
  const uint32_t script[] = {game::kHudOpCustomSize, size, size, game::kHudOpShowImage, 1, image, game::kHudOpHalt};
  for (size_t i = 0; i < std::size(script); ++i)
    guest::store<uint32_t>(rdram, at + 4 * static_cast<addr_t>(i), script[i]);
  for (uint32_t i = 0; i < size * size; ++i)
    for (uint32_t c = 0; c < 4; ++c)
      guest::store<uint8_t>(rdram, image + 4 * i + c, rgba[c]);
}

// A double's two words as the guest stores it, the high word first.
inline std::array<uint32_t, 2> double_words(double value) {
  const auto bits = std::bit_cast<uint64_t>(value);
  return {static_cast<uint32_t>(bits >> 32), static_cast<uint32_t>(bits)};
}

// A big-endian double at cartridge offset `rom`.
inline void put_double(CartridgeWriter& writer, uint32_t rom, double value) {
  const auto [high, low] = double_words(value);
  writer.put_word(rom, high);
  writer.put_word(rom + 4, low);
}

// A big-endian double at `address` of a section's image.
inline void put_section_double(CartridgeWriter& writer, size_t section, addr_t address, double value) {
  const auto [high, low] = double_words(value);
  writer.put_section_word(section, address, high);
  writer.put_section_word(section, address + 4, low);
}

}  // namespace guest::testing::road
