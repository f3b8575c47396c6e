// Presentation: to the X11 window of the program's SDL window, or offscreen into
// images of our own whose every presented frame is copied back to the CPU.
#pragma once

#include <functional>

#include "vyre/gpu/vulkan/vulkan_queue.h"
#include "vyre/gpu/vulkan/vulkan_resources.h"

namespace Vyre {

// Surface limits of the image count: the request raised to the minimum and
// lowered to the larger of minimum and maximum (a maximum of 0 means the minimum).
uint32_t clampSwapChainImageCount(uint32_t requested, uint32_t minImageCount, uint32_t maxImageCount);

// The images' extent for a window of `width` x `height`: each side brought into the
// surface's minimum and maximum image extent (the window may already have changed
// since the surface last reported its size).
VkExtent2D clampSwapChainExtent(uint32_t width, uint32_t height, const VkSurfaceCapabilitiesKHR& surface);

// The present mode a vsync request asks for, given the modes the surface offers.
VkPresentModeKHR requestedPresentMode(bool vsync, VkPresentModeKHR current, bool mailboxSupported,
                                      bool immediateSupported);

class VulkanSwapChain : public RenderSwapChain {
 public:
  VkSwapchainKHR swapChain = VK_NULL_HANDLE;
  VulkanCommandQueue* commandQueue;
  VkSurfaceKHR surface = VK_NULL_HANDLE;
  uint32_t textureCount;
  RenderWindow renderWindow;
  RenderPixelFormat format;
  // The images' extent, and the window's client size when it was last measured
  // (they differ when the surface's limits clamped the extent).
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t windowWidth = 0;
  uint32_t windowHeight = 0;
  VkSwapchainCreateInfoKHR createInfo = {};
  VkSurfaceFormatKHR surfaceFormat = {};
  VkPresentModeKHR presentMode = VK_PRESENT_MODE_FIFO_KHR;
  VkPresentModeKHR requiredPresentMode = VK_PRESENT_MODE_FIFO_KHR;
  VkCompositeAlphaFlagBitsKHR pickedAlphaFlag = VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR;
  std::vector<std::unique_ptr<VulkanTexture>> textures;
  uint64_t currentPresentId = 0;
  bool immediatePresentModeSupported = false;
  bool mailboxPresentModeSupported = false;

  VulkanSwapChain(VulkanCommandQueue* commandQueue, RenderWindow window, uint32_t textureCount,
                  RenderPixelFormat format);
  ~VulkanSwapChain() override;
  bool present(uint32_t textureIndex, RenderCommandSemaphore* const* waitSemaphores, uint32_t waitCount) override;
  void wait() override;
  bool resize() override;
  bool needsResize() const override;
  void setVsyncEnabled(bool enabled) override;
  bool isVsyncEnabled() const override;
  uint32_t getWidth() const override;
  uint32_t getHeight() const override;
  RenderTexture* getTexture(uint32_t index) override;
  uint32_t getTextureCount() const override;
  bool acquireTexture(RenderCommandSemaphore* signalSemaphore, uint32_t* textureIndex) override;
  RenderWindow getWindow() const override;
  bool isEmpty() const override;
  uint32_t getRefreshRate() const override;

 private:
  void measureWindow(uint32_t& measuredWidth, uint32_t& measuredHeight) const;
  void releaseTextures();
};

// One frame shown by an offscreen swap chain, tightly packed rows of `format`.
struct OffscreenFrame {
  uint64_t presentIndex = 0;
  uint32_t textureIndex = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  RenderPixelFormat format = RenderPixelFormat::UNKNOWN;
  const uint8_t* pixels = nullptr;
};

// A swap chain without a window: its textures are ordinary render targets handed
// out round-robin, and present copies the shown texture into a read-back buffer
// and passes it to the frame sink before it returns.
class VulkanOffscreenSwapChain : public RenderSwapChain {
 public:
  using FrameSink = std::function<void(const OffscreenFrame&)>;

  VulkanOffscreenSwapChain(VulkanCommandQueue* commandQueue, uint32_t width, uint32_t height, uint32_t textureCount,
                           RenderPixelFormat format);
  ~VulkanOffscreenSwapChain() override;

  // The size the next resize takes, as a window's client area would be.
  void setSize(uint32_t width, uint32_t height);
  void setFrameSink(FrameSink sink);

  bool present(uint32_t textureIndex, RenderCommandSemaphore* const* waitSemaphores, uint32_t waitCount) override;
  void wait() override;
  bool resize() override;
  bool needsResize() const override;
  void setVsyncEnabled(bool enabled) override;
  bool isVsyncEnabled() const override;
  uint32_t getWidth() const override;
  uint32_t getHeight() const override;
  RenderTexture* getTexture(uint32_t index) override;
  uint32_t getTextureCount() const override;
  bool acquireTexture(RenderCommandSemaphore* signalSemaphore, uint32_t* textureIndex) override;
  RenderWindow getWindow() const override;
  bool isEmpty() const override;
  uint32_t getRefreshRate() const override;

 private:
  VulkanCommandQueue* commandQueue;
  VulkanDevice* device;
  uint32_t requestedTextureCount;
  RenderPixelFormat format;
  uint32_t requestedWidth;
  uint32_t requestedHeight;
  uint32_t width = 0;
  uint32_t height = 0;
  bool vsyncRequested = true;
  bool vsyncInUse = true;
  uint32_t nextTexture = 0;
  uint64_t presentCount = 0;
  std::vector<std::unique_ptr<VulkanTexture>> textures;
  std::unique_ptr<VulkanBuffer> readback;
  std::unique_ptr<RenderCommandList> copyList;
  std::unique_ptr<VulkanCommandFence> copyFence;
  FrameSink frameSink;
};

}  // namespace Vyre
