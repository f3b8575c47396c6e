// Framebuffer effects through the whole road: display lists interpreted by the State,
// rendered by the workload thread on lavapipe, read back from the shared targets.

#include <gtest/gtest.h>

#include "workload_render_fixture.h"

namespace Vyre::testing {
namespace {

using FramebufferEffectsTest = WorkloadRenderTest;

// The game's CPU writes two pixels into a framebuffer the GPU drew at scale 2 (guest
// memory never held the GPU's image): at the next display list the write is found and
// drawn into the target over exactly those pixels, while the rest keeps what the GPU drew.
TEST_F(FramebufferEffectsTest, AMaskedCpuWriteReachesTheRenderedFrame) {
  configure(2.0f);
  startProcessing();
  constexpr uint32_t kRed = 0xFF0000FFu, kGreen = 0x00FF00FFu, kBlue = 0x0000FFFFu;
  colourImage(3, 320, kColorImage);
  scissor(320, 240);
  fillMode();
  fillRectangle(kRed, 0, 0, 319, 239);
  runAndRender();

  hle.memory.word(kColorImage + (10 * 320 + 7) * 4, kGreen);
  hle.memory.word(kColorImage + (200 * 320 + 300) * 4, kGreen);
  colourImage(3, 320, kColorImage);
  scissor(320, 240);
  fillMode();
  fillRectangle(kBlue, 0, 0, 3, 3);
  runAndRender();

  const ReadPixels pixels = readColour(kColorImage, 320, 3);
  ASSERT_EQ(pixels.width, 640u);
  const std::array<int, 3> red = {255, 0, 0}, green = {0, 255, 0}, blue = {0, 0, 255};
  for (uint32_t dy = 0; dy < 2; dy++) {
    for (uint32_t dx = 0; dx < 2; dx++) {
      EXPECT_EQ(pixels.rgb(14 + dx, 20 + dy), green) << "the written pixel, at twice its guest coordinates";
      EXPECT_EQ(pixels.rgb(600 + dx, 400 + dy), green);
    }
  }
  EXPECT_EQ(pixels.rgb(13, 20), red) << "its neighbours keep the GPU's image";
  EXPECT_EQ(pixels.rgb(16, 21), red);
  EXPECT_EQ(pixels.rgb(320, 240), red);
  EXPECT_EQ(pixels.rgb(1, 1), blue) << "the second list drew after the write";
}

}  // namespace
}  // namespace Vyre::testing
