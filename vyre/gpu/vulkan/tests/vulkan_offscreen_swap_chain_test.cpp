/*
 * Runs an offscreen swap chain through resizes and presents and checks the frames it hands to its
 * sink. The fixture makes a chain of three 16 x 8 textures and appends a copy of each frame to
 * `frames`, while presentFrame() clears and presents one texture with the two semaphores. A
 * resize() has to succeed before anything can be presented. The tests look at `frames` straight
 * after presenting, so they rely on the sink having run by then.
 */
#include <gtest/gtest.h>

#include "gpu_fixture.h"
#include "vyre/gpu/vulkan/vulkan_swap_chain.h"

using namespace Vyre;

namespace {

class VulkanOffscreenSwapChainTest : public gputest::GpuFixture {
 protected:
  void SetUp() override {
    GpuFixture::SetUp();
    swapChain = std::make_unique<VulkanOffscreenSwapChain>(static_cast<VulkanCommandQueue*>(queue.get()), 16, 8, 3,
                                                           RenderPixelFormat::B8G8R8A8_UNORM);
    // The frame gives a bare pixel pointer, so the bytes are copied here to be compared later. Its
    // rows are taken as tightly packed, four bytes a pixel.
    swapChain->setFrameSink([this](const OffscreenFrame& frame) {
      frames.push_back({frame.presentIndex, frame.textureIndex, frame.width, frame.height,
                        std::vector<uint8_t>(frame.pixels, frame.pixels + frame.width * frame.height * 4)});
    });
    acquired = device->createCommandSemaphore();
    rendered = device->createCommandSemaphore();
  }

  void TearDown() override {
    // The chain goes first: its sink writes to `frames` through `this`, and its presents used the
    // semaphores.
    swapChain.reset();
    acquired.reset();
    rendered.reset();
    GpuFixture::TearDown();
  }

  uint32_t presentFrame(const float colour[4]) {
    return presentClearedFrame(*swapChain, acquired.get(), rendered.get(), colour);
  }

  struct Frame {
    uint64_t presentIndex;
    uint32_t textureIndex, width, height;
    std::vector<uint8_t> pixels;
  };

  std::unique_ptr<VulkanOffscreenSwapChain> swapChain;
  std::unique_ptr<RenderCommandSemaphore> acquired;
  std::unique_ptr<RenderCommandSemaphore> rendered;
  std::vector<Frame> frames;
};

}  // namespace

TEST_F(VulkanOffscreenSwapChainTest, EveryPresentedFrameIsSeenRoundRobin) {
  EXPECT_TRUE(swapChain->needsResize());
  EXPECT_TRUE(swapChain->isEmpty());
  ASSERT_TRUE(swapChain->resize());
  EXPECT_FALSE(swapChain->needsResize());
  EXPECT_EQ(swapChain->getTextureCount(), 3u);
  const float colours[4][4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 1}};
  for (const auto& colour : colours) {
    presentFrame(colour);
  }
  ASSERT_EQ(frames.size(), 4u);
  // The format is B8G8R8A8, so red {1, 0, 0, 1} lies in memory as 0, 0, 255, 255.
  const uint8_t expected[4][4] = {{0, 0, 255, 255}, {0, 255, 0, 255}, {255, 0, 0, 255}, {255, 255, 255, 255}};
  for (uint32_t i = 0; i < 4; i++) {
    // Present numbers start at 1 and textures at 0: the fourth frame is number 4 and is back on
    // texture 0.
    EXPECT_EQ(frames[i].presentIndex, i + 1);
    EXPECT_EQ(frames[i].textureIndex, i % 3);
    ASSERT_EQ(frames[i].pixels.size(), 16u * 8 * 4);
    for (size_t p = 0; p < frames[i].pixels.size(); p += 4) {
      ASSERT_EQ(0, std::memcmp(&frames[i].pixels[p], expected[i], 4)) << "frame " << i << " byte " << p;
    }
  }
}

TEST_F(VulkanOffscreenSwapChainTest, ResizeAndVsyncChangesNeedAResize) {
  ASSERT_TRUE(swapChain->resize());
  // setSize() only notes the wish. The refused resize leaves the chain at its old width of 16.
  swapChain->setSize(0, 8);
  EXPECT_TRUE(swapChain->needsResize());
  EXPECT_FALSE(swapChain->resize()) << "an empty area is refused";
  EXPECT_EQ(swapChain->getWidth(), 16u);
  swapChain->setSize(32, 24);
  ASSERT_TRUE(swapChain->resize());
  EXPECT_EQ(swapChain->getWidth(), 32u);
  EXPECT_EQ(swapChain->getHeight(), 24u);
  const float grey[4] = {0.5f, 0.5f, 0.5f, 1};
  presentFrame(grey);
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].width, 32u);
  EXPECT_EQ(frames[0].pixels.size(), 32u * 24 * 4);
  EXPECT_TRUE(swapChain->isVsyncEnabled());
  swapChain->setVsyncEnabled(false);
  EXPECT_TRUE(swapChain->needsResize());
  EXPECT_TRUE(swapChain->isVsyncEnabled()) << "the mode in use changes at the resize";
  ASSERT_TRUE(swapChain->resize());
  EXPECT_FALSE(swapChain->isVsyncEnabled());
}

TEST_F(VulkanOffscreenSwapChainTest, PresentOfAnUnknownTextureFails) {
  EXPECT_FALSE(swapChain->present(0, nullptr, 0)) << "nothing to present before the first resize";
  ASSERT_TRUE(swapChain->resize());
  // Three textures have indices 0 to 2, so 3 is the first one out of range.
  EXPECT_FALSE(swapChain->present(3, nullptr, 0));
  EXPECT_TRUE(frames.empty());
}
