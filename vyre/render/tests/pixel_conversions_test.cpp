/*
 * Feeds hand-picked words and colours to the depth and colour conversions and compares the results
 * exactly, without a tolerance, so a change in bit layout, scaling or rounding shows up here. The
 * cases share no state and need no order.
 */
#include "vyre/render/pixel_conversions.h"

#include <gtest/gtest.h>

#include <limits>

namespace Vyre {
namespace {

TEST(PixelConversions, CompressedDepthCoversEachExponentRange) {
  EXPECT_EQ(decodeCompressedDepth(0x0000), 0.0f);
  // Exponent 7 with mantissa 0x7FF gives 0x3F800 + 0x7FF = 0x3FFFF, which is 262143, the divisor
  // itself, hence exactly 1.
  EXPECT_EQ(decodeCompressedDepth(0xFFFF), 1.0f);
  EXPECT_EQ(decodeCompressedDepth(0xFFFC), decodeCompressedDepth(0xFFFF)) << "the low two bits are not used";
  // Exponent 0 reaches 0x1FFC0; exponent 1 starts half way up.
  EXPECT_EQ(decodeCompressedDepth(0x1FFC), static_cast<float>(0x1FFC0) / 262143.0f);
  EXPECT_EQ(decodeCompressedDepth(0x2000), static_cast<float>(0x20000) / 262143.0f);
  // Exponents 6 and 7 both take the mantissa unshifted.
  EXPECT_EQ(decodeCompressedDepth(0xC004), static_cast<float>(0x3F000 + 1) / 262143.0f);
  EXPECT_EQ(decodeCompressedDepth(0xE004), static_cast<float>(0x3F800 + 1) / 262143.0f);
}

TEST(PixelConversions, ColourWordsUnpackChannelByChannel) {
  EXPECT_EQ(unpackRGBA5551(0xFFFF), (std::array<float, 4>{1, 1, 1, 1}));
  EXPECT_EQ(unpackRGBA5551(0xFFFE), (std::array<float, 4>{1, 1, 1, 0}));
  EXPECT_EQ(unpackRGBA5551(0x0001), (std::array<float, 4>{0, 0, 0, 1}));
  // Red 1, green 2, blue 3 expand as (f << 3) | (f >> 2).
  EXPECT_EQ(unpackRGBA5551((1 << 11) | (2 << 6) | (3 << 1)),
            (std::array<float, 4>{8 / 255.0f, 16 / 255.0f, 24 / 255.0f, 0}));
  // A full field expands to (31 << 3) | (31 >> 2) = 248 | 7 = 255, so it reaches 1 exactly.
  EXPECT_EQ(unpackRGBA5551(31 << 11)[0], 1.0f);
  EXPECT_EQ(unpackRGBA8(0x10203040), (std::array<float, 4>{16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 64 / 255.0f}));
}

TEST(PixelConversions, PackingRoundsHalvesDownAndClamps) {
  EXPECT_EQ(packColorRGBA8({0.5f, 0.5f, 0.5f, 0.5f}), 0x7F7F7F7Fu) << "127.5 rounds down";
  EXPECT_EQ(packColorRGBA8({1, 1, 1, 1}), 0xFFFFFFFFu);
  EXPECT_EQ(packColorRGBA8({-1, -0.5f, 0, 0}), 0u);
  // Red is the top byte; 2 saturates at 0xFF.
  EXPECT_EQ(packColorRGBA8({2, 0, 0, 0}), 0xFF000000u);
  EXPECT_EQ(packColorRGBA8({1.0f / 511, 0, 0, 0}), 0u) << "below 1/510";
  EXPECT_EQ(packColorRGBA8({127.6f / 255, 0, 0, 0}), 0x80000000u) << "above one half rounds up";
  // 0.25 * 255 = 63.75 rounds to 64, the 0x40 in green.
  EXPECT_EQ(packColorRGBA8({std::numeric_limits<float>::quiet_NaN(), 0.25f, 0, 1}), 0x004000FFu)
      << "a NaN channel counts as 0";
}

}  // namespace
}  // namespace Vyre
