#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <future>
#include <mutex>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <thread>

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

// The depth image cleared as a frame's set-up clears it: the depth image is set first,
// the colour image switched to the same address and filled with the far value, then
// switched to the picture. A triangle with depth compare and update in front of the far
// value is drawn; one behind a nearer triangle drawn before it is not. At the native
// scale and at twice it.
TEST_F(ShadingTest, ADepthImageFilledThroughTheColourImageClearsToTheFarValue) {
  startProcessing();
  constexpr uint32_t kCompareAndUpdate = 0x30;
  for (const uint32_t scale : {1u, 2u}) {
    SCOPED_TRACE(scale);
    configure(static_cast<float>(scale));
    writer(0xFE000000u, kDepthImage);
    scissor(320, 240);
    fillMode();
    colourImage(2, 320, kDepthImage);
    fillRectangle(0xFFFCFFFC, 0, 0, 319, 239);
    colourImage(2, 320, kColorImage);
    fillRectangle(0x00010001, 0, 0, 319, 239);
    screenTransforms();
    shadeMode(kCompareAndUpdate, kShade | kSmooth | kZBuffer);
    triangle({ScreenVertex{20, 220, 200, 0xFF0000FF}, {200, 220, 200, 0xFF0000FF}, {20, 20, 200, 0xFF0000FF}});
    triangle({ScreenVertex{100, 220, 600, 0x00FF00FF}, {300, 220, 600, 0x00FF00FF}, {300, 20, 600, 0x00FF00FF}}, 3);
    runAndRender();
    const ReadPixels pixels = readColour();
    ASSERT_EQ(pixels.width, 320 * scale);
    const auto at = [&](uint32_t x, uint32_t y) { return pixels.rgb(x * scale, y * scale); };
    EXPECT_EQ(at(30, 210), kRed) << "the first triangle lies in front of the far value";
    EXPECT_EQ(at(150, 210), kRed) << "the farther green triangle is hidden by the red one";
    EXPECT_EQ(at(280, 210), kGreen) << "the green triangle is drawn where nothing is nearer";
    EXPECT_EQ(at(310, 30), kBlack) << "outside both triangles";
  }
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

// Resolution scales 1, 2 and 4; images of 360 rows or more are drawn at half the scale.
TEST_F(FillTest, ResolutionScalesAndTheHalvingOfTallImages) {
  startProcessing();
  struct Case {
    float scale;
    uint32_t width, height;
    uint32_t expectedScale;
  };
  const Case cases[] = {{1, 320, 240, 1}, {2, 320, 240, 2}, {4, 320, 240, 4}, {4, 640, 480, 2}, {2, 640, 480, 1}};
  uint32_t address = 0x400000;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "scale " << c.scale << ", " << c.width << " x " << c.height);
    configure(c.scale);
    colourImage(2, c.width, address);
    scissor(c.width, c.height);
    fillMode();
    fillRectangle(0xF801F801u, 0, 0, c.width - 1, c.height - 1);
    fillRectangle(0x07C107C1u, 10, 20, 49, 29);
    runAndRender();
    const ReadPixels pixels = readColour(address, c.width, 2);
    const uint32_t s = c.expectedScale;
    ASSERT_EQ(pixels.width, c.width * s);
    ASSERT_EQ(pixels.height, c.height * s);
    EXPECT_EQ(colourTarget(address, c.width).resolutionScale[1], static_cast<float>(s));
    EXPECT_EQ(pixels.rgb(10 * s, 20 * s), kGreen);
    EXPECT_EQ(pixels.rgb(50 * s - 1, 30 * s - 1), kGreen);
    EXPECT_EQ(pixels.rgb(50 * s, 25 * s), kRed);
    EXPECT_EQ(pixels.rgb(10 * s - 1, 25 * s), kRed);
    EXPECT_EQ(pixels.rgb(c.width * s - 1, c.height * s - 1), kRed);
    address += 0x100000;
  }
}

// The lit span of a row of the image.
std::pair<int, int> litSpan(const ReadPixels& pixels, uint32_t y) {
  int first = -1, last = -1;
  for (uint32_t x = 0; x < pixels.width; x++) {
    if (pixels.rgb(x, y) != kBlack) {
      first = first < 0 ? static_cast<int>(x) : first;
      last = static_cast<int>(x);
    }
  }
  return {first, last};
}

// On a 16:9 output the image is drawn 4/3 wider; a perspective projection without an
// extended origin is narrowed by 3/4 so that what it draws keeps its shape, centred.
TEST_F(ShadingTest, SixteenByNineWidensTheImageButNotThePerspective) {
  startProcessing();
  auto draw = [&](uint32_t address) {
    colourImage(2, 320, address);
    scissor(320, 240);
    fillMode();
    fillRectangle(0x0001, 0, 0, 319, 239);
    const uint16_t viewport[8] = {640, 480, 511, 0, 640, 480, 511, 0};
    for (uint32_t i = 0; i < 8; i++) {
      hle.memory.half(kViewport + 2 * i, viewport[i]);
    }
    const float n = 10.0f, f = 1000.0f;
    const float projection[16] = {
        1.0f, 0, 0, 0, 0, 4.0f / 3, 0, 0, 0, 0, -(f + n) / (f - n), -1, 0, 0, -2 * f * n / (f - n), 0};
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -200, 1};
    hle.memory.matrix(kProjection, projection);
    hle.memory.matrix(kModelView, identity);
    writer(0x03800010u, kViewport);
    writer(0x01030040u, kProjection);
    writer(0x01020040u, kModelView);
    shadeMode(0, kShade | kSmooth);
    const int16_t corners[3][2] = {{-80, -60}, {80, -60}, {0, 60}};
    for (uint32_t i = 0; i < 3; i++) {
      const uint32_t v = kVertexData + 16 * i;
      hle.memory.half(v, static_cast<uint16_t>(corners[i][0]));
      hle.memory.half(v + 2, static_cast<uint16_t>(corners[i][1]));
      hle.memory.half(v + 4, 0);
      hle.memory.word(v + 12, 0xFFFFFFFF);
    }
    writer(0x04200030u, kVertexData);
    writer(0xBF000000u, (0u << 16) | (10u << 8) | 20u);
    runAndRender();
  };
  draw(0x400000);
  const ReadPixels narrow = readColour(0x400000);
  configure(1.0f, 1280, 720, true);
  draw(0x500000);
  const ReadPixels wide = readColour(0x500000);
  ASSERT_EQ(narrow.width, 320u);
  ASSERT_EQ(wide.width, 428u) << "427 rounded up to an even width";
  EXPECT_EQ(wide.height, 240u);
  const auto [narrowFirst, narrowLast] = litSpan(narrow, 150);
  const auto [wideFirst, wideLast] = litSpan(wide, 150);
  ASSERT_GE(narrowFirst, 0);
  ASSERT_GE(wideFirst, 0);
  const float narrowWidth = static_cast<float>(narrowLast - narrowFirst + 1);
  const float wideWidth = static_cast<float>(wideLast - wideFirst + 1);
  EXPECT_NEAR(wideWidth / narrowWidth, 1.3375f * 0.75f, 0.03f) << "the shape is kept";
  EXPECT_NEAR((wideFirst + wideLast) / 2.0f, 214.0f, 2.0f) << "and centred in the wider image";
  EXPECT_NEAR((narrowFirst + narrowLast) / 2.0f, 160.0f, 2.0f);
}

// Debug limits {pair 1, draw call 0}: the first two pairs are rendered, and of their
// draw calls only the first.
TEST_F(FillTest, DebugLimitsStopThePairsAndTheDrawCalls) {
  startProcessing();
  hle.state->debugger().debugLimits.framebufferPairLimit = 1;
  hle.state->debugger().debugLimits.drawCallLimit = 0;
  const uint32_t images[3] = {0x400000, 0x500000, 0x600000};
  for (const uint32_t image : images) {
    colourImage(2, 320, image);
    scissor(320, 240);
    fillMode();
    fillRectangle(0xF801F801u, 0, 0, 319, 239);
    fillRectangle(0x07C107C1u, 10, 20, 49, 29);
  }
  runAndRender();
  const ReadPixels first = readColour(images[0]);
  EXPECT_EQ(first.rgb(20, 25), kRed) << "the second call of the first pair is past the limit";
  const ReadPixels second = readColour(images[1]);
  ASSERT_EQ(second.width, 320u) << "the second pair is prepared";
  EXPECT_EQ(second.rgb(20, 25), kBlack) << "but none of its calls is drawn";
  std::lock_guard lock(shared->framebufferMutex);
  EXPECT_EQ(shared->framebufferTracker.find(images[2]), nullptr) << "the third pair is not rendered";
}

// A target made anew (here for a larger scale) takes the rows it does not hold, down to
// the workload's lowest drawn row, from the guest memory the State took with the
// workload; what the workload draws lands on them.
TEST_F(FillTest, ANewTargetStartsFromGuestMemory) {
  startProcessing();
  colourImage(2, 320, kColorImage);
  scissor(320, 240);
  fillMode();
  fillRectangle(0xF801F801u, 0, 0, 319, 239);
  runAndRender();
  for (uint32_t i = 0; i < 320 * 240; i++) {
    hle.memory.half(kColorImage + 2 * i, 0x07C1);  // the game's CPU paints the image green
  }
  hle.state->requestRdramCheck();
  configure(2.0f);
  colourImage(2, 320, kColorImage);
  scissor(320, 240);
  fillMode();
  fillRectangle(0x003F003Fu, 10, 20, 49, 29);
  runAndRender();
  const ReadPixels pixels = readColour();
  ASSERT_EQ(pixels.width, 640u);
  EXPECT_EQ(pixels.rgb(400, 30), kGreen);
  EXPECT_EQ(pixels.rgb(639, 59), kGreen) << "the 30 rows down to the fill's last, at scale 2";
  EXPECT_EQ(pixels.rgb(40, 50), kBlue);
}

// A vertex test: the faces it guards collapse when the background depth under its test
// vertex is nearer than the vertex, and are drawn otherwise. A test whose vertex is not
// one of the workload's, or whose faces would not fit its output, is dropped: the
// faces are drawn with their own indices.
struct VertexTest : WorkloadRenderTest {
  // A near red square on the left; the green triangle is guarded by a vertex behind it,
  // the blue one by a vertex in the open.
  void drawGuardedTriangles() {
    constexpr uint32_t kCompareAndUpdate = 0x30;
    // The depth image is cleared as the game clears it: filled as a colour image.
    colourImage(2, 320, kDepthImage);
    scissor(320, 240);
    fillMode();
    fillRectangle(0xFFFCFFFC, 0, 0, 319, 239);
    colourImage(2, 320, kColorImage);
    writer(0xFE000000u, kDepthImage);
    scissor(320, 240);
    fillMode();
    fillRectangle(0x0001, 0, 0, 319, 239);
    screenTransforms();
    shadeMode(kCompareAndUpdate, kShade | kSmooth | kZBuffer);
    const uint32_t red = 0xFF0000FF, green = 0x00FF00FF, blue = 0x0000FFFF;
    loadVertices({{10, 230, -500, red},
                  {120, 230, -500, red},
                  {10, 10, -500, red},  // 0-2 occluder
                  {40, 200, 300, red},
                  {200, 60, 0, red},  // 3, 4 test vertices
                  {150, 230, 0, green},
                  {240, 230, 0, green},
                  {150, 130, 0, green},  // 5-7
                  {250, 110, 0, blue},
                  {310, 110, 0, blue},
                  {250, 20, 0, blue}});  // 8-10
    writer(0xBF000000u, (0u << 16) | (10u << 8) | 20u);
    runPart();
    RSP& rsp = hle.state->rsp();
    rsp.beginVertexTest(3);
    writer(0xBF000000u, (50u << 16) | (60u << 8) | 70u);
    runPart();
    rsp.endVertexTest();
    rsp.beginVertexTest(4);
    writer(0xBF000000u, (80u << 16) | (90u << 8) | 100u);
    runPart();
    rsp.endVertexTest();
  }
  static constexpr std::pair<uint32_t, uint32_t> kGreenPixel = {170, 220}, kBluePixel = {255, 100};
};

TEST_F(VertexTest, HiddenTestVerticesCollapseTheirFaces) {
  prepareProcessing();
  drawGuardedTriangles();
  renderTaken([](Workload&) {});
  const ReadPixels pixels = readColour();
  EXPECT_EQ(pixels.rgb(30, 100), kRed);
  EXPECT_EQ(pixels.rgb(kGreenPixel.first, kGreenPixel.second), kBlack) << "its test vertex is behind the red square";
  EXPECT_EQ(pixels.rgb(kBluePixel.first, kBluePixel.second), kBlue);
  size_t tests = 0, guarded = 0;
  for (const FramebufferDrawRecord& record : processor->framebufferRenderer->records()) {
    tests += record.kind == DrawRecordKind::VertexTest ? 1 : 0;
    guarded += (record.flags & 1) != 0 ? 1 : 0;
  }
  EXPECT_EQ(tests, 2u);
  EXPECT_EQ(guarded, 2u);
}

TEST_F(VertexTest, ATestOutsideTheVerticesOrPastItsOutputIsDropped) {
  prepareProcessing();
  drawGuardedTriangles();
  renderTaken([](Workload& w) {
    // The first test names a vertex the workload does not have.
    for (uint32_t p = 0; p < w.framebufferPairCount; p++) {
      for (uint32_t q = 0; q < w.framebufferPairs[p].projectionCount; q++) {
        Projection& projection = w.framebufferPairs[p].projections[q];
        for (uint32_t c = 0; c < projection.drawCallCount; c++) {
          DrawCall& call = projection.drawCalls[c].call;
          if (call.vertexTestMode == 1 && call.vertexTestValue == 3) {
            call.vertexTestValue = 4000;
          }
        }
      }
    }
  });
  ReadPixels pixels = readColour();
  EXPECT_EQ(pixels.rgb(kGreenPixel.first, kGreenPixel.second), kGreen) << "drawn unguarded";
  size_t tests = 0;
  for (const FramebufferDrawRecord& record : processor->framebufferRenderer->records()) {
    tests += record.kind == DrawRecordKind::VertexTest ? 1 : 0;
  }
  EXPECT_EQ(tests, 1u);

  // The output the interpreter planned holds one index: no guarded face fits.
  drawGuardedTriangles();
  renderTaken([](Workload& w) {
    w.workBuffers[6].capacity = 4;
    w.workBuffers[6].generation += 1;
  });
  pixels = readColour();
  EXPECT_EQ(pixels.rgb(kGreenPixel.first, kGreenPixel.second), kGreen);
  EXPECT_EQ(pixels.rgb(kBluePixel.first, kBluePixel.second), kBlue);
  for (const FramebufferDrawRecord& record : processor->framebufferRenderer->records()) {
    EXPECT_EQ(record.flags & 1, 0) << "no draw reads the test's output";
    if (record.kind == DrawRecordKind::VertexTest) {
      EXPECT_EQ(record.vertexTest.indexCount, 0u);
    }
  }
}

// Rectangles: a texture rectangle under the primitive-colour combiner fills its
// rectangle with the colour; with noise as its RGB dither, the post-blend noise passes
// move each channel by at most 3.5 / 255 either way.
TEST_F(ShadingTest, RectanglesAndPostBlendNoise) {
  startProcessing();
  colourImage(3, 320, kColorImage);
  scissor(320, 240);
  fillMode();
  fillRectangle(0x000000FF, 0, 0, 319, 239);
  writer(0xBA001402u, 0);            // one cycle
  writer(0xB9000020u, 0);            // no depth, no blending
  writer(0xFCFFFFFFu, 0xFFFDF6FBu);  // colour and alpha are the primitive colour's
  writer(0xFA000000u, 0x2080C0FFu);
  const auto rectangle = [&](uint32_t ulx, uint32_t uly, uint32_t lrx, uint32_t lry) {
    writer(0xE4000000u | (lrx * 4) << 12 | lry * 4, (ulx * 4) << 12 | uly * 4);
    writer(0xB3000000u, 0);
    writer(0xB3000000u, 0x04000400u);
  };
  writer(0xBA000602u, 3u << 6);  // no RGB dither
  rectangle(40, 40, 80, 60);
  writer(0xBA000602u, 2u << 6);  // noise
  rectangle(120, 40, 160, 60);
  runAndRender();
  const ReadPixels pixels = readColour(kColorImage, 320, 3);
  const std::array<int, 3> colour = {0x20, 0x80, 0xC0};
  EXPECT_EQ(pixels.rgb(40, 40), colour);
  EXPECT_EQ(pixels.rgb(79, 59), colour);
  EXPECT_EQ(pixels.rgb(80, 50), kBlack) << "the lower-right edge is not drawn";
  EXPECT_EQ(pixels.rgb(60, 60), kBlack);
  int differing = 0;
  for (uint32_t y = 40; y < 60; y++) {
    for (uint32_t x = 120; x < 160; x++) {
      const auto c = pixels.rgb(x, y);
      for (int k = 0; k < 3; k++) {
        ASSERT_LE(std::abs(c[k] - colour[k]), 4) << x << ", " << y;
      }
      differing += c != colour ? 1 : 0;
    }
  }
  EXPECT_GT(differing, 100) << "most pixels carry some noise";
  size_t noisy = 0;
  for (const FramebufferDrawRecord& record : processor->framebufferRenderer->records()) {
    noisy += record.kind == DrawRecordKind::Rectangles && (record.flags & 2) != 0 ? 1 : 0;
  }
  EXPECT_EQ(noisy, 1u);
}

// A fill is clipped to the scissor: a fill of the whole image under a smaller scissor
// changes the pixels inside the scissor only (its lower-right edge not included).
TEST_F(FillTest, AFillIsClippedToTheScissor) {
  startProcessing();
  colourImage(2, 320, kColorImage);
  scissor(320, 240);
  fillMode();
  fillRectangle(0xF801F801u, 0, 0, 319, 239);
  writer(0xED000000u | (40u * 4) << 12 | 30u * 4, (200u * 4) << 12 | 100u * 4);
  fillRectangle(0x07C107C1u, 0, 0, 319, 239);
  runAndRender();
  const ReadPixels pixels = readColour();
  ASSERT_EQ(pixels.width, 320u);
  for (const auto& [x, y] : {std::pair{40u, 30u}, {199u, 99u}, {120u, 60u}}) {
    EXPECT_EQ(pixels.rgb(x, y), kGreen) << x << ", " << y;
  }
  for (const auto& [x, y] : {std::pair{39u, 30u}, {40u, 29u}, {200u, 99u}, {199u, 100u}, {0u, 0u}, {319u, 239u}}) {
    EXPECT_EQ(pixels.rgb(x, y), kRed) << x << ", " << y;
  }
}

// Without a texture cache no texture is bound for the draws, yet every slot a shader
// can index holds the empty placeholder: a rectangle whose colour is TEXEL0 renders the
// placeholder's black.
TEST_F(ShadingTest, ATexturedDrawWithoutATextureCacheSamplesThePlaceholder) {
  startProcessing();
  colourImage(2, 320, kColorImage);
  scissor(320, 240);
  fillMode();
  fillRectangle(0xF801F801u, 0, 0, 319, 239);
  writer(0xBA001402u, 0);  // one cycle
  writer(0xB9000020u, 0);  // no depth, no blending
  // TEXEL0 in both cycles' colour D and alpha D, everything else zero.
  writer(0xFC000000u | (15u << 20) | (31u << 15) | (7u << 12) | (7u << 9) | (15u << 5) | 31u,
         (15u << 28) | (15u << 24) | (7u << 21) | (7u << 18) | (1u << 15) | (7u << 12) | (1u << 9) | (1u << 6) |
             (7u << 3) | 1u);
  writer(0xFD100007u, 0x330000);                   // an RGBA16 image, 8 texels wide
  writer(0xF5100400u, 0);                          // tile 0: RGBA16, 2 words a line
  writer(0xF2000000u, (7u << 2) << 12 | 7u << 2);  // 8 x 8 texels
  writer(0xE4000000u | ((40u + 16) * 4) << 12 | (40u + 16) * 4, (40u * 4) << 12 | 40u * 4);
  writer(0xB4000000u, 0);
  writer(0xB3000000u, 1024u << 16 | 1024u);
  runAndRender();
  const ReadPixels pixels = readColour();
  ASSERT_EQ(pixels.width, 320u);
  EXPECT_EQ(pixels.rgb(40, 40), kBlack);
  EXPECT_EQ(pixels.rgb(55, 55), kBlack);
  EXPECT_EQ(pixels.rgb(39, 40), kRed);
  EXPECT_EQ(pixels.rgb(56, 56), kRed);
}

// When the targets are dropped (a multisampling change), the workload thread's cached
// framebuffers and dummy targets go with them and the next workload builds them anew.
TEST_F(FillTest, TargetsDroppedForMultisamplingAreBuiltAnew) {
  startProcessing();
  for (int round = 0; round < 2; round++) {
    SCOPED_TRACE(round);
    colourImage(2, 320, kColorImage);
    scissor(320, 240);
    fillMode();
    fillRectangle(round == 0 ? 0xF801F801u : 0x07C107C1u, 0, 0, 319, 239);
    runAndRender();
    EXPECT_EQ(readColour().rgb(100, 100), round == 0 ? kRed : kGreen);
    hle.ring.waitForProcessing();
    processor->releaseTargetsForMultisampling();
    std::lock_guard lock(shared->framebufferMutex);
    shared->renderTargets.destroyAll();
    EXPECT_EQ(processor->dummyDepthTarget, nullptr);
  }
}

// A pipeline that stands in for a made one, where what is tested is who makes which
// slot and who waits for whom, not what lavapipe makes.
struct StandInPipeline : RenderPipeline {
  uint32_t getProgram(const std::string&) const override { return 0; }
};

struct UberCase {
  const char* name;
  uint32_t threads;
  std::vector<std::vector<uint32_t>> slotsByThread;
};
// By its name: the test's name in CTest stays the same from build to build.
void PrintTo(const UberCase& c, std::ostream* os) { *os << c.name; }

class UberAheadTest : public WorkloadRenderTest, public ::testing::WithParamInterface<UberCase> {};

// The eight pipelines are shared out over the threads by slot; the first is made alone.
// Stand-ins show who makes which; UberSlotTest shows lavapipe makes each slot's.
TEST_P(UberAheadTest, TheEightPipelinesAreSharedOutOverTheThreadsBySlot) {
  const UberCase& c = GetParam();
  UberRasterPipelineSet::Creator standIn = [](const RasterPipelineSetup&) -> std::unique_ptr<RenderPipeline> {
    return std::make_unique<StandInPipeline>();
  };
  UberRasterPipelineSet set(device.get(), RenderShaderEncoding::SPIRV, multisampling, *shaderLibrary, c.threads,
                            standIn);
  set.waitForPipelines();
  set.waitForPipelines();
  EXPECT_EQ(set.threadCount(), c.threads);
  ASSERT_EQ(set.creationOrder.size(), 8u);
  EXPECT_EQ(set.creationOrder.front(), (std::pair<uint32_t, uint32_t>{0, 0})) << "slot 0 comes first";
  std::vector<std::vector<uint32_t>> made(c.threads);
  for (const auto& [thread, slot] : set.creationOrder) {
    made[thread].push_back(slot);
  }
  EXPECT_EQ(made, c.slotsByThread);
  for (uint32_t slot = 0; slot < 8; slot++) {
    EXPECT_NE(set.pipelines[slot], nullptr) << slot;
  }
  EXPECT_EQ(set.pipelineFor(true, false, true), set.pipelines[5].get());
  EXPECT_NE(set.layout, nullptr);
  EXPECT_NE(set.additivePipeline, nullptr);
  EXPECT_NE(set.darkeningPipeline, nullptr);
}

INSTANTIATE_TEST_SUITE_P(UberPipelines, UberAheadTest,
                         ::testing::Values(UberCase{"OneThread", 1, {{0, 1, 2, 3, 4, 5, 6, 7}}},
                                           UberCase{"ThreeThreads", 3, {{0, 3, 6}, {1, 4, 7}, {2, 5}}}),
                         [](const ::testing::TestParamInfo<UberCase>& param) { return param.param.name; });

// Lavapipe makes each slot's pipeline from the set-up the creation threads make it from:
// one slot a case, made on demand, so that no one test holds the run for all eight.
class UberSlotTest : public WorkloadRenderTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(UberSlotTest, LavapipeMakesTheSlotsPipeline) {
  const uint32_t slot = GetParam();
  UberRasterPipelineSet set(device.get(), RenderShaderEncoding::SPIRV, multisampling, *shaderLibrary, 1, nullptr,
                            UberRasterPipelineSet::Creation::OnDemand);
  const RenderPipeline* pipeline = set.pipelineFor((slot & 1) != 0, (slot & 2) != 0, (slot & 4) != 0);
  EXPECT_NE(pipeline, nullptr);
  EXPECT_EQ(pipeline, set.pipelines[slot].get());
}

INSTANTIATE_TEST_SUITE_P(UberPipelines, UberSlotTest, ::testing::Range(0u, UberRasterPipelineSet::kPipelineCount),
                         [](const ::testing::TestParamInfo<uint32_t>& slot) {
                           return "Slot" + std::to_string(slot.param);
                         });

// On demand no thread makes anything: a slot's pipeline is made by the first call that
// asks for it, once, whichever threads ask at the same time and also when it cannot
// be made.
TEST_F(WorkloadRenderTest, OnDemandEachUberPipelineIsMadeOnceByTheFirstCallForItsSlot) {
  std::mutex mutex;
  std::vector<uint32_t> made;
  auto record = [&](const RasterPipelineSetup& setup) -> std::unique_ptr<RenderPipeline> {
    const RasterState& s = setup.state;
    {
      std::lock_guard lock(mutex);
      made.push_back((s.depthTest ? 1 : 0) + (s.depthWrite ? 2 : 0) + (s.coverageAdd ? 4 : 0));
    }
    // Slot 2 cannot be made; slot 5 is a real pipeline.
    return s.depthWrite ? nullptr : createRasterPipeline(setup);
  };
  UberRasterPipelineSet set(device.get(), RenderShaderEncoding::SPIRV, multisampling, *shaderLibrary, 3, record,
                            UberRasterPipelineSet::Creation::OnDemand);
  set.waitForPipelines();
  EXPECT_EQ(set.threadCount(), 0u);
  EXPECT_TRUE(made.empty()) << "nothing is made before it is asked for";
  EXPECT_NE(set.layout, nullptr);
  EXPECT_NE(set.additivePipeline, nullptr);
  EXPECT_NE(set.subtractivePipeline, nullptr);
  EXPECT_NE(set.darkeningPipeline, nullptr);

  std::vector<std::thread> askers;
  std::vector<const RenderPipeline*> depthTestCoverage(4), depthWrite(4);
  for (uint32_t i = 0; i < 4; i++) {
    askers.emplace_back([&, i] {
      depthTestCoverage[i] = set.pipelineFor(true, false, true);
      depthWrite[i] = set.pipelineFor(false, true, false);
    });
  }
  for (std::thread& asker : askers) {
    asker.join();
  }
  std::sort(made.begin(), made.end());
  EXPECT_EQ(made, (std::vector<uint32_t>{2, 5})) << "each slot asked for is made once";
  ASSERT_NE(set.pipelines[5], nullptr);
  for (uint32_t i = 0; i < 4; i++) {
    EXPECT_EQ(depthTestCoverage[i], set.pipelines[5].get()) << i;
    EXPECT_EQ(depthWrite[i], nullptr) << i;
  }
  EXPECT_EQ(set.pipelineFor(false, true, false), nullptr);
  EXPECT_EQ(made.size(), 2u) << "a slot that could not be made is not tried again";
  for (const uint32_t slot : {0u, 1u, 3u, 4u, 6u, 7u}) {
    EXPECT_EQ(set.pipelines[slot], nullptr) << slot;
  }
}

// On demand, the pipelines asked for first are made on threads of the set's own before
// any draw asks for them, each once; a draw that asks for one already made, or for
// another slot, while one of them is still being made does not wait for it.
TEST_F(WorkloadRenderTest, OnDemandThePipelinesAskedForFirstAreMadeAheadOnThreadsOfTheirOwn) {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<uint32_t> made;
  bool depthReleased = false;
  auto record = [&](const RasterPipelineSetup& setup) -> std::unique_ptr<RenderPipeline> {
    const RasterState& s = setup.state;
    const uint32_t slot = (s.depthTest ? 1 : 0) + (s.depthWrite ? 2 : 0) + (s.coverageAdd ? 4 : 0);
    std::unique_lock lock(mutex);
    made.push_back(slot);
    changed.notify_all();
    // The depth pipeline is still being made until the test lets it go.
    changed.wait(lock, [&] { return slot != 3 || depthReleased; });
    return std::make_unique<StandInPipeline>();
  };
  const auto release = [&] {
    std::lock_guard lock(mutex);
    depthReleased = true;
    changed.notify_all();
  };
  const auto slotsMade = [&] {
    std::lock_guard lock(mutex);
    std::vector<uint32_t> slots = made;
    std::sort(slots.begin(), slots.end());
    return slots;
  };
  UberRasterPipelineSet set(device.get(), RenderShaderEncoding::SPIRV, multisampling, *shaderLibrary, 3, record,
                            UberRasterPipelineSet::Creation::OnDemand,
                            {{.coverageAdd = true}, {.depthTest = true, .depthWrite = true}});
  {
    std::unique_lock lock(mutex);
    const bool ahead = changed.wait_for(lock, std::chrono::seconds(60), [&] { return made.size() == 2; });
    lock.unlock();
    if (!ahead) {
      release();
    }
    ASSERT_TRUE(ahead) << "the pipelines asked for first were not made before a draw asked";
  }
  // Asked for while the depth pipeline is being made.
  auto asked = std::async(std::launch::async, [&] {
    return std::pair{set.pipelineFor(false, false, true), set.pipelineFor(false, false, false)};
  });
  if (asked.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    ADD_FAILURE() << "a draw waits for the pipeline of another slot";
    release();
    std::_Exit(1);
  }
  const auto [coverage, plain] = asked.get();
  release();
  const RenderPipeline* depth = set.pipelineFor(true, true, false);
  ASSERT_NE(set.pipelines[4], nullptr);
  EXPECT_EQ(coverage, set.pipelines[4].get());
  EXPECT_NE(plain, nullptr);
  EXPECT_NE(depth, nullptr);
  EXPECT_EQ(slotsMade(), (std::vector<uint32_t>{0, 3, 4})) << "each slot is made once, only those asked for";
  EXPECT_EQ(set.threadCount(), 0u);
}

// When the first pipeline cannot be made, the threads waiting for it still make theirs.
TEST_F(WorkloadRenderTest, AFailedFirstUberPipelineReleasesTheOtherThreads) {
  auto failFirst = [](const RasterPipelineSetup& setup) -> std::unique_ptr<RenderPipeline> {
    const RasterState& s = setup.state;
    if (!s.depthTest && !s.depthWrite && !s.coverageAdd) {
      return nullptr;
    }
    return std::make_unique<StandInPipeline>();
  };
  auto set = std::make_unique<UberRasterPipelineSet>(device.get(), RenderShaderEncoding::SPIRV, multisampling,
                                                     *shaderLibrary, 3, failFirst);
  auto joined = std::async(std::launch::async, [&] { set->waitForPipelines(); });
  if (joined.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
    ADD_FAILURE() << "the creation threads wait for the first pipeline forever";
    std::_Exit(1);
  }
  EXPECT_EQ(set->pipelines[0], nullptr);
  for (uint32_t slot = 1; slot < 8; slot++) {
    EXPECT_NE(set->pipelines[slot], nullptr) << slot;
  }
}

// Made ahead, the uber pipelines a frame does not draw with are held by their creation
// threads (here until the test lets them go): lavapipe makes slot 0, which a shaded
// triangle without depth draws with; every other slot's maker waits for release() and
// then stands in.
class HeldUberSlotsTest : public WorkloadRenderTest {
 protected:
  static constexpr uint32_t kInsideX = 60, kInsideY = 40;

  HeldUberSlotsTest() {
    uberCreator = [this](const RasterPipelineSetup& setup) -> std::unique_ptr<RenderPipeline> {
      const RasterState& s = setup.state;
      if (!s.depthTest && !s.depthWrite && !s.coverageAdd) {
        return createRasterPipeline(setup);
      }
      std::unique_lock lock(mutex_);
      releasedCondition_.wait(lock, [this] { return released_; });
      return std::make_unique<StandInPipeline>();
    };
  }
  void TearDown() override {
    release();
    WorkloadRenderTest::TearDown();
  }

  void release() {
    {
      std::lock_guard lock(mutex_);
      released_ = true;
    }
    releasedCondition_.notify_all();
  }
  // A green triangle in one cycle with the shade combiner, no depth, over the inside
  // point, on a 32-bit image.
  void greenTriangle() {
    colourImage(3, 320);
    scissor(320, 240);
    screenTransforms();
    shadeMode(0, kShade);
    const auto v = [](float x, float y) { return ScreenVertex{x, y, 0, 0x00FF00FFu}; };
    triangle({v(40, 20), v(280, 20), v(40, 220)});
  }
  // Runs `frame` while the other slots are held; fails when it waits for them (it then
  // ends once they are let go).
  void drawWhileHeld(const std::function<void()>& frame) {
    std::future<void> drawn = std::async(std::launch::async, frame);
    if (drawn.wait_for(std::chrono::seconds(60)) != std::future_status::ready) {
      ADD_FAILURE() << "the frame waited for uber pipelines it does not draw with";
    }
    release();
    drawn.get();
  }

 private:
  std::mutex mutex_;
  std::condition_variable releasedCondition_;
  bool released_ = false;
};

// A triangle drawn by the workload thread while the seven uber pipelines it does not
// draw with are still being made: the frame is rendered with slot 0's pipeline, and
// shows. The workload thread once waited for all eight before its first frame, which on
// a machine loaded far past its cores with a cold shader cache held the first pictures
// (and the game, behind the full ring) for minutes.
TEST_F(HeldUberSlotsTest, MadeAheadAFrameWaitsOnlyForTheUberPipelineItDrawsWith) {
  startProcessing(3);
  greenTriangle();
  drawWhileHeld([&] { runAndRender(); });
  EXPECT_EQ(readColour(kColorImage, 320, 3).rgb(kInsideX, kInsideY), kGreen);
}

// The same while rendering to RAM: the full sync draws the triangle on the caller's
// thread (the Gfx Thread's, in the renderer) with slot 0's pipeline and writes its rows
// back to guest memory, with the others still being made.
TEST_F(HeldUberSlotsTest, MadeAheadRenderingToRamWaitsOnlyForTheUberPipelineItDrawsWith) {
  constexpr uint32_t kMarker = 0xEEEEEEEEu;
  makeUberPipelines(3);
  startRenderingToRam(hle.baseSetup());
  for (uint32_t at = 0; at < 320 * 240 * 4; at += 4) {
    hle.memory.word(kColorImage + at, kMarker);
  }
  greenTriangle();
  drawWhileHeld([&] {
    const std::optional<uint32_t> slot = runAndTake();
    ASSERT_TRUE(slot.has_value());
    hle.ring.release(*slot);
  });
  EXPECT_EQ(ramRenderer->readbackCount(), 1u);
  EXPECT_NE(hle.memory.word(kColorImage + (kInsideY * 320 + kInsideX) * 4), kMarker)
      << "the triangle's rows were not written back";
}

}  // namespace
}  // namespace Vyre::testing
