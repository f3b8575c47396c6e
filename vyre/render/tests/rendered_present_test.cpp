// A workload drawn by the application's own workload thread and shown by its present
// thread: the VI's framebuffer is the rendered target, not guest memory.
#include <gtest/gtest.h>

#include "headless_renderer.h"

namespace Vyre {
namespace {

TEST(RenderedPresent, TheViShowsWhatTheWorkloadDrew) {
  testing::HeadlessRenderer renderer(1920, 1080,
                                     [](Application& app) { app.userConfig.filtering = FilteringMode::Nearest; });
  ASSERT_EQ(renderer.result, SetupResult::Success);
  constexpr uint32_t address = 0x100000;  // guest memory stays black
  State& state = *renderer.app->state;
  testing::fillQuarters(state, address, 0xF801F801, 0x003F003F);  // red, the top-left quarter blue
  state.fullSync();
  renderer.app->workloadRing->waitForProcessed(state.lastWorkloadId());

  const uint64_t frames = renderer.frameCount();
  renderer.setVi(testing::picture16(address));
  renderer.app->submitScreenUpdate();
  ASSERT_TRUE(renderer.waitForFrames(frames + 1));
  const testing::Frame frame = renderer.lastFrame();
  // The 4:3 picture spans x 240 to 1680.
  EXPECT_EQ(frame.at(960 + 360, 540 + 270), (std::array<uint8_t, 4>{255, 0, 0, 255}));
  EXPECT_EQ(frame.at(240 + 100, 100), (std::array<uint8_t, 4>{0, 0, 255, 255})) << "the top-left quarter is blue";
  EXPECT_EQ(frame.at(100, 540), (std::array<uint8_t, 4>{0, 0, 0, 255})) << "outside the picture";
  std::lock_guard lock(renderer.app->sharedState->framebufferMutex);
  const FramebufferRecord* record = renderer.app->sharedState->framebufferTracker.find(address);
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->shownByVI);
  EXPECT_GE(renderer.app->workloadProcessor->framesRendered, 1u);
}

// After the GPU drew the shown framebuffer the game's CPU writes a block of it, with no
// further display list: the next screen update shows the GPU's picture with exactly the
// pixels the CPU changed over it (guest memory elsewhere still holds the zeros the GPU
// never wrote back). An update that finds the bytes unchanged uploads nothing.
TEST(RenderedPresent, ACpuWriteIntoTheShownFramebufferReachesTheNextScreenUpdate) {
  testing::HeadlessRenderer renderer(1920, 1080,
                                     [](Application& app) { app.userConfig.filtering = FilteringMode::Nearest; });
  ASSERT_EQ(renderer.result, SetupResult::Success);
  constexpr uint32_t address = 0x100000;
  State& state = *renderer.app->state;
  testing::fillQuarters(state, address, 0xF801F801, 0x003F003F);  // red, the top-left quarter blue
  state.fullSync();
  renderer.app->workloadRing->waitForProcessed(state.lastWorkloadId());
  renderer.setVi(testing::picture16(address));
  uint64_t frames = renderer.frameCount();
  renderer.app->submitScreenUpdate();
  ASSERT_TRUE(renderer.waitForFrames(frames + 1));

  // Green over rows 200 to 209 and columns 200 to 219, and over the top-left corner's
  // 4 x 4 pixels in the blue quarter.
  constexpr uint16_t kGreen = 0x07C1;
  for (uint32_t y = 0; y < 10; y++) {
    for (uint32_t x = 0; x < 20; x++) {
      renderer.write16(address + ((200 + y) * 320 + 200 + x) * 2, kGreen);
    }
  }
  for (uint32_t y = 0; y < 4; y++) {
    for (uint32_t x = 0; x < 4; x++) {
      renderer.write16(address + (y * 320 + x) * 2, kGreen);
    }
  }
  frames = renderer.frameCount();
  renderer.app->submitScreenUpdate();
  ASSERT_TRUE(renderer.waitForFrames(frames + 1));
  testing::Frame frame = renderer.lastFrame();
  // The 320 x 240 picture fills x 240 to 1680 at 4.5 output pixels a pixel.
  const auto shown = [&](uint32_t x, uint32_t y) { return frame.at(240 + x * 9 / 2 + 2, y * 9 / 2 + 2); };
  const std::array<uint8_t, 4> red = {255, 0, 0, 255}, blue = {0, 0, 255, 255}, green = {0, 255, 0, 255};
  for (const auto& [x, y] : {std::pair{200u, 200u}, {219u, 209u}, {210u, 205u}, {0u, 0u}, {3u, 3u}}) {
    EXPECT_EQ(shown(x, y), green) << "written pixel " << x << "," << y;
  }
  for (const auto& [x, y] : {std::pair{199u, 200u}, {220u, 205u}, {210u, 210u}, {300u, 230u}}) {
    EXPECT_EQ(shown(x, y), red) << "the GPU's pixel " << x << "," << y;
  }
  for (const auto& [x, y] : {std::pair{4u, 0u}, {0u, 4u}, {100u, 100u}}) {
    EXPECT_EQ(shown(x, y), blue) << "the GPU's pixel " << x << "," << y;
  }

  // Unchanged bytes queue no present; one forced by a VI change shows the same picture.
  const uint64_t presents = state.presentCount();
  renderer.app->submitScreenUpdate();
  EXPECT_EQ(state.presentCount(), presents);
  testing::ViPicture moved = testing::picture16(address);
  moved.xScale += 1;
  renderer.setVi(moved);
  frames = renderer.frameCount();
  renderer.app->submitScreenUpdate();
  ASSERT_TRUE(renderer.waitForFrames(frames + 1));
  frame = renderer.lastFrame();
  EXPECT_EQ(shown(210, 205), green);
  EXPECT_EQ(shown(210, 210), red);
}

// A present request that a newer one overtakes is skipped, but the CPU write it carries
// is still drawn: the later request (a VI change, with no write of its own) shows it.
TEST(RenderedPresent, TheCpuWriteOfASkippedPresentReachesTheOneShownAfterIt) {
  testing::HeadlessRenderer renderer(1920, 1080,
                                     [](Application& app) { app.userConfig.filtering = FilteringMode::Nearest; });
  ASSERT_EQ(renderer.result, SetupResult::Success);
  constexpr uint32_t address = 0x100000;
  State& state = *renderer.app->state;
  PresentRing& ring = *renderer.app->presentRing;
  renderer.setVi(testing::picture16(address));
  {
    // The workload waits until all three requests are queued, and so does the present
    // thread, for that workload.
    std::lock_guard hold(renderer.app->sharedState->renderMutex);
    testing::fillQuarters(state, address, 0xF801F801, 0x003F003F);
    state.fullSync();
    renderer.app->submitScreenUpdate();
    for (uint32_t y = 0; y < 8; y++) {
      renderer.write16(address + ((200 + y) * 320 + 200) * 2, 0x07C1);  // green
    }
    renderer.app->submitScreenUpdate();
    testing::ViPicture moved = testing::picture16(address);
    moved.xScale += 1;
    renderer.setVi(moved);
    renderer.app->submitScreenUpdate();
    ASSERT_EQ(state.presentCount(), 3u);
  }
  ring.waitForPresented(3);
  const testing::Frame frame = renderer.lastFrame();
  const auto shown = [&](uint32_t x, uint32_t y) { return frame.at(240 + x * 9 / 2 + 2, y * 9 / 2 + 2); };
  EXPECT_EQ(shown(200, 203), (std::array<uint8_t, 4>{0, 255, 0, 255}));
  EXPECT_EQ(shown(201, 203), (std::array<uint8_t, 4>{255, 0, 0, 255}));
}

}  // namespace
}  // namespace Vyre
