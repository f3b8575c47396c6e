#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "textured_render_fixture.h"

namespace Vyre::testing {
namespace {

constexpr uint32_t kImage = 0x330000;
constexpr uint32_t kPalette = 0x334000;

// Rectangles sampled from TMEM through the texture cache, read back from the target.
class TexturedDrawTest : public TexturedRenderTest {
 protected:
  // Guest bytes of an image, in the guest's order.
  void bytes(uint32_t address, const std::vector<uint8_t>& values) {
    for (uint32_t i = 0; i < values.size(); ++i) {
      hle.memory.byte(address + i, values[i]);
    }
  }
  void otherModeHigh(uint32_t shift, uint32_t length, uint32_t value) {
    writer(0xBA000000u | (shift << 8) | length, value);
  }
  void setTextureImage(uint8_t fmt, uint8_t siz, uint32_t width, uint32_t address) {
    writer(0xFD000000u | uint32_t{fmt} << 21 | uint32_t{siz} << 19 | (width - 1), address);
  }
  void setTile(uint8_t tile, uint8_t fmt, uint8_t siz, uint32_t line, uint32_t tmem, uint8_t palette = 0,
               uint32_t cms = 0, uint32_t masks = 0, uint32_t cmt = 0, uint32_t maskt = 0) {
    writer(0xF5000000u | uint32_t{fmt} << 21 | uint32_t{siz} << 19 | line << 9 | tmem,
           uint32_t{tile} << 24 | uint32_t{palette} << 20 | cmt << 18 | maskt << 14 | cms << 8 | masks << 4);
  }
  void tileCoordinates(uint32_t opcode, uint8_t tile, uint32_t uls, uint32_t ult, uint32_t lrs, uint32_t lrt) {
    writer(opcode << 24 | uls << 12 | ult, uint32_t{tile} << 24 | lrs << 12 | lrt);
  }
  // The top-left w x h texels of a 16-bit image (rows of imageWidth texels, w when 0)
  // loaded to TMEM word 0 with a tile load.
  void loadImage16(uint32_t address, uint32_t w, uint32_t h, uint32_t imageWidth = 0) {
    setTextureImage(0, 2, imageWidth != 0 ? imageWidth : w, address);
    setTile(7, 0, 2, (w * 2 + 7) / 8, 0);
    tileCoordinates(0xF4, 7, 0, 0, (w - 1) << 2, (h - 1) << 2);
  }
  // Those texels drawn one to one by a copy-mode rectangle at (x, y).
  void copyImage16(uint32_t address, uint32_t imageWidth, uint32_t w, uint32_t h, uint32_t x, uint32_t y) {
    otherModeHigh(20, 2, 2u << 20);  // copy mode
    loadImage16(address, w, h, imageWidth);
    setTile(0, 0, 2, (w * 2 + 7) / 8, 0);
    tileCoordinates(0xF2, 0, 0, 0, (w - 1) << 2, (h - 1) << 2);
    copyRectangle(x, y, w, h);
  }
  // A 32 x 8 16-bit image at `address` filled with four bands of 8 columns.
  void fillBands(uint32_t address, const uint16_t (&bands)[4]) {
    colourImage(2, 32, address);
    scissor(32, 8);
    fillMode();
    for (uint32_t b = 0; b < 4; ++b) {
      fillRectangle(uint32_t{bands[b]} << 16 | bands[b], 8 * b, 0, 8 * b + 7, 7);
    }
  }
  // A copy-mode rectangle of w x h pixels at (x, y), texel (0, 0) at its corner.
  void copyRectangle(uint32_t x, uint32_t y, uint32_t w, uint32_t h) {
    writer(0xE4000000u | ((x + w - 1) * 4) << 12 | (y + h - 1) * 4, (x * 4) << 12 | y * 4);
    writer(0xB4000000u, 0);
    writer(0xB3000000u, 4096u << 16 | 1024u);
  }
  // A one-cycle rectangle whose colour is TEXEL0, one texel per pixel.
  void textureRectangle(uint32_t x, uint32_t y, uint32_t w, uint32_t h) {
    writer(0xE4000000u | ((x + w) * 4) << 12 | (y + h) * 4, (x * 4) << 12 | y * 4);
    writer(0xB4000000u, 0);
    writer(0xB3000000u, 1024u << 16 | 1024u);
  }
  void expectPixels(const ReadPixels& pixels, uint32_t x0, uint32_t y0, uint32_t w, uint32_t h,
                    const std::function<std::array<int, 3>(uint32_t, uint32_t)>& expected, const char* what) {
    uint32_t wrong = 0;
    for (uint32_t y = 0; y < h; ++y) {
      for (uint32_t x = 0; x < w; ++x) {
        const std::array<int, 3> want = expected(x, y), got = pixels.rgb(x0 + x, y0 + y);
        if (want != got && wrong++ < 4) {
          ADD_FAILURE() << what << " texel " << x << "," << y << ": got " << got[0] << " " << got[1] << " " << got[2]
                        << ", expected " << want[0] << " " << want[1] << " " << want[2];
        }
      }
    }
    EXPECT_EQ(wrong, 0u) << what;
  }
};

// An 8x8 RGBA16 image whose texels follow i * step + offset, as guest bytes.
std::vector<uint8_t> rgba16Image(uint32_t step, uint32_t offset) {
  std::vector<uint8_t> bytes(128);
  for (uint32_t i = 0; i < 64; ++i) {
    const uint16_t v = static_cast<uint16_t>(i * step + offset);
    bytes[2 * i] = static_cast<uint8_t>(v >> 8);
    bytes[2 * i + 1] = static_cast<uint8_t>(v);
  }
  return bytes;
}

int widen5(uint32_t field) { return static_cast<int>((field << 3) | (field >> 2)); }
std::array<int, 3> rgba16(uint16_t v) { return {widen5((v >> 11) & 31), widen5((v >> 6) & 31), widen5((v >> 1) & 31)}; }

TEST_F(TexturedDrawTest, CopyModeRectanglesShowTheirTexelsOneToOne) {
  // RGBA16, 8x8.
  const std::vector<uint8_t> rgba = rgba16Image(1021, 7);
  // CI4, 16x8 with an RGBA16 palette (number 3) of 16 entries.
  std::vector<uint8_t> ci4(64), palette(32);
  for (uint32_t i = 0; i < 64; ++i)
    ci4[i] = static_cast<uint8_t>(i * 37 + 5);
  for (uint32_t e = 0; e < 16; ++e) {
    const uint16_t v = static_cast<uint16_t>(e * 4093 + 11);
    palette[2 * e] = static_cast<uint8_t>(v >> 8);
    palette[2 * e + 1] = static_cast<uint8_t>(v);
  }
  // IA8, 8x8.
  std::vector<uint8_t> ia8(64);
  for (uint32_t i = 0; i < 64; ++i)
    ia8[i] = static_cast<uint8_t>(i * 53 + 3);
  bytes(kImage, rgba);
  bytes(kImage + 0x400, ci4);
  bytes(kImage + 0x800, ia8);
  bytes(kPalette, palette);

  copyImage16(kImage, 8, 8, 8, 8, 8);  // in copy mode, which the other draws keep

  // The palette goes to the upper half of TMEM, entries of palette 3 at 2048 + 3 * 128.
  setTextureImage(0, 2, 1, kPalette);
  setTile(7, 0, 2, 0, 256 + 3 * 16);
  writer(0xF0000000u, 7u << 24 | (15u << 2) << 12);
  loadImage16(kImage + 0x400, 4, 8);  // 16 four-bit texels a row, one word
  setTile(0, 2, 0, 1, 0, 3);
  tileCoordinates(0xF2, 0, 0, 0, 15 << 2, 7 << 2);
  otherModeHigh(14, 2, 2u << 14);  // RGBA16 palette
  copyRectangle(24, 8, 16, 8);
  otherModeHigh(14, 2, 0);

  loadImage16(kImage + 0x800, 4, 8);  // 8 eight-bit texels a row
  setTile(0, 3, 1, 1, 0);
  tileCoordinates(0xF2, 0, 0, 0, 7 << 2, 7 << 2);
  copyRectangle(48, 8, 8, 8);
  runAndRender();

  const ReadPixels pixels = readColour();
  ASSERT_FALSE(pixels.rgba.empty());
  expectPixels(
      pixels, 8, 8, 8, 8,
      [&](uint32_t x, uint32_t y) {
        const uint32_t i = y * 8 + x;
        return rgba16(static_cast<uint16_t>(rgba[2 * i] << 8 | rgba[2 * i + 1]));
      },
      "RGBA16");
  expectPixels(
      pixels, 24, 8, 16, 8,
      [&](uint32_t x, uint32_t y) {
        const uint8_t b = ci4[y * 8 + x / 2];
        const uint32_t e = (x & 1) ? b & 15 : b >> 4;
        return rgba16(static_cast<uint16_t>(palette[2 * e] << 8 | palette[2 * e + 1]));
      },
      "CI4");
  expectPixels(
      pixels, 48, 8, 8, 8,
      [&](uint32_t x, uint32_t y) {
        const int i = (ia8[y * 8 + x] >> 4) * 17;
        return std::array<int, 3>{i, i, i};
      },
      "IA8");
}

TEST_F(TexturedDrawTest, TheHardwareSamplerAndTheProgramsOwnAddressingGiveTheSamePixels) {
  // An 8x8 RGBA16 texture repeated over 16x16 pixels: mirrored in s, wrapped in t.
  const std::vector<uint8_t> rgba = rgba16Image(2029, 1);
  bytes(kImage, rgba);
  otherModeHigh(20, 2, 0);  // one cycle
  // TEXEL0 in both cycles' colour D and alpha D, everything else zero.
  writer(0xFC000000u | (15u << 20) | (31u << 15) | (7u << 12) | (7u << 9) | (15u << 5) | 31u,
         (15u << 28) | (15u << 24) | (7u << 21) | (7u << 18) | (1u << 15) | (7u << 12) | (1u << 9) | (1u << 6) |
             (7u << 3) | 1u);
  loadImage16(kImage, 8, 8);
  // Native: mask 8 both ways, mirror s; no clamp.
  setTile(0, 0, 2, 2, 0, 0, 1, 3, 0, 3);
  tileCoordinates(0xF2, 0, 0, 0, 7 << 2, 7 << 2);
  textureRectangle(8, 40, 16, 16);
  // The program's own: the same masks, clamped to 16 texels (not the mask period).
  setTile(0, 0, 2, 2, 0, 0, 3, 3, 2, 3);
  tileCoordinates(0xF2, 0, 0, 0, 15 << 2, 15 << 2);
  textureRectangle(40, 40, 16, 16);
  runAndRender();

  const ReadPixels pixels = readColour();
  ASSERT_FALSE(pixels.rgba.empty());
  const auto expected = [&](uint32_t x, uint32_t y) {
    const uint32_t s = (x / 8) % 2 == 1 ? 7 - x % 8 : x % 8, t = y % 8;
    const uint32_t i = t * 8 + s;
    return rgba16(static_cast<uint16_t>(rgba[2 * i] << 8 | rgba[2 * i + 1]));
  };
  expectPixels(pixels, 8, 40, 16, 16, expected, "hardware sampler");
  expectPixels(pixels, 40, 40, 16, 16, expected, "program addressing");
}

// A frame drawn at scale 2 into framebuffer A, then loaded from A as a texture and
// drawn 1:1 into framebuffer B: by a later pair of the same list, and by the next list
// (the previous frame as a backdrop, which the second workload takes from the first
// one's drawing). Guest memory never held A's pixels (it is all zero), so B shows them
// only when the draw samples the copy of A's target.
TEST_F(TexturedDrawTest, ADrawSamplesTheTileCopyOfAFramebufferDrawnAtScaleTwo) {
  configure(2.0f);
  constexpr uint32_t kSource = 0x340000;
  constexpr uint16_t kBands[4] = {0xF801u, 0x07C1u, 0x003Fu, 0xFFFFu};  // red, green, blue, white
  for (const bool nextList : {false, true}) {
    SCOPED_TRACE(nextList ? "drawn by the previous list" : "drawn by an earlier pair");
    fillBands(kSource, kBands);
    if (nextList) {
      runAndRender();
    }
    colourImage(2, 320, kColorImage);
    scissor(320, 240);
    fillRectangle(0, 0, 0, 319, 239);
    copyImage16(kSource, 32, 24, 8, 40, 8);  // the left 24 columns of A's rows
    runAndRender();

    const ReadPixels pixels = readColour();
    ASSERT_EQ(pixels.width, 640u);
    expectPixels(
        pixels, 80, 16, 48, 16, [&](uint32_t x, uint32_t) { return rgba16(kBands[x / 16]); },
        "the copy of A, two target pixels a texel");
    EXPECT_EQ(pixels.rgb(79, 20), (std::array<int, 3>{0, 0, 0})) << "B keeps its own pixels around the rectangle";
    EXPECT_EQ(pixels.rgb(128, 20), (std::array<int, 3>{0, 0, 0}));
    EXPECT_EQ(pixels.rgb(100, 32), (std::array<int, 3>{0, 0, 0}));
  }
}

// One pixel of the dither patterns a 16-bit encode adds, at (x, y): magic square,
// Bayer, none.
uint32_t ditherValue(uint32_t pattern, uint32_t x, uint32_t y) {
  static constexpr uint8_t kMagicSquare[16] = {0, 6, 1, 7, 4, 2, 5, 3, 3, 5, 2, 4, 7, 1, 6, 0};
  static constexpr uint8_t kBayer[16] = {0, 4, 1, 5, 4, 0, 5, 1, 3, 7, 2, 6, 7, 3, 6, 2};
  const uint32_t i = (y & 3) * 4 + (x & 3);
  return pattern == 0 ? kMagicSquare[i] : pattern == 1 ? kBayer[i] : 0;
}

// A 16-bit colour (channels widened to 8 bits) written back as a 16-bit word with a
// dither value added to each channel.
uint16_t encode16(uint16_t word, uint32_t dither) {
  const auto channel = [&](uint32_t shift) {
    return std::min<uint32_t>(static_cast<uint32_t>(widen5((word >> shift) & 31)) + dither, 255) >> 3;
  };
  return static_cast<uint16_t>(channel(11) << 11 | channel(6) << 6 | channel(1) << 1 | (word & 1));
}

// A 16-bit framebuffer drawn by the GPU and then loaded as CI8 with an RGBA16 palette:
// each byte of its 16-bit words (high byte on even texels) indexes the palette. The
// reinterpretation encodes the GPU's colours with the dither pattern the image was drawn
// with, so each pattern gives its own indices; guest memory of the image stays zero.
TEST_F(TexturedDrawTest, AFramebufferReadAsColourIndicesShowsItsBytesThroughThePalette) {
  constexpr uint32_t kSource = 0x340000;
  constexpr uint16_t kBands[4] = {0xA529u, 0x5A5Bu, 0x8C62u, 0x07C1u};
  std::vector<uint16_t> palette(256);
  std::vector<uint8_t> paletteBytes(512);
  for (uint32_t e = 0; e < 256; ++e) {
    palette[e] = static_cast<uint16_t>(e * 131 + 7);
    paletteBytes[2 * e] = static_cast<uint8_t>(palette[e] >> 8);
    paletteBytes[2 * e + 1] = static_cast<uint8_t>(palette[e]);
  }
  bytes(kPalette, paletteBytes);
  for (const uint32_t pattern : {3u, 0u, 1u}) {
    SCOPED_TRACE(pattern);
    otherModeHigh(6, 2, pattern << 6);  // the RGB dither of the image's draws
    fillBands(kSource, kBands);

    colourImage(2, 320, kColorImage);
    scissor(320, 240);
    otherModeHigh(20, 2, 0);  // one cycle
    // TEXEL0 in both cycles' colour D and alpha D, everything else zero.
    writer(0xFC000000u | (15u << 20) | (31u << 15) | (7u << 12) | (7u << 9) | (15u << 5) | 31u,
           (15u << 28) | (15u << 24) | (7u << 21) | (7u << 18) | (1u << 15) | (7u << 12) | (1u << 9) | (1u << 6) |
               (7u << 3) | 1u);
    // The 256 palette entries go to the upper half of TMEM.
    setTextureImage(0, 2, 1, kPalette);
    setTile(7, 0, 2, 0, 256);
    writer(0xF0000000u, 7u << 24 | (255u << 2) << 12);
    otherModeHigh(14, 2, 2u << 14);  // RGBA16 palette
    // The image loaded as it is, its 64 bytes a row read as 64 eight-bit colour indices.
    loadImage16(kSource, 32, 8);
    setTile(0, 2, 1, 8, 0);
    tileCoordinates(0xF2, 0, 0, 0, 63 << 2, 7 << 2);
    textureRectangle(40, 8, 64, 8);
    otherModeHigh(14, 2, 0);
    runAndRender();

    const ReadPixels pixels = readColour();
    ASSERT_EQ(pixels.width, 320u);
    expectPixels(
        pixels, 40, 8, 64, 8,
        [&](uint32_t x, uint32_t y) {
          const uint32_t pixel = x / 2;
          const uint16_t word = encode16(kBands[pixel / 8], ditherValue(pattern, pixel, y));
          return rgba16(palette[x % 2 == 0 ? word >> 8 : word & 0xFF]);
        },
        "the palette entries of the image's bytes");
  }
}

}  // namespace
}  // namespace Vyre::testing
