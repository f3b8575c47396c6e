#pragma once

// A map's texture archive for tests, laid out from typed descriptions as the model
// texture loader reads it from the cartridge: one entry per texture, a 48-byte header
// (the name, the aux and main sizes, the continuation flag, the tile layout, the combine
// byte, the formats and texel sizes, the clamp modes and the filter) followed by the
// main image with its smaller levels, the main palette, the aux image and the aux
// palette, entry after entry without padding. The layout and the part sizes a header
// implies are written here as the game lays them out, apart from the code that reads
// them.
//
// A texture whose parts are not the sizes its header implies, whose name does not fit
// its 32 bytes, or an archive of more textures than the 127 ids a map can use, throws
// std::invalid_argument naming it.

#include <cstdint>
#include <span>
#include <string>

#include "guest/testing/cartridge_writer.h"

namespace guest::testing {

inline constexpr uint32_t kTextureHeaderBytes = 0x30;
inline constexpr size_t kTextureArchiveLimit = 127;

// Tile layouts.
inline constexpr uint8_t kTextureLayoutSingle = 0, kTextureLayoutMipmapped = 1, kTextureLayoutTwoTiles = 2,
                         kTextureLayoutWithAux = 3;
// Image formats and texel sizes.
inline constexpr uint8_t kTexelRgba = 0, kTexelColourIndexed = 2;
inline constexpr uint8_t kTexel4Bit = 0, kTexel8Bit = 1, kTexel16Bit = 2, kTexel32Bit = 3;

struct ArchiveTexture {
  std::string name;  // at most 31 characters
  uint16_t main_width = 0, main_height = 0;
  uint16_t aux_width = 0, aux_height = 0;
  bool continuation = false;  // loaded into the handle after the texture before it
  uint8_t layout = kTextureLayoutSingle;
  uint8_t combine = 0;  // type in bits 7..2, sub-type in bits 1..0
  uint8_t main_format = kTexelRgba, main_size = kTexel16Bit;
  uint8_t aux_format = kTexelRgba, aux_size = kTexel16Bit;
  uint8_t main_wrap_s = 0, main_wrap_t = 0, aux_wrap_s = 0, aux_wrap_t = 0;
  uint8_t filter = 2;  // bilinear
  // The main image with its smaller levels when mipmapped, then the other parts; each
  // must be the size the header implies (a part the header gives none of is empty).
  Bytes main_image, main_palette, aux_image, aux_palette;
};

// The byte sizes of an entry's four parts, as its header implies them.
struct TexturePartSizes {
  uint32_t main_image = 0, main_palette = 0, aux_image = 0, aux_palette = 0;
  uint32_t total() const { return main_image + main_palette + aux_image + aux_palette; }
};
TexturePartSizes texture_part_sizes(const ArchiveTexture& texture);

// The 48-byte header of one entry.
Bytes texture_header(const ArchiveTexture& texture);
// The whole archive, entry n holding texture id n + 1.
Bytes texture_archive(std::span<const ArchiveTexture> textures);

}  // namespace guest::testing
