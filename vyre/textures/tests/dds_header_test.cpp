/*
 * Turns hand-built DDS headers into DdsDescriptors and checks their fields, or checks that the
 * decoder returns false. The tests build bytes with DdsFile, hand pointer and length to
 * decodeDdsHeader, and read the descriptor only after a true return. Table cases carry a name for
 * the failure message, since one loop runs them all. The last test leaves headers aside and checks
 * how rows are laid out at a wider pitch.
 */
#include <gtest/gtest.h>

#include "dds_test_files.h"
#include "vyre/textures/replacement_image.h"

namespace Vyre {
namespace {

using Testing::DdsFile;

TEST(DdsHeader, FormatsFromFourCcMasksAndTheDx10Header) {
  struct Case {
    const char* name;
    DdsFile file;
    RenderPixelFormat format;
    // Where the level data begins: 128 after the plain header, 148 when the 20-byte DX10 header
    // follows it.
    uint32_t headerSize;
  };
  // For 32-bit masks the place of red decides: red in 0xFF gives R8G8B8A8, red in 0xFF0000 gives
  // B8G8R8A8. The two 16-bit cases also differ in the flag, 0x20000 giving UNORM and 0x80000
  // SNORM.
  const Case cases[] = {
      {"DXT1", DdsFile(8, 8, 1).fourCc(DdsFile::code("DXT1")), RenderPixelFormat::BC1_UNORM, 128},
      {"DXT3", DdsFile(8, 8, 1).fourCc(DdsFile::code("DXT3")), RenderPixelFormat::BC2_UNORM, 128},
      {"DXT5", DdsFile(8, 8, 1).fourCc(DdsFile::code("DXT5")), RenderPixelFormat::BC3_UNORM, 128},
      {"BC4S", DdsFile(8, 8, 1).fourCc(DdsFile::code("BC4S")), RenderPixelFormat::BC4_SNORM, 128},
      {"ATI2", DdsFile(8, 8, 1).fourCc(DdsFile::code("ATI2")), RenderPixelFormat::BC5_UNORM, 128},
      {"code 113", DdsFile(8, 8, 1).fourCc(113), RenderPixelFormat::R16G16B16A16_FLOAT, 128},
      {"code 111", DdsFile(8, 8, 1).fourCc(111), RenderPixelFormat::R16_FLOAT, 128},
      {"RGBA", DdsFile(8, 8, 1).masks(0x40, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000), RenderPixelFormat::R8G8B8A8_UNORM,
       128},
      {"BGRA", DdsFile(8, 8, 1).masks(0x41, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000), RenderPixelFormat::B8G8R8A8_UNORM,
       128},
      {"L8A8", DdsFile(8, 8, 1).masks(0x20000, 16, 0xFF, 0, 0, 0xFF00), RenderPixelFormat::R8G8_UNORM, 128},
      {"bump V8U8", DdsFile(8, 8, 1).masks(0x80000, 16, 0xFF, 0xFF00, 0, 0), RenderPixelFormat::R8G8_SNORM, 128},
      {"DX10 BC7", DdsFile(8, 8, 1).dx10(98, 3, 0, 1), RenderPixelFormat::BC7_UNORM, 148},
      {"DX10 R16_UNORM", DdsFile(8, 8, 1).dx10(56, 3, 0, 1), RenderPixelFormat::R16_UNORM, 148},
  };
  for (const Case& c : cases) {
    DdsDescriptor d;
    ASSERT_TRUE(decodeDdsHeader(c.file.bytes.data(), c.file.bytes.size(), d)) << c.name;
    EXPECT_EQ(toRenderFormat(d.format), c.format) << c.name;
    EXPECT_EQ(d.headerSize, c.headerSize) << c.name;
  }
}

TEST(DdsHeader, ZerosReadAsOneAndBlockSizesFollowTheFormat) {
  // Depth is zero as well: the constructor never writes that field, so it keeps the zero the
  // buffer starts with.
  DdsFile file(0, 0, 0);
  file.fourCc(DdsFile::code("DXT1"));
  DdsDescriptor d;
  ASSERT_TRUE(decodeDdsHeader(file.bytes.data(), file.bytes.size(), d));
  EXPECT_EQ(d.width, 1u);
  EXPECT_EQ(d.height, 1u);
  EXPECT_EQ(d.depth, 1u);
  EXPECT_EQ(d.mipCount, 1u);
  EXPECT_EQ(d.blockWidth, 4u);
  // A BC1 element is a 4x4 block of 8 bytes, hence 64 bits; an uncompressed element is a single
  // texel.
  EXPECT_EQ(d.bitsPerElement, 64u);
  DdsFile array(4, 4, 1);
  array.dx10(28, 3, 0, 6);
  // The same descriptor is decoded into again, so blockWidth has to go from 4 back to 1.
  ASSERT_TRUE(decodeDdsHeader(array.bytes.data(), array.bytes.size(), d));
  EXPECT_EQ(d.arraySize, 6u);
  EXPECT_EQ(d.blockWidth, 1u);
  EXPECT_EQ(d.bitsPerElement, 32u);
}

TEST(DdsHeader, RefusesWhatNoTextureCanBeMadeOf) {
  struct Case {
    const char* name;
    DdsFile file;
    size_t cut = 0;
  };
  DdsFile noMagic(4, 4, 1);
  noMagic.u32(0, 0);
  DdsFile cube(4, 4, 1);
  cube.fourCc(DdsFile::code("DXT1"));
  cube.u32(112, 0x200 | 0x400 | 0x800);  // a cube map with two faces
  DdsFile fullCube = cube;
  // 0xFE00 is the cube flag 0x200 plus the six face bits 0x400 to 0x8000. Even a complete cube is
  // refused.
  fullCube.u32(112, 0xFE00);
  DdsFile unknown(4, 4, 1);
  unknown.fourCc(DdsFile::code("YUY2"));
  DdsFile levels(4, 4, 4);  // 4x4 has three levels
  levels.fourCc(DdsFile::code("DXT1"));
  DdsFile huge(20000, 4, 1);
  huge.fourCc(DdsFile::code("DXT1"));
  DdsFile dx10Cut(4, 4, 1);
  dx10Cut.dx10(28, 3, 0, 1);
  // dx10() leaves 148 bytes. At 140 the plain header is whole and still announces a DX10 header,
  // so a length check against 128 alone would let this through.
  dx10Cut.bytes.resize(140);
  const Case cases[] = {{"no magic", noMagic},
                        {"a cube map without all faces", cube},
                        {"a whole cube map", fullCube},
                        {"a format without a RenderFormat", unknown},
                        {"more levels than the size has", levels},
                        {"wider than a texture may be", huge},
                        {"a cut DX10 header", dx10Cut}};
  for (const Case& c : cases) {
    DdsDescriptor d;
    EXPECT_FALSE(decodeDdsHeader(c.file.bytes.data(), c.file.bytes.size(), d)) << c.name;
  }
  std::vector<uint8_t> shortFile(100, 0);
  DdsDescriptor d;
  EXPECT_FALSE(decodeDdsHeader(shortFile.data(), shortFile.size(), d));
}

TEST(DdsHeader, PitchedRowsCopyInOnePieceWhenTheyFill) {
  std::vector<uint8_t> source(12);
  // Values start at 1 so that no source byte can be mistaken for the zeros the targets are filled
  // with.
  for (size_t i = 0; i < source.size(); ++i)
    source[i] = uint8_t(i + 1);
  std::vector<uint8_t> packed(12, 0), pitched(24, 0);
  copyPitchedRows(packed.data(), 4, source.data(), 4, 3);
  EXPECT_EQ(packed, source);
  // With pitch 8, row r starts at byte 8 * r, and the four bytes after each row keep their zeros.
  copyPitchedRows(pitched.data(), 8, source.data(), 4, 3);
  const std::vector<uint8_t> expected = {1, 2, 3, 4, 0, 0, 0, 0, 5, 6, 7, 8, 0, 0, 0, 0, 9, 10, 11, 12, 0, 0, 0, 0};
  EXPECT_EQ(pitched, expected);
}

}  // namespace
}  // namespace Vyre
