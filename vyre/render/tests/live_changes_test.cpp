// Graphics settings that change while frames are being drawn: antialiasing counts the
// device lacks fall back to none, and a change of the sample count or the resolution in
// the middle of a run of frames applies from the next frame on, with the picture intact.
#include <gtest/gtest.h>

#include "application_probe.h"
#include "headless_renderer.h"

namespace Vyre {
namespace {

constexpr uint32_t kAddress = 0x100000;
constexpr std::array<uint8_t, 4> kGreen = {0, 255, 0, 255}, kRed = {255, 0, 0, 255};

// Each count is its own test: a set-up builds every raster pipeline, which takes
// lavapipe seconds.
class AskedAntialiasing : public ::testing::TestWithParam<Antialiasing> {};

TEST_P(AskedAntialiasing, ACountTheDeviceLacksFallsBackToNone) {
  const Antialiasing asked = GetParam();
  testing::HeadlessRenderer renderer(640, 480, [asked](Application& app) { app.userConfig.antialiasing = asked; });
  ASSERT_EQ(renderer.result, SetupResult::Success);
  Application& app = *renderer.app;
  const uint32_t counts =
      testing::ApplicationProbe::device(app)->getSampleCountsSupported(RenderPixelFormat::R8G8B8A8_UNORM) &
      testing::ApplicationProbe::device(app)->getSampleCountsSupported(RenderPixelFormat::D32_FLOAT);
  const uint32_t count = asked == Antialiasing::MSAA2X ? 2 : 4;
  EXPECT_EQ(app.userConfig.antialiasing, (counts & count) != 0 ? asked : Antialiasing::None) << count;
}

INSTANTIATE_TEST_SUITE_P(LiveChanges, AskedAntialiasing, ::testing::Values(Antialiasing::MSAA2X, Antialiasing::MSAA4X),
                         [](const ::testing::TestParamInfo<Antialiasing>& param) {
                           return param.param == Antialiasing::MSAA2X ? "TwoSamples" : "FourSamples";
                         });

struct LiveRenderer : testing::HeadlessRenderer {
  LiveRenderer()
      : HeadlessRenderer(1280, 960, [](Application& app) {
          app.userConfig.filtering = FilteringMode::Nearest;
          app.userConfig.resolution = ResolutionMode::Manual;
          app.userConfig.resolutionMultiplier = 1.0;
        }) {}

  // One VI frame: green, with a red quarter at the top left, drawn and shown.
  void frame() {
    State& state = *Vyre::testing::ApplicationProbe::state(*app);
    testing::fillQuarters(state, kAddress, 0x07C107C1, 0xF801F801);
    state.fullSync();
    testing::ApplicationProbe::workloadRing(*app)->waitForProcessed(state.lastWorkloadId());
    const uint64_t shown = frameCount();
    write32(kAddress, ++frames_);  // a new picture each time
    setVi(testing::picture16(kAddress));
    app->submitScreenUpdate();
    ASSERT_TRUE(waitForFrames(shown + 1));
    const testing::Frame last = lastFrame();
    EXPECT_EQ(last.at(1280 * 3 / 4, 960 * 3 / 4), kGreen) << "frame " << frames_;
    EXPECT_EQ(last.at(1280 / 4, 960 / 4), kRed) << "frame " << frames_;
  }
  RenderTarget& target() {
    return Vyre::testing::ApplicationProbe::sharedState(*app)->renderTargets.get(
        {kAddress, 320, 2, RenderTarget::kColor}, true);
  }

  uint32_t frames_ = 0;
};

TEST(LiveChanges, SampleCountAndResolutionChangeInTheMiddleOfARunOfFrames) {
  LiveRenderer renderer;
  ASSERT_EQ(renderer.result, SetupResult::Success);
  Application& app = *renderer.app;
  for (int i = 0; i < 3; i++) {
    renderer.frame();
  }
  // Four samples, as the device offers them (without placing them itself).
  app.userConfig.antialiasing = Antialiasing::MSAA4X;
  RenderMultisampling four;
  four.sampleCount = 4;
  app.applyMultisampling(four);
  for (int i = 0; i < 3; i++) {
    renderer.frame();
  }
  {
    std::lock_guard lock(Vyre::testing::ApplicationProbe::sharedState(app)->framebufferMutex);
    RenderTarget& target = renderer.target();
    EXPECT_EQ(target.multisampling.sampleCount, 4u);
    EXPECT_NE(target.resolvedTexture, nullptr);
    EXPECT_EQ(target.width, 320u);
  }
  // Twice the resolution: the framebuffers are made anew at the new scale.
  app.userConfig.resolutionMultiplier = 2.0;
  app.publishUserConfiguration(true);
  for (int i = 0; i < 3; i++) {
    renderer.frame();
  }
  std::lock_guard lock(Vyre::testing::ApplicationProbe::sharedState(app)->framebufferMutex);
  RenderTarget& target = renderer.target();
  EXPECT_EQ(target.width, 640u);
  EXPECT_EQ(target.height, 480u);
  EXPECT_EQ(target.multisampling.sampleCount, 4u);
}

}  // namespace
}  // namespace Vyre
