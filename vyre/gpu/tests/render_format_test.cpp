/*
 * Checks the format helpers against expected values written out by hand: sizes and block widths
 * across the runs of the table and beyond it, a few enum numbers, and the defaults a texture
 * description keeps. The size cases hold only while the numbering checked by the second test does.
 */
#include <gtest/gtest.h>

#include "vyre/gpu/render_format.h"

using Vyre::RenderPixelFormat;

// Many cases sit on the edge of a run, where an off-by-one in the table would show:
// R32G32B32A32_SINT is 4, the last of the 16-byte run, and BC7_UNORM_SRGB is 73, the last entry.
// 74 is the first value past the table.
TEST(RenderFormat, SizeOfEveryRunAndOutOfRangeValues) {
  const struct {
    RenderPixelFormat format;
    uint32_t size;
    uint32_t blockWidth;
  } cases[] = {
      {RenderPixelFormat::UNKNOWN, 1, 1},
      {RenderPixelFormat::R32G32B32A32_TYPELESS, 16, 1},
      {RenderPixelFormat::R32G32B32A32_SINT, 16, 1},
      {RenderPixelFormat::R32G32B32_FLOAT, 12, 1},
      {RenderPixelFormat::R16G16B16A16_UNORM, 8, 1},
      {RenderPixelFormat::R32G32_SINT, 8, 1},
      {RenderPixelFormat::R8G8B8A8_UNORM, 4, 1},
      {RenderPixelFormat::B8G8R8A8_UNORM, 4, 1},
      {RenderPixelFormat::D32_FLOAT, 4, 1},
      {RenderPixelFormat::R32_SINT, 4, 1},
      {RenderPixelFormat::R8G8_TYPELESS, 2, 1},
      {RenderPixelFormat::R16_SINT, 2, 1},
      {RenderPixelFormat::R8_UNORM, 1, 1},
      {RenderPixelFormat::BC1_UNORM_SRGB, 8, 4},
      {RenderPixelFormat::BC2_TYPELESS, 16, 4},
      {RenderPixelFormat::BC3_UNORM, 16, 4},
      {RenderPixelFormat::BC4_SNORM, 8, 4},
      {RenderPixelFormat::BC5_TYPELESS, 16, 4},
      {RenderPixelFormat::BC6H_TYPELESS, 16, 4},
      {RenderPixelFormat::BC7_TYPELESS, 16, 4},
      {RenderPixelFormat::BC7_UNORM_SRGB, 16, 4},
      {RenderPixelFormat(74), 1, 1},
      {RenderPixelFormat(0xFFFFFFFF), 1, 1},
  };
  // The number streamed after each check identifies the failing format in the test output.
  for (const auto& c : cases) {
    EXPECT_EQ(Vyre::RenderFormatSize(c.format), c.size) << uint32_t(c.format);
    EXPECT_EQ(Vyre::RenderFormatBlockWidth(c.format), c.blockWidth) << uint32_t(c.format);
  }
}

// A name inserted in the middle of the enum would shift the later ones out of their runs in the
// size table.
TEST(RenderFormat, NumberingFollowsTheTable) {
  EXPECT_EQ(uint32_t(RenderPixelFormat::B8G8R8A8_UNORM), 24u);
  EXPECT_EQ(uint32_t(RenderPixelFormat::D32_FLOAT), 32u);
  EXPECT_EQ(uint32_t(RenderPixelFormat::D16_UNORM), 43u);
  EXPECT_EQ(uint32_t(RenderPixelFormat::R8_UNORM), 49u);
  EXPECT_EQ(uint32_t(RenderPixelFormat::BC1_TYPELESS), 53u);
  EXPECT_EQ(uint32_t(RenderPixelFormat::BC6H_TYPELESS), 68u);
}

// The helper has no parameters for multisampling, arrangement, clear value or committed, so these
// must keep the record's own initialisers.
TEST(RenderFormat, TextureDescLeavesTheRestAtDefaults) {
  const Vyre::RenderTextureSpec desc =
      Vyre::RenderTextureDesc(Vyre::RenderTextureDimension::TEXTURE_2D, 64, 32, 1, 3, RenderPixelFormat::R8G8B8A8_UNORM,
                              Vyre::RenderTextureUsage::RENDER_TARGET);
  EXPECT_EQ(desc.width, 64u);
  EXPECT_EQ(desc.height, 32u);
  EXPECT_EQ(desc.mipLevels, 3);
  EXPECT_EQ(desc.multisampling.sampleCount, 1u);
  EXPECT_FALSE(desc.multisampling.sampleLocationsEnabled);
  EXPECT_EQ(desc.arrangement, Vyre::RenderTextureArrangement::UNKNOWN);
  EXPECT_EQ(desc.optimizedClearValue, nullptr);
  EXPECT_FALSE(desc.committed);
}
