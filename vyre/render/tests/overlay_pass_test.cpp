// Drawing over the presented frame through the present hook: the overlay's triangles
// appear on top of the VI picture, cut to their clip rectangles, scaled to the frame.

#include "vyre/gui/overlay_pass.h"

#include <gtest/gtest.h>

#include "headless_renderer.h"
#include "platform/testing/child_process.h"
#include "vyre/render/renderer_hooks.h"

namespace Vyre {
namespace {

std::unique_ptr<OverlayPass> pass;
OverlayFrame frame;

// A rectangle of one colour from (x0, y0) to (x1, y1), sampling the image's texel (0, 0).
void rectangle(float x0, float y0, float x1, float y1, uint32_t colour, const float clip[4]) {
  const uint32_t base = static_cast<uint32_t>(frame.vertices.size());
  const uint32_t first = static_cast<uint32_t>(frame.indices.size());
  for (const auto& [x, y] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}) {
    frame.vertices.push_back({{x, y}, {0.25f, 0.25f}, colour});
  }
  for (uint16_t i : {0, 1, 2, 0, 2, 3}) {
    frame.indices.push_back(static_cast<uint16_t>(i));
  }
  frame.commands.push_back({{clip[0], clip[1], clip[2], clip[3]}, first, 6, base});
}

TEST(OverlayPass, TrianglesAreDrawnOverTheVIPictureWithinTheirClip) {
  EXPECT_CHILD_OK([] {
    setRendererHooks(
        [](RenderInterface* renderInterface, RenderDevice* device) {
          pass = std::make_unique<OverlayPass>(device, renderInterface->getCapabilities().shaderFormat);
          OverlayImage white{2, 2, std::vector<uint8_t>(16, 255)};
          pass->setImage(white);
        },
        [](RenderCommandList* list, const RenderFramebuffer* framebuffer) { pass->draw(*list, *framebuffer, frame); },
        [] { pass.reset(); });
    // A display of 960 x 540 drawn into a 1920 x 1080 frame: twice the size.
    frame.displaySize[0] = 960;
    frame.displaySize[1] = 540;
    const float all[4] = {0, 0, 960, 540};
    rectangle(0, 0, 960, 20, 0xFF0000FF, all);  // an opaque red bar along the top
    const float left[4] = {0, 100, 100, 200};
    rectangle(0, 100, 400, 200, 0xFF00FF00, left);   // green, cut to x < 100
    rectangle(500, 300, 600, 400, 0x80FFFFFF, all);  // half-transparent white
    testing::HeadlessRenderer renderer(1920, 1080,
                                       [](Application& app) { app.userConfig.filtering = FilteringMode::Nearest; });
    ASSERT_EQ(renderer.result, SetupResult::Success);
    for (uint32_t i = 0; i < 320 * 240; i++) {
      renderer.write16(0x100000 + i * 2, 0x003F);  // blue picture
    }
    renderer.setVi(testing::picture16(0x100000));
    renderer.app->submitScreenUpdate();
    ASSERT_TRUE(renderer.waitForFrames(1));
    const testing::Frame shot = renderer.lastFrame();
    EXPECT_EQ(shot.at(960, 10), (std::array<uint8_t, 4>{255, 0, 0, 255})) << "the bar covers the picture";
    EXPECT_EQ(shot.at(100, 10), (std::array<uint8_t, 4>{255, 0, 0, 255})) << "and the black margin";
    EXPECT_EQ(shot.at(960, 60), (std::array<uint8_t, 4>{0, 0, 255, 255})) << "below the bar, the picture";
    EXPECT_EQ(shot.at(150, 300), (std::array<uint8_t, 4>{0, 255, 0, 255}));
    EXPECT_EQ(shot.at(220, 300), (std::array<uint8_t, 4>{0, 0, 0, 255})) << "cut off at x = 200 in the frame";
    const auto blended = shot.at(1100, 700);
    EXPECT_NEAR(blended[0], 128, 1);
    EXPECT_NEAR(blended[2], 255, 1) << "white over blue at half alpha";
  });
}

}  // namespace
}  // namespace Vyre
