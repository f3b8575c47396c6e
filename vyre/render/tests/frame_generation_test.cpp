// Frames generated between two workloads, read back from the GPU: the workload thread
// renders each workload twice on a target of twice the game's rate, the first frame
// into the framebuffer's own target at the halfway weight and the second into a frame
// target, with the world transform interpolated between the two workloads.
#include <gtest/gtest.h>

#include "workload_render_fixture.h"

namespace Vyre::testing {
namespace {

constexpr uint32_t kRed = 0xFF0000FF;

struct FrameGenerationTest : WorkloadRenderTest {
  void refreshTarget(uint32_t target) {
    std::lock_guard lock(shared->lock);
    shared->userConfig.refreshRate = RefreshRateMode::Manual;
    shared->userConfig.refreshRateTarget = static_cast<int32_t>(target);
    shared->displayRefreshRate = 0;
  }
  // A workload of one red triangle whose left edge is at x = 20, moved right by the
  // world matrix by tx pixels; returns once every frame of it is rendered.
  void drawMoved(float tx) {
    colourImage(2, 320, kColorImage);
    scissor(320, 240);
    fillMode();
    fillRectangle(0x0001, 0, 0, 319, 239);
    screenTransforms();
    const float moved[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, tx, 0, 0, 1};
    hle.memory.matrix(kModelView, moved);
    shadeMode(0, kShade);
    triangle({ScreenVertex{20, 40, 0, kRed}, {60, 40, 0, kRed}, {20, 200, 0, kRed}});
    // A slow game, so that lavapipe never misses the second frame's display slot.
    hle.state->setViRateOverride(2);
    runAndRender();
    hle.ring.waitForProcessing();
  }
  // The VI shows the colour image, so its workloads generate frames.
  void showColourImage() {
    std::lock_guard lock(shared->framebufferMutex);
    FramebufferRecord* record = shared->framebufferTracker.find(kColorImage);
    ASSERT_NE(record, nullptr);
    record->shownByVI = true;
  }
  ReadPixels readFrameTarget(uint32_t index) {
    std::lock_guard lock(shared->framebufferMutex);
    EXPECT_LT(index, shared->frameTargets.size());
    return index < shared->frameTargets.size() ? readTarget(*shared->frameTargets[index]) : ReadPixels{};
  }
  ReadPixels readTarget(RenderTarget& target) {
    ReadPixels pixels;
    EXPECT_NE(target.texture, nullptr) << "the frame target was never drawn";
    if (target.texture == nullptr) {
      return pixels;
    }
    pixels.width = target.width;
    pixels.height = target.height;
    pixels.rgba = readTexture(*target.texture, target.width, target.height, RenderPixelFormat::R8G8B8A8_UNORM);
    return pixels;
  }
  // Whether the last workload drew its second frame: on a machine too busy to draw it
  // inside its display slot the pacer skips it, as it must, and ends the generation.
  bool secondFrameDrawn() {
    std::lock_guard lock(shared->presentMutex);
    const FrameGenerationCounters& counters = shared->frameCounters[shared->counterGeneration];
    return counters.produced == 1 && !counters.final;
  }
  // The first red column of row y.
  static int leftEdge(const ReadPixels& pixels, uint32_t y) {
    for (uint32_t x = 0; x < pixels.width; x++) {
      if (pixels.rgb(x, y)[0] > 128) {
        return static_cast<int>(x);
      }
    }
    return -1;
  }
};

TEST_F(FrameGenerationTest, AWorldMatrixInterpolatedHalfwayMovesTheDrawingHalfway) {
  refreshTarget(4);
  startProcessing();
  drawMoved(0);
  EXPECT_EQ(leftEdge(readColour(), 100), 20);
  showColourImage();
  // The second workload starts to move: it is matched but not interpolated yet.
  drawMoved(40);
  EXPECT_EQ(leftEdge(readColour(), 100), 60);
  if (secondFrameDrawn()) {
    EXPECT_EQ(leftEdge(readFrameTarget(0), 100), 60);
  }
  // A steady motion of 40 pixels a workload: the first frame is drawn halfway, the second
  // where the game drew it. A workload whose second frame was skipped proves nothing:
  // the motion goes on until one draws both.
  float moved = 80;
  drawMoved(moved);
  for (int more = 0; more < 20 && !secondFrameDrawn(); more++) {
    moved += 40;
    drawMoved(moved);
  }
  ASSERT_TRUE(secondFrameDrawn()) << "no workload drew its second frame";
  const int drawnAt = 20 + static_cast<int>(moved);
  EXPECT_EQ(leftEdge(readColour(), 100), drawnAt - 20);
  EXPECT_EQ(leftEdge(readFrameTarget(0), 100), drawnAt);
  {
    std::lock_guard lock(shared->presentMutex);
    const FrameGenerationCounters& counters = shared->frameCounters[shared->counterGeneration];
    EXPECT_EQ(counters.planned, 2u);
    EXPECT_EQ(counters.produced, 1u);
    EXPECT_FALSE(counters.final);
  }
  EXPECT_EQ(shared->frameTargets.size(), 1u);
}

TEST_F(FrameGenerationTest, AtTheGamesOwnRateOneFrameIsDrawnWhereTheGameDrewIt) {
  refreshTarget(2);
  startProcessing();
  drawMoved(0);
  showColourImage();
  drawMoved(40);
  drawMoved(80);
  EXPECT_EQ(leftEdge(readColour(), 100), 100);
  EXPECT_TRUE(shared->frameTargets.empty());
  std::lock_guard lock(shared->presentMutex);
  EXPECT_EQ(shared->frameCounters[shared->counterGeneration].planned, 1u);
}

// With four samples every frame is resolved into a frame target of its own.
struct MultisampledFrameGenerationTest : FrameGenerationTest {
  MultisampledFrameGenerationTest() { sampleCount = 4; }
};

TEST_F(MultisampledFrameGenerationTest, EveryFrameIsResolvedAndBothResolvesGiveTheSamePixels) {
  refreshTarget(4);
  startProcessing();
  drawMoved(0);
  showColourImage();
  drawMoved(40);
  drawMoved(80);
  ASSERT_EQ(shared->frameTargets.size(), 2u);
  // Resolved, the edge's own column is covered in part.
  EXPECT_NEAR(leftEdge(readFrameTarget(0), 100), 80, 1);
  const ReadPixels last = readFrameTarget(1);
  EXPECT_NEAR(leftEdge(last, 100), 100, 1);

  // The triangle's slanted edge covers pixels in part: the copy's resolve and the
  // drawn one average its samples alike.
  std::lock_guard lock(shared->framebufferMutex);
  RenderTarget& drawn = colourTarget();
  ASSERT_EQ(drawn.multisampling.sampleCount, 4u);
  GpuWorker probe(device.get(), "Probe", RenderQueueKind::DIRECT);
  std::array<ReadPixels, 2> resolved;
  for (const bool hardware : {true, false}) {
    RenderTarget single(kColorImage, RenderTarget::kColor, RenderMultisampling{}, false);
    shaderLibrary->hardwareResolve = hardware;
    {
      GpuWorkerExecution execution(probe);
      single.resize(probe, drawn.width, drawn.height);
      single.resolveFromTarget(probe, drawn, *shaderLibrary);
    }
    resolved[hardware ? 0 : 1] = readTarget(single);
  }
  shaderLibrary->hardwareResolve = true;
  ASSERT_EQ(resolved[0].rgba.size(), resolved[1].rgba.size());
  int partial = 0, differing = 0;
  for (uint32_t y = 0; y < resolved[0].height; y++) {
    for (uint32_t x = 0; x < resolved[0].width; x++) {
      const int a = resolved[0].rgb(x, y)[0], b = resolved[1].rgb(x, y)[0];
      partial += a > 0 && a < 255;
      differing += std::abs(a - b) > 1;
    }
  }
  EXPECT_GT(partial, 20) << "the edge is antialiased";
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(resolved[0].rgba, last.rgba) << "the frame target holds the hardware resolve";
}

}  // namespace
}  // namespace Vyre::testing
