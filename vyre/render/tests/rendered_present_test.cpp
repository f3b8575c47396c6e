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

}  // namespace
}  // namespace Vyre
