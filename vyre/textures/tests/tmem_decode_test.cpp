#include "vyre/textures/tmem_decode.h"

#include <gtest/gtest.h>

#include <array>

#include "tile_descriptor_testing.h"

namespace Vyre {
namespace {

using Tmem = std::array<uint8_t, 4096>;

using Vyre::testing::tileOf;

TEST(TmemDecode, Rgba5551) {
  EXPECT_EQ(rgba5551(0xF801), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(rgba5551(0x07C0), (Rgba8{0, 255, 0, 0}));
  EXPECT_EQ(rgba5551(0x0001), (Rgba8{0, 0, 0, 255}));
  EXPECT_EQ(rgba5551(0xFFFE), (Rgba8{255, 255, 255, 0}));
}

TEST(TmemDecode, FormatsAndSizes) {
  Tmem tmem{};
  // Row 0 bytes: B5 6F 12 34, and the upper half for 32-bit RGBA: 9A BC.
  tmem[0] = 0xB5;
  tmem[1] = 0x6F;
  tmem[2] = 0x12;
  tmem[3] = 0x34;
  tmem[2048] = 0x9A;
  tmem[2049] = 0xBC;
  struct Case {
    uint8_t fmt, siz;
    uint32_t x;
    Rgba8 expected;
  };
  const Case cases[] = {
      {4, 0, 0, {0xBB, 0xBB, 0xBB, 255}},   // I4, high nibble
      {4, 0, 1, {0x55, 0x55, 0x55, 255}},   // I4, low nibble
      {0, 0, 0, {0xBB, 0xBB, 0xBB, 255}},   // RGBA4 reads as I4
      {2, 0, 1, {0x55, 0x55, 0x55, 255}},   // CI4 without a palette
      {3, 0, 0, {182, 182, 182, 255}},      // IA4 0b1011: i = 5
      {3, 1, 0, {0xBB, 0xBB, 0xBB, 0x55}},  // IA8
      {4, 1, 0, {0xB5, 0xB5, 0xB5, 255}},   // I8
      {3, 2, 0, {0xB5, 0xB5, 0xB5, 0x6F}},  // IA16
      {4, 2, 0, {0xB5, 0x6F, 0xB5, 0x6F}},  // I16
      {0, 2, 0, rgba5551(0xB56F)},          // RGBA16
      {0, 3, 0, {0xB5, 0x6F, 0x9A, 0xBC}},  // RGBA32 from both halves
      {4, 3, 0, {0x12, 0x34, 0x12, 0x34}},  // I32, even column
      {1, 2, 0, {0, 0, 0, 255}},            // YUV
  };
  for (const Case& c : cases) {
    EXPECT_EQ(decodeTmemTexel(tmem.data(), tileOf(c.fmt, c.siz, 4), 8, c.x, 0, 0), c.expected)
        << int(c.fmt) << "/" << int(c.siz) << " x " << c.x;
  }
  tmem[0] = 0x60;  // IA4 0b0110: i = 3
  EXPECT_EQ(decodeTmemTexel(tmem.data(), tileOf(3, 0, 4), 8, 0, 0, 0), (Rgba8{109, 109, 109, 0}));
}

TEST(TmemDecode, PalettesByTlutType) {
  Tmem tmem{};
  tmem[0] = 0x2A;  // CI8 index 0x2A; CI4 nibbles 2 and A
  const uint32_t entry8 = 2048 + 0x2A * 8, entry4 = 2048 + (3 * 16 + 2) * 8;
  tmem[entry8] = 0xF8;
  tmem[entry8 + 1] = 0x01;
  tmem[entry4] = 0x80;
  tmem[entry4 + 1] = 0x40;
  EXPECT_EQ(decodeTmemTexel(tmem.data(), tileOf(2, 1, 1), 8, 0, 0, 0x8000), (Rgba8{255, 0, 0, 255}));
  EXPECT_EQ(decodeTmemTexel(tmem.data(), tileOf(2, 1, 1), 8, 0, 0, 0xC000), (Rgba8{0xF8, 0xF8, 0xF8, 0x01}));
  EXPECT_EQ(decodeTmemTexel(tmem.data(), tileOf(2, 0, 1, 0, 3), 8, 0, 0, 0xC000), (Rgba8{0x80, 0x80, 0x80, 0x40}));
  EXPECT_EQ(decodeTmemTexel(tmem.data(), tileOf(2, 1, 1), 8, 0, 0, 0x4000), (Rgba8{0, 0, 0, 255}));
}

TEST(TmemDecode, OddRowsSwapTheHalvesOfEachWord) {
  Tmem tmem{};
  for (uint32_t i = 0; i < 32; ++i)
    tmem[i] = uint8_t(i);
  // I8, 8 texels a row, one 64-bit word a row: row 1 is bytes 8..15 with halves swapped.
  const TileDescriptor tile = tileOf(4, 1, 1);
  EXPECT_EQ(decodeTmemTexel(tmem.data(), tile, 8, 0, 1, 0)[0], 12);
  EXPECT_EQ(decodeTmemTexel(tmem.data(), tile, 8, 5, 1, 0)[0], 9);
  EXPECT_EQ(decodeTmemTexel(tmem.data(), tile, 8, 5, 2, 0)[0], 21);
  // A line of 0 strides by the row itself.
  EXPECT_EQ(decodeTmemTexel(tmem.data(), tileOf(4, 1, 0), 8, 0, 2, 0)[0], 16);
}

TEST(TmemDecode, ConversionRefusesEmptyHugeAndYuvTextures) {
  Tmem tmem{};
  std::vector<uint8_t> pixels;
  EXPECT_FALSE(convertTmemToRgba8(tmem.data(), tileOf(0, 2, 1), 0, 4, 0, pixels));
  EXPECT_FALSE(convertTmemToRgba8(tmem.data(), tileOf(0, 2, 1), 4097, 4, 0, pixels));
  EXPECT_FALSE(convertTmemToRgba8(tmem.data(), tileOf(1, 2, 1), 4, 4, 0, pixels));
  ASSERT_TRUE(convertTmemToRgba8(tmem.data(), tileOf(0, 2, 1), 4, 3, 0, pixels));
  EXPECT_EQ(pixels.size(), 4u * 3 * 4);
}

}  // namespace
}  // namespace Vyre
