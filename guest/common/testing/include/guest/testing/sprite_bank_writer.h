#pragma once

// The sprite bank of a test cartridge, laid out from typed descriptions as the sprite
// loader reads it: the bank's directory of three offsets, the player raster area (its
// sub-header, the start-index table, the raster words and the player rasters' images),
// and the player and NPC sprite tables, whose files are LZ-packed sprite data. The
// layouts are written here as the game lays them out, apart from the code that reads
// them.
//
// A description that does not fit (a raster without a whole number of words, an image of
// the wrong size, a palette or raster index past its list, too many sprites or rasters)
// throws std::invalid_argument naming it; nothing is written then.

#include <array>
#include <cstdint>
#include <vector>

#include "guest/testing/cartridge_writer.h"

namespace guest::testing {

// One raster: 4-bit colour indices, two a byte (the high nibble first), rows of width / 2
// bytes.
struct SpriteRasterDescription {
  uint8_t width = 0, height = 0;
  int8_t palette = 0;  // the default palette's index
  Bytes image;         // width * height / 2 bytes
};
// A raster of one colour index throughout.
SpriteRasterDescription solid_sprite_raster(uint8_t width, uint8_t height, uint8_t index, int8_t palette = 0);

// Sixteen RGBA 5-5-5-1 colours.
using SpritePalette = std::array<uint16_t, 16>;

// One component's track of an animation: its 16-bit commands and the component's base
// offset.
struct SpriteTrackDescription {
  std::vector<uint16_t> commands;
  int16_t base_x = 0, base_y = 0, base_z = 0;
};
// The commands a track is built of: show raster n (0xFFF hides), hold for n time units
// (0: the longest hold), go back to command n.
constexpr uint16_t sprite_show_raster(uint16_t n) { return static_cast<uint16_t>(0x1000 | (n & 0xFFF)); }
constexpr uint16_t sprite_hold(uint16_t n) { return static_cast<uint16_t>(n & 0xFFF); }
constexpr uint16_t sprite_go_to(uint16_t n) { return static_cast<uint16_t>(0x2000 | (n & 0xFFF)); }

struct SpriteAnimationDescription {
  std::vector<SpriteTrackDescription> tracks;  // one per component, in component order
};

// One sprite file. Its component count is the largest animation's track count.
struct SpriteDescription {
  std::vector<SpriteRasterDescription> rasters;
  std::vector<SpritePalette> palettes;
  std::vector<SpriteAnimationDescription> animations;
};

// The bank: player sprite ids 1 to 13 and NPC sprite ids 1 to 233, each the file at its
// index (id - 1). A player sprite's rasters keep their images in the player raster area,
// an NPC sprite's in its file.
struct SpriteBank {
  std::vector<SpriteDescription> player;
  std::vector<SpriteDescription> npc;
};
inline constexpr uint32_t kSpriteBankRom = 0x1943010;
inline constexpr size_t kPlayerSpriteLimit = 13, kNpcSpriteLimit = 233;

// A sprite file as the loader decompresses it, every pointer an offset from its start:
// the header and the animation list, each animation's track list, the tracks, their
// command lists and the palettes, then the rasters one after the other (an NPC sprite's
// each image right before its record; a player sprite's records alone), then the raster
// list and the palette list.
Bytes sprite_file(const SpriteDescription& sprite, bool player);
// The bank's bytes from its start (the directory).
Bytes sprite_bank(const SpriteBank& bank);
// The bank at its cartridge offset.
void put_sprite_bank(CartridgeWriter& writer, const SpriteBank& bank);

}  // namespace guest::testing
