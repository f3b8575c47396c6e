// A workload drawn by the application's own workload thread and shown by its present
// thread: the VI's framebuffer is the rendered target, not guest memory.
#include <gtest/gtest.h>

#include "application_probe.h"
#include "headless_renderer.h"

namespace Vyre {
namespace {

using Rgba = std::array<uint8_t, 4>;
constexpr Rgba kRed = {255, 0, 0, 255}, kGreen = {0, 255, 0, 255}, kBlue = {0, 0, 255, 255};
constexpr uint16_t kGreen16 = 0x07C1;

class RenderedPresent : public ::testing::Test {
 protected:
  static constexpr uint32_t kAddress = 0x100000;  // guest memory stays black

  void SetUp() override { ASSERT_EQ(renderer.result, SetupResult::Success); }
  State& state() { return *Vyre::testing::ApplicationProbe::state(*renderer.app); }
  // Records the 320 x 240 16-bit picture: red, its top-left quarter blue.
  void drawQuarters() {
    testing::fillQuarters(state(), kAddress, 0xF801F801, 0x003F003F);
    state().fullSync();
  }
  void write16(uint32_t x, uint32_t y, uint16_t value) { renderer.write16(kAddress + (y * 320 + x) * 2, value); }
  // A screen update that presents, and the frame it showed.
  testing::Frame present() {
    const uint64_t frames = renderer.frameCount();
    renderer.app->submitScreenUpdate();
    EXPECT_TRUE(renderer.waitForFrames(frames + 1));
    return renderer.lastFrame();
  }
  // The output pixel of picture pixel (x, y): the 4:3 picture fills x 240 to 1680, 4.5
  // output pixels a picture pixel.
  static Rgba shown(const testing::Frame& frame, uint32_t x, uint32_t y) {
    return frame.at(240 + x * 9 / 2 + 2, y * 9 / 2 + 2);
  }

  testing::HeadlessRenderer renderer{1920, 1080,
                                     [](Application& app) { app.userConfig.filtering = FilteringMode::Nearest; }};
};

TEST_F(RenderedPresent, TheViShowsWhatTheWorkloadDrew) {
  drawQuarters();
  testing::ApplicationProbe::workloadRing(*renderer.app)->waitForProcessed(state().lastWorkloadId());
  renderer.setVi(testing::picture16(kAddress));
  const testing::Frame frame = present();
  EXPECT_EQ(frame.at(960 + 360, 540 + 270), kRed);
  EXPECT_EQ(frame.at(240 + 100, 100), kBlue) << "the top-left quarter is blue";
  EXPECT_EQ(frame.at(100, 540), (Rgba{0, 0, 0, 255})) << "outside the picture";
  std::lock_guard lock(Vyre::testing::ApplicationProbe::sharedState(*renderer.app)->framebufferMutex);
  const FramebufferRecord* record =
      Vyre::testing::ApplicationProbe::sharedState(*renderer.app)->framebufferTracker.find(kAddress);
  ASSERT_NE(record, nullptr);
  EXPECT_TRUE(record->shownByVI);
  EXPECT_GE(testing::ApplicationProbe::workloadProcessor(*renderer.app)->framesRendered, 1u);
}

// After the GPU drew the shown framebuffer the game's CPU writes a block of it, with no
// further display list: the next screen update shows the GPU's picture with exactly the
// pixels the CPU changed over it (guest memory elsewhere still holds the zeros the GPU
// never wrote back). An update that finds the bytes unchanged uploads nothing.
TEST_F(RenderedPresent, ACpuWriteIntoTheShownFramebufferReachesTheNextScreenUpdate) {
  drawQuarters();
  testing::ApplicationProbe::workloadRing(*renderer.app)->waitForProcessed(state().lastWorkloadId());
  renderer.setVi(testing::picture16(kAddress));
  present();

  // Green over rows 200 to 209 and columns 200 to 219, and over the top-left corner's
  // 4 x 4 pixels in the blue quarter.
  for (uint32_t y = 0; y < 10; y++) {
    for (uint32_t x = 0; x < 20; x++) {
      write16(200 + x, 200 + y, kGreen16);
    }
  }
  for (uint32_t y = 0; y < 4; y++) {
    for (uint32_t x = 0; x < 4; x++) {
      write16(x, y, kGreen16);
    }
  }
  testing::Frame frame = present();
  for (const auto& [x, y] : {std::pair{200u, 200u}, {219u, 209u}, {210u, 205u}, {0u, 0u}, {3u, 3u}}) {
    EXPECT_EQ(shown(frame, x, y), kGreen) << "written pixel " << x << "," << y;
  }
  for (const auto& [x, y] : {std::pair{199u, 200u}, {220u, 205u}, {210u, 210u}, {300u, 230u}}) {
    EXPECT_EQ(shown(frame, x, y), kRed) << "the GPU's pixel " << x << "," << y;
  }
  for (const auto& [x, y] : {std::pair{4u, 0u}, {0u, 4u}, {100u, 100u}}) {
    EXPECT_EQ(shown(frame, x, y), kBlue) << "the GPU's pixel " << x << "," << y;
  }

  // Unchanged bytes queue no present; one forced by a VI change shows the same picture.
  const uint64_t presents = state().presentCount();
  renderer.app->submitScreenUpdate();
  EXPECT_EQ(state().presentCount(), presents);
  testing::ViPicture moved = testing::picture16(kAddress);
  moved.xScale += 1;
  renderer.setVi(moved);
  frame = present();
  EXPECT_EQ(shown(frame, 210, 205), kGreen);
  EXPECT_EQ(shown(frame, 210, 210), kRed);
}

// A present request that a newer one overtakes is skipped, but the CPU write it carries
// is still drawn: the later request (a VI change, with no write of its own) shows it.
TEST_F(RenderedPresent, TheCpuWriteOfASkippedPresentReachesTheOneShownAfterIt) {
  renderer.setVi(testing::picture16(kAddress));
  {
    // The workload waits until all three requests are queued, and so does the present
    // thread, for that workload.
    std::lock_guard hold(Vyre::testing::ApplicationProbe::sharedState(*renderer.app)->renderMutex);
    drawQuarters();
    renderer.app->submitScreenUpdate();
    for (uint32_t y = 0; y < 8; y++) {
      write16(200, 200 + y, kGreen16);
    }
    renderer.app->submitScreenUpdate();
    testing::ViPicture moved = testing::picture16(kAddress);
    moved.xScale += 1;
    renderer.setVi(moved);
    renderer.app->submitScreenUpdate();
    ASSERT_EQ(state().presentCount(), 3u);
  }
  testing::ApplicationProbe::presentRing(*renderer.app)->waitForPresented(3);
  const testing::Frame frame = renderer.lastFrame();
  EXPECT_EQ(shown(frame, 200, 203), kGreen);
  EXPECT_EQ(shown(frame, 201, 203), kRed);
}

}  // namespace
}  // namespace Vyre
