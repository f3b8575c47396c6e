// The window swap chain on the X11 window of an SDL window, under an Xvfb of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "gpu_fixture.h"
#include "platform/testing/xvfb_server.h"
#include "vyre/gpu/vulkan/vulkan_swap_chain.h"

// Last: the X11 headers define macros (None, Bool, ...) that the headers above use as names.
#include <SDL.h>
#include <SDL_syswm.h>

#include "platform/testing/window_pixel.h"

using namespace Vyre;

// SDL's video start-up leaves a D-Bus buffer behind for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }

namespace {

// Gives each test an X server, an SDL window on it, and a device with two semaphores. The server
// is a member, so it is started before SetUp and outlives TearDown, when SDL still needs its
// connection.
class VulkanWindowSwapChainTest : public gputest::GpuFixture {
 protected:
  void SetUp() override {
    ASSERT_TRUE(xvfb.running()) << "Xvfb did not start";
    // SDL picks its video driver during SDL_Init, so the hint has to come first.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("vyre", 0, 0, 256, 128, SDL_WINDOW_SHOWN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo fails unless the caller has filled in the version it was built against.
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
    // The window info is a union; its x11 member may be read only for this subsystem.
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    renderWindow.display = info.info.x11.display;
    renderWindow.window = info.info.x11.window;
    GpuFixture::SetUp();
    acquired = device->createCommandSemaphore();
    rendered = device->createCommandSemaphore();
  }

  void TearDown() override {
    // The semaphores belong to the device, so they go before the base class releases it. The
    // window follows, and SDL_Quit closes the display connection last.
    acquired.reset();
    rendered.reset();
    GpuFixture::TearDown();
    // SetUp may have stopped at an assertion before the window was created.
    if (window != nullptr) {
      SDL_DestroyWindow(window);
    }
    SDL_Quit();
  }

  void presentColour(RenderSwapChain& swapChain, const float colour[4]) {
    presentClearedFrame(swapChain, acquired.get(), rendered.get(), colour);
  }

  unsigned long windowPixel(int x, int y, unsigned long expected) {
    return platform::testing::window_pixel(renderWindow.display, renderWindow.window, x, y, expected);
  }

  platform::testing::XvfbServer xvfb;
  SDL_Window* window = nullptr;
  RenderWindow renderWindow;
  std::unique_ptr<RenderCommandSemaphore> acquired;
  std::unique_ptr<RenderCommandSemaphore> rendered;
};

}  // namespace

TEST_F(VulkanWindowSwapChainTest, PresentsAndFollowsTheWindowSize) {
  auto swapChain = queue->createSwapChain(renderWindow, 2, RenderPixelFormat::B8G8R8A8_UNORM);
  // A new swap chain has no images; the first resize creates them.
  EXPECT_TRUE(swapChain->isEmpty());
  EXPECT_TRUE(swapChain->needsResize());
  ASSERT_TRUE(swapChain->resize());
  EXPECT_FALSE(swapChain->needsResize());
  EXPECT_EQ(swapChain->getWidth(), 256u);
  EXPECT_EQ(swapChain->getHeight(), 128u);
  EXPECT_GE(swapChain->getTextureCount(), 2u);
  EXPECT_TRUE(swapChain->isVsyncEnabled());
  EXPECT_EQ(swapChain->getRefreshRate(), 0u);
  const float red[4] = {1, 0, 0, 1};
  presentColour(*swapChain, red);
  EXPECT_EQ(windowPixel(10, 10, 0xFF0000), 0xFF0000ul);

  SDL_SetWindowSize(window, 320, 200);
  bool changed = false;
  // The server handles the size change on its own time, so the test polls until the surface
  // reports it. The deadline turns a lost change into a failure instead of a hang.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(90);
  while (!changed && std::chrono::steady_clock::now() < deadline) {
    SDL_PumpEvents();
    // Sends the queued requests and waits until the server has processed them.
    XSync(renderWindow.display, False);
    changed = swapChain->needsResize();
    if (!changed) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
  ASSERT_TRUE(changed);
  ASSERT_TRUE(swapChain->resize());
  EXPECT_EQ(swapChain->getWidth(), 320u);
  EXPECT_EQ(swapChain->getHeight(), 200u);
  // Resizing replaces the textures. Their state starts as UNKNOWN, as new images have no contents
  // to keep, and they don't own their images, which are destroyed with the Vulkan swap chain.
  const auto& texture = static_cast<const VulkanTexture&>(*swapChain->getTexture(0));
  EXPECT_EQ(texture.desc.width, 320u);
  EXPECT_EQ(texture.textureState, RenderTextureState::UNKNOWN);
  EXPECT_FALSE(texture.ownsImage);
  const float green[4] = {0, 1, 0, 1};
  presentColour(*swapChain, green);
  // This point lies outside the old 256 x 128 area, so green here proves that the new size is
  // really presented.
  EXPECT_EQ(windowPixel(300, 190, 0x00FF00), 0x00FF00ul);
}

TEST_F(VulkanWindowSwapChainTest, VsyncOffAsksForAnotherPresentMode) {
  auto swapChain = queue->createSwapChain(renderWindow, 2, RenderPixelFormat::B8G8R8A8_UNORM);
  ASSERT_TRUE(swapChain->resize());
  const auto& vulkan = static_cast<const VulkanSwapChain&>(*swapChain);
  swapChain->setVsyncEnabled(false);
  const bool another = vulkan.mailboxPresentModeSupported || vulkan.immediatePresentModeSupported;
  // Turning vsync off is only a request until the next resize. If neither other mode is supported
  // there is nothing to change, and no resize is asked for.
  EXPECT_EQ(swapChain->needsResize(), another);
  // Reports the mode in use, not the one requested.
  EXPECT_TRUE(swapChain->isVsyncEnabled());
  if (another) {
    ASSERT_TRUE(swapChain->resize());
    EXPECT_FALSE(swapChain->isVsyncEnabled());
    const float blue[4] = {0, 0, 1, 1};
    presentColour(*swapChain, blue);
    EXPECT_EQ(windowPixel(5, 5, 0x0000FF), 0x0000FFul);
  }
}
