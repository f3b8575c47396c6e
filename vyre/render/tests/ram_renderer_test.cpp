// Render to RAM on lavapipe: the full sync renders the workload's pairs on the
// framebuffer worker and their drawn rows reach guest memory in each image's format
// and dither, compared with a CPU model of the encodings; the words written back are
// not taken for CPU writes, and with render to RAM off guest memory stays as it was.

#include "vyre/render/ram_renderer.h"

#include <gtest/gtest.h>

#include "framebuffer_pixel_model.h"
#include "recomp/rdram.h"
#include "workload_render_fixture.h"

namespace Vyre::testing {
namespace {

constexpr uint32_t kMarker = 0xEEEEEEEEu;
constexpr uint32_t kWidth = 320, kHeight = 240;
// The drawn rectangle, two triangles of one colour.
constexpr uint32_t kLeft = 40, kTop = 20, kRight = 200, kBottom = 100;
// The vertices' colour, and what the colour target holds of it: the coverage of a whole
// pixel (7) in place of its alpha.
constexpr uint32_t kColourWord = 0x5D3AA6FFu;
constexpr std::array<uint8_t, 4> kColour = {0x5D, 0x3A, 0xA6, 0x07};

// Where a pixel lies against the rectangle: inside, outside, or on an edge row or
// column that the tests leave alone.
enum class Place { Inside, Outside, Edge };
Place placeOf(uint32_t x, uint32_t y) {
  const auto near = [](uint32_t v, uint32_t edge) { return v + 1 >= edge && v <= edge; };
  if (near(x, kLeft) || near(x, kRight) || near(y, kTop) || near(y, kBottom)) {
    return Place::Edge;
  }
  return x > kLeft && x < kRight && y > kTop && y < kBottom ? Place::Inside : Place::Outside;
}
bool rowDrawn(uint32_t y) { return y > kTop && y < kBottom; }

struct RamRendererTest : WorkloadRenderTest {
  void SetUp() override {
    WorkloadRenderTest::SetUp();
    startRenderingToRam(hle.baseSetup());
  }

  void fillMarker(uint32_t address, uint32_t bytes) {
    for (uint32_t at = 0; at < bytes; at += 4) {
      hle.memory.word(address + at, kMarker);
    }
  }
  // The rectangle in the shade colour, in one cycle with the RGB dither given.
  void drawRectangle(uint32_t otherModeLow, uint32_t geometryMode, uint32_t dither, uint32_t firstVertex, int16_t z) {
    screenTransforms();
    shadeMode(otherModeLow, geometryMode);
    writer(0xBA000602u, dither << 6);
    const auto v = [z](uint32_t x, uint32_t y) {
      return ScreenVertex{static_cast<float>(x), static_cast<float>(y), z, kColourWord};
    };
    triangle({v(kLeft, kTop), v(kRight, kTop), v(kLeft, kBottom)}, firstVertex);
    triangle({v(kRight, kTop), v(kRight, kBottom), v(kLeft, kBottom)}, firstVertex + 3);
  }
  // Ends the list with a full sync and runs it; the workload goes back to the ring
  // without the workload thread.
  void runAndSync() {
    const std::optional<uint32_t> slot = runAndTake();
    ASSERT_TRUE(slot.has_value());
    hle.ring.release(*slot);
    hle.startTask();
  }
  uint16_t half(uint32_t address) { return recomp::guest_half(hle.memory.base(), address); }
  uint32_t word(uint32_t address) { return recomp::guest_word(hle.memory.base(), address); }
};

// Each RGB dither pattern of the draw picks the dither of the 16-bit encoding: inside
// the rectangle the guest words are the shade colour encoded with it (the noise seeded
// by the readback's running number), the rest of the drawn rows what the target loaded
// from guest memory, encoded again with that dither; rows the pair did not draw keep
// their bytes.
TEST_F(RamRendererTest, DrawnRowsReachGuestMemoryWithEachDitherPattern) {
  const char* names[] = {"magic square", "Bayer", "noise", "none"};
  for (uint32_t pattern = 0; pattern < 4; pattern++) {
    SCOPED_TRACE(names[pattern]);
    const uint32_t address = kColorImage + pattern * 0x40000;
    fillMarker(address, kWidth * kHeight * 2);
    colourImage(2, kWidth, address);
    scissor(kWidth, kHeight);
    drawRectangle(0, kShade, pattern, 0, 0);
    const uint32_t seed = ramRenderer->readbackCount();
    runAndSync();
    ASSERT_EQ(ramRenderer->readbackCount(), seed + 1);
    uint32_t inside = 0;
    for (uint32_t y = 0; y < kHeight; y++) {
      for (uint32_t x = 0; x < kWidth; x++) {
        const uint32_t i = y * kWidth + x;
        const uint16_t got = half(address + i * 2);
        const Place place = placeOf(x, y);
        if (place == Place::Edge) {
          continue;
        }
        if (!rowDrawn(y)) {
          ASSERT_EQ(got, 0xEEEE) << "row " << y << " is not drawn";
        } else if (place == Place::Inside) {
          ASSERT_EQ(got, model::rgba5551(kColour, model::dither(pattern, x, y, seed, i))) << x << "," << y;
          inside += 1;
        } else {
          ASSERT_EQ(got, model::rgba5551(model::bytesOf5551(0xEEEE), model::dither(pattern, x, y, seed, i)))
              << x << "," << y;
        }
      }
    }
    EXPECT_EQ(inside, (kRight - kLeft - 2) * (kBottom - kTop - 2));
  }
}

// Every pair is written back: a 16-bit image, then a 32-bit one drawn with depth, whose
// depth rows come back as compressed depth words (those loaded from guest memory where
// nothing was drawn). The next list finds no CPU write in what was written back; a CPU
// write after it is found. With render to RAM off, the same drawing leaves guest memory
// as it was. Multisampled, the targets are resolved (colour) or read sample by sample
// (depth) and give the same words.
struct RamRendererSamplesTest : RamRendererTest, ::testing::WithParamInterface<uint32_t> {
  RamRendererSamplesTest() { sampleCount = GetParam(); }
};

TEST_P(RamRendererSamplesTest, EveryPairIsWrittenBackAndNotTakenForACpuWrite) {
  constexpr uint32_t kSecond = 0x180000, kUnrendered = 0x240000;
  constexpr uint32_t kCompareAndUpdate = 0x30;
  fillMarker(kColorImage, kWidth * kHeight * 2);
  fillMarker(kSecond, kWidth * kHeight * 4);
  fillMarker(kDepthImage, kWidth * kHeight * 2);
  colourImage(2, kWidth, kColorImage);
  scissor(kWidth, kHeight);
  drawRectangle(0, kShade, 0, 0, 0);
  colourImage(3, kWidth, kSecond);
  writer(0xFE000000u, kDepthImage);
  drawRectangle(kCompareAndUpdate, kShade | kZBuffer, 3, 6, -200);
  runAndSync();
  EXPECT_EQ(ramRenderer->readbackCount(), 3u) << "two colour images and one depth image";
  EXPECT_EQ(
      ramRenderer->renderTargets().get({kSecond, kWidth, 3, RenderTarget::kColor}, false).multisampling.sampleCount,
      GetParam());

  const uint16_t loadedDepth = model::depthWordOf(static_cast<float>(model::depthBits(0xEEEE)) / 262143.0f);
  const uint16_t depthInside = half(kDepthImage + (60 * kWidth + 100) * 2);
  EXPECT_NE(depthInside, loadedDepth) << "the rectangle is nearer than the loaded depth";
  for (uint32_t y = 0; y < kHeight; y++) {
    for (uint32_t x = 0; x < kWidth; x++) {
      const Place place = placeOf(x, y);
      if (place == Place::Edge) {
        continue;
      }
      const uint32_t i = y * kWidth + x;
      const bool inside = place == Place::Inside;
      const uint16_t colour = half(kColorImage + i * 2);
      const uint32_t colour32 = word(kSecond + i * 4);
      const uint16_t depth = half(kDepthImage + i * 2);
      if (!rowDrawn(y)) {
        ASSERT_EQ(colour, 0xEEEE) << x << "," << y;
        ASSERT_EQ(colour32, kMarker) << x << "," << y;
        ASSERT_EQ(depth, 0xEEEE) << x << "," << y;
        continue;
      }
      const uint32_t dither = model::dither(0, x, y, 0, i);
      ASSERT_EQ(colour, model::rgba5551(inside ? kColour : model::bytesOf5551(0xEEEE), dither)) << x << "," << y;
      ASSERT_EQ(colour32, inside ? 0x5D3AA607u : kMarker) << x << "," << y;
      ASSERT_EQ(depth, inside ? depthInside : loadedDepth) << x << "," << y;
    }
  }

  hle.state->beginDisplayList(kList);
  EXPECT_TRUE(hle.state->pendingFramebufferWork().empty()) << "the written-back words are the GPU's own";
  hle.state->endDisplayList();
  hle.memory.word(kSecond + 4 * (30 * kWidth + 50), 0x12345678u);
  hle.state->requestRdramCheck();
  hle.state->beginDisplayList(kList);
  EXPECT_EQ(hle.state->pendingFramebufferWork().operations.size(), 1u) << "a CPU write is still found";
  hle.state->endDisplayList();

  hle.emulator.renderToRAM = false;
  fillMarker(kUnrendered, kWidth * kHeight * 2);
  colourImage(2, kWidth, kUnrendered);
  scissor(kWidth, kHeight);
  drawRectangle(0, kShade, 3, 0, 0);
  runAndSync();
  EXPECT_EQ(ramRenderer->readbackCount(), 3u);
  for (uint32_t at = 0; at < kWidth * kHeight * 2; at += 4) {
    ASSERT_EQ(word(kUnrendered + at), kMarker) << at;
  }
}

INSTANTIATE_TEST_SUITE_P(SampleCounts, RamRendererSamplesTest, ::testing::Values(1u, 4u),
                         [](const ::testing::TestParamInfo<uint32_t>& param) {
                           return std::to_string(param.param) + "Samples";
                         });

// An image that another image was drawn over is loaded again from guest memory, where
// the other image's pair was written back first: its rows come back with the other
// image's pixels, not with what its target held from the frame before.
TEST_F(RamRendererTest, AnImageDrawnOverIsLoadedAgainWithTheEarlierPairsWrittenBack) {
  constexpr uint32_t kRed = 0xF801, kGreen = 0x07C1, kBlue = 0x003F;
  constexpr uint32_t kOver = kColorImage + kWidth * 2 * 50;  // its row 0 is row 50 of the image
  colourImage(2, kWidth, kColorImage);
  scissor(kWidth, kHeight);
  fillMode();
  fillRectangle(kRed << 16 | kRed, 0, 0, kWidth - 1, kHeight - 1);
  runAndSync();
  colourImage(2, kWidth, kOver);
  fillRectangle(kGreen << 16 | kGreen, 0, 0, kWidth - 1, 9);
  colourImage(2, kWidth, kColorImage);
  fillRectangle(kBlue << 16 | kBlue, 0, 0, 9, 99);
  runAndSync();
  EXPECT_EQ(ramRenderer->readbackCount(), 3u);
  for (uint32_t y = 0; y < kHeight; y++) {
    for (uint32_t x = 0; x < kWidth; x++) {
      const uint32_t want = x < 10 && y < 100 ? kBlue : y >= 50 && y < 60 ? kGreen : kRed;
      ASSERT_EQ(half(kColorImage + (y * kWidth + x) * 2), want) << x << "," << y;
    }
  }
}

// Rows that would pass the end of guest memory are not written back, with one report;
// nothing of guest memory changes, and an image wholly outside it is skipped as well.
TEST_F(RamRendererTest, RowsPastTheEndOfGuestMemoryAreNotWrittenBack) {
  constexpr uint32_t kNearEnd = Testing::kRamSize - kWidth * 2 * 50;  // 50 rows fit
  fillMarker(kNearEnd, kWidth * 2 * 50);
  colourImage(2, kWidth, kNearEnd);
  scissor(kWidth, kHeight);
  fillMode();
  fillRectangle(0xF801F801u, 0, 0, kWidth - 1, 99);
  colourImage(2, kWidth, Testing::kRamSize + 0x1000);
  fillRectangle(0xF801F801u, 0, 0, kWidth - 1, 99);
  const uint32_t reports = hle.state->faultReports();
  runAndSync();
  EXPECT_GT(hle.state->faultReports(), reports);
  EXPECT_NE(hle.state->lastFaultText().find("outside guest memory"), std::string::npos)
      << hle.state->lastFaultText();
  for (uint32_t at = 0; at < kWidth * 2 * 50; at += 4) {
    ASSERT_EQ(word(kNearEnd + at), kMarker) << at;
  }
}

}  // namespace
}  // namespace Vyre::testing
