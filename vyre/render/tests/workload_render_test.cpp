#include <gtest/gtest.h>

#include <random>

#include "workload_render_fixture.h"

namespace Vyre::testing {
namespace {

constexpr std::array<int, 3> kBlack = {0, 0, 0};
constexpr std::array<int, 3> kRed = {255, 0, 0};
constexpr std::array<int, 3> kGreen = {0, 255, 0};
constexpr std::array<int, 3> kBlue = {0, 0, 255};

using FillTest = WorkloadRenderTest;

// A fill over the whole image and a smaller one over part of it, on a 16-bit image
// (RGBA5551 fill words) and on a 32-bit one (RGBA8).
TEST_F(FillTest, WholeAndPartialFillsOnSixteenAndThirtyTwoBitImages) {
  startProcessing();
  struct Case {
    uint8_t siz;
    uint32_t red, green;
  };
  for (const Case& c : {Case{2, 0xF801F801u, 0x07C107C1u}, Case{3, 0xFF0000FFu, 0x00FF00FFu}}) {
    SCOPED_TRACE(static_cast<int>(c.siz));
    const uint32_t address = kColorImage + c.siz * 0x40000;
    colourImage(c.siz, 320, address);
    scissor(320, 240);
    fillMode();
    fillRectangle(c.red, 0, 0, 319, 239);
    fillRectangle(c.green, 10, 20, 49, 29);
    runAndRender();
    const ReadPixels pixels = readColour(address, 320, c.siz);
    ASSERT_EQ(pixels.width, 320u);
    ASSERT_EQ(pixels.height, 240u);
    EXPECT_EQ(pixels.rgb(0, 0), kRed);
    EXPECT_EQ(pixels.rgb(319, 239), kRed);
    EXPECT_EQ(pixels.at(5, 5)[3], 255);
    EXPECT_EQ(pixels.rgb(10, 20), kGreen);
    EXPECT_EQ(pixels.rgb(49, 29), kGreen) << "fill rectangles include their lower-right pixel";
    EXPECT_EQ(pixels.rgb(50, 29), kRed);
    EXPECT_EQ(pixels.rgb(49, 30), kRed);
    EXPECT_EQ(pixels.rgb(9, 25), kRed);
  }
}

// A fill whose rectangle reaches past the image is clamped to its target.
TEST_F(FillTest, AFillPastTheTargetIsClampedToIt) {
  startProcessing();
  colourImage(2, 320, kColorImage);
  scissor(320, 240);
  fillMode();
  fillRectangle(0x0001, 0, 0, 319, 239);
  fillRectangle(0x003F, 300, 200, 1000, 1000);
  runAndRender();
  const ReadPixels pixels = readColour();
  EXPECT_EQ(pixels.rgb(319, 239), kBlue);
  EXPECT_EQ(pixels.rgb(299, 239), kBlack);
}

struct ShadingTest : WorkloadRenderTest {
  void drawColouredTriangle(uint32_t geometry) {
    colourImage(2, 320, kColorImage);
    scissor(320, 240);
    fillMode();
    fillRectangle(0x0001, 0, 0, 319, 239);
    screenTransforms();
    shadeMode(0, geometry);
    triangle({ScreenVertex{40, 200, 0, 0xFF0000FF}, {280, 200, 0, 0x00FF00FF}, {160, 20, 0, 0x0000FFFF}});
    runAndRender();
  }
};

// Smooth shading interpolates the vertex colours; flat shading gives every pixel of
// the triangle one of them.
TEST_F(ShadingTest, SmoothAndFlatTriangles) {
  startProcessing();
  drawColouredTriangle(kShade | kSmooth);
  ReadPixels smooth = readColour();
  EXPECT_EQ(smooth.rgb(20, 20), kBlack) << "outside the triangle";
  const auto nearRed = smooth.rgb(45, 198), nearGreen = smooth.rgb(275, 198), centre = smooth.rgb(160, 140);
  EXPECT_GT(nearRed[0], 230);
  EXPECT_LT(nearRed[1], 25);
  EXPECT_GT(nearGreen[1], 230);
  for (int c = 0; c < 3; c++) {
    EXPECT_NEAR(centre[c], 85, 12) << "the centroid mixes the three colours evenly: channel " << c;
  }

  drawColouredTriangle(kShade);
  ReadPixels flat = readColour();
  const auto first = flat.rgb(160, 140);
  const bool vertexColour = first == kRed || first == kGreen || first == kBlue;
  EXPECT_TRUE(vertexColour) << first[0] << " " << first[1] << " " << first[2];
  for (const auto& [x, y] : {std::pair{45u, 198u}, {275u, 198u}, {160u, 30u}, {120u, 150u}}) {
    EXPECT_EQ(flat.rgb(x, y), first) << x << ", " << y;
  }
}

// With depth compare and update, a farther triangle drawn later stays behind a nearer
// one; a decal at the nearer one's depth is drawn over it, one at another depth is not.
TEST_F(ShadingTest, DepthTestAndDecal) {
  startProcessing();
  constexpr uint32_t kCompareAndUpdate = 0x30, kDecal = 0xC10;
  colourImage(2, 320, kColorImage);
  writer(0xFE000000u, kDepthImage);
  scissor(320, 240);
  fillMode();
  fillRectangle(0x0001, 0, 0, 319, 239);
  screenTransforms();
  shadeMode(kCompareAndUpdate, kShade | kSmooth | kZBuffer);
  triangle({ScreenVertex{20, 220, -200, 0xFF0000FF}, {200, 220, -200, 0xFF0000FF}, {20, 20, -200, 0xFF0000FF}});
  triangle({ScreenVertex{100, 220, 300, 0x00FF00FF}, {300, 220, 300, 0x00FF00FF}, {300, 20, 300, 0x00FF00FF}}, 3);
  shadeMode(kDecal, kShade | kSmooth | kZBuffer);
  triangle({ScreenVertex{20, 100, -200, 0x0000FFFF}, {60, 100, -200, 0x0000FFFF}, {20, 60, -200, 0x0000FFFF}}, 6);
  triangle({ScreenVertex{250, 210, -600, 0x0000FFFF}, {290, 210, -600, 0x0000FFFF}, {290, 170, -600, 0x0000FFFF}}, 9);
  runAndRender();
  const ReadPixels pixels = readColour();
  EXPECT_EQ(pixels.rgb(30, 210), kRed);
  EXPECT_EQ(pixels.rgb(150, 210), kRed) << "the nearer red triangle hides the green one";
  EXPECT_EQ(pixels.rgb(280, 210), kGreen) << "the green one is drawn where nothing is nearer";
  EXPECT_EQ(pixels.rgb(25, 95), kBlue) << "a decal at the depth drawn there";
  EXPECT_EQ(pixels.rgb(285, 205), kGreen) << "a decal at another depth is not drawn";
}

// The GPU's vertex processing gives the screen positions the interpreter computes.
TEST_F(ShadingTest, ProcessedScreenPositionsMatchTheInterpreters) {
  startProcessing();
  colourImage(2, 320, kColorImage);
  scissor(320, 240);
  const uint16_t viewport[8] = {640, 480, 511, 0, 640, 480, 511, 0};
  for (uint32_t i = 0; i < 8; i++) {
    hle.memory.half(kViewport + 2 * i, viewport[i]);
  }
  // A perspective projection and a model-view matrix with rotation and translation.
  const float n = 10.0f, f = 1000.0f;
  const float projection[16] = {1.5f, 0, 0, 0, 0, 2.0f, 0, 0, 0, 0, -(f + n) / (f - n), -1, 0, 0, -2 * f * n / (f - n),
                                0};
  const float c = 0.8f, s = 0.6f;
  const float modelView[16] = {c, 0, -s, 0, 0, 1, 0, 0, s, 0, c, 0, 12, -7, -300, 1};
  hle.memory.matrix(kProjection, projection);
  hle.memory.matrix(kModelView, modelView);
  writer(0x03800010u, kViewport);
  writer(0x01030040u, kProjection);
  writer(0x01020040u, kModelView);
  shadeMode(0, kShade | kSmooth);
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coordinate(-90, 90);
  constexpr uint32_t kCount = 16;
  for (uint32_t i = 0; i < kCount; i++) {
    const uint32_t v = kVertexData + 16 * i;
    for (uint32_t k = 0; k < 3; k++) {
      hle.memory.half(v + 2 * k, static_cast<uint16_t>(static_cast<int16_t>(coordinate(random))));
    }
    hle.memory.word(v + 12, 0x808080FF);
  }
  writer(0x04F00100u, kVertexData);
  writer(0xBF000000u, (0u << 16) | (10u << 8) | 20u);
  runAndRender();
  const Workload& w = hle.ring.slot(0);
  ASSERT_EQ(w.vertexPosScr.size(), kCount);
  const std::vector<Float4> gpu = readScreenPositions(0, kCount);
  for (uint32_t i = 0; i < kCount; i++) {
    for (int k = 0; k < 3; k++) {
      EXPECT_NEAR(gpu[i][k], w.vertexPosScr[i][k], 1e-4f * std::max(1.0f, std::fabs(w.vertexPosScr[i][k])))
          << "vertex " << i << " component " << k;
    }
  }
}

}  // namespace
}  // namespace Vyre::testing
