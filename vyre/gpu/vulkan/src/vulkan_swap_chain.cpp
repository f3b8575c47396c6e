// The window swap chain presents to the X11 window of the program's SDL window.
#define VK_USE_PLATFORM_XLIB_KHR 1
#include <volk.h>

#include "vyre/gpu/vulkan/vulkan_conversions.h"
#include "vyre/gpu/vulkan/vulkan_swap_chain.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Vyre {

// Keeps the requested count within the surface's limits: with a range of 2 to 8, a request of 1
// gives 2, 3 stays 3 and 12 gives 8. The upper bound is never below the minimum, so neither is the
// result.
uint32_t clampSwapChainImageCount(uint32_t requested, uint32_t minImageCount, uint32_t maxImageCount) {
  const uint32_t upper = std::max(minImageCount, maxImageCount);
  return std::min(std::max(requested, minImageCount), upper);
}

// Fits each side of the window size into the surface's range on its own; a width of 5000 with a
// maximum of 4096 becomes 4096. std::clamp is undefined when its low bound exceeds its high one,
// hence the inner max. When both bounds are 0 the result is 0, which resize takes as "no image
// possible now".
VkExtent2D clampSwapChainExtent(uint32_t width, uint32_t height, const VkSurfaceCapabilitiesKHR& surface) {
  return {std::clamp(width, surface.minImageExtent.width,
                     std::max(surface.minImageExtent.width, surface.maxImageExtent.width)),
          std::clamp(height, surface.minImageExtent.height,
                     std::max(surface.minImageExtent.height, surface.maxImageExtent.height))};
}

// Vsync maps to FIFO, the mode Vulkan requires every surface to support, so it needs no support
// flag. Without vsync, mailbox is preferred over immediate because it does not tear. If neither is
// offered the current mode stays, so turning vsync off may change nothing.
VkPresentModeKHR requestedPresentMode(bool vsync, VkPresentModeKHR current, bool mailboxSupported,
                                      bool immediateSupported) {
  if (vsync) {
    return VK_PRESENT_MODE_FIFO_KHR;
  }
  if (mailboxSupported) {
    return VK_PRESENT_MODE_MAILBOX_KHR;
  }
  if (immediateSupported) {
    return VK_PRESENT_MODE_IMMEDIATE_KHR;
  }
  return current;
}

// Sets up the surface and picks alpha mode, image count, format and present mode, but makes no
// swap chain: needsResize reports true until resize has made one. Each early return comes before
// surfaceFormat is assigned, and resize refuses to run while that format is undefined, so a failed
// setup gives a chain that stays empty.
VulkanSwapChain::VulkanSwapChain(VulkanCommandQueue* queue, RenderWindow window, uint32_t requestedCount,
                                 RenderPixelFormat pixelFormat)
    : commandQueue(queue), textureCount(requestedCount), renderWindow(window), format(pixelFormat) {
  VulkanDevice* device = commandQueue->device;
  VkXlibSurfaceCreateInfoKHR surfaceInfo = {VK_STRUCTURE_TYPE_XLIB_SURFACE_CREATE_INFO_KHR};
  surfaceInfo.dpy = reinterpret_cast<Display*>(window.display);
  surfaceInfo.window = window.window;
  if (!vkSucceeded("vkCreateXlibSurfaceKHR",
                   vkCreateXlibSurfaceKHR(device->renderInterface->instance, &surfaceInfo, nullptr, &surface))) {
    return;
  }
  VkBool32 supported = VK_FALSE;
  if (!vkSucceeded("vkGetPhysicalDeviceSurfaceSupportKHR",
                   vkGetPhysicalDeviceSurfaceSupportKHR(device->physicalDevice, commandQueue->familyIndex, surface,
                                                        &supported))) {
    return;
  }
  if (!supported) {
    std::fprintf(stderr, "Command queue does not support present.\n");
    return;
  }
  VkSurfaceCapabilitiesKHR surfaceCapabilities;
  vkGetPhysicalDeviceSurfaceCapabilitiesKHR(device->physicalDevice, surface, &surfaceCapabilities);
  if (surfaceCapabilities.supportedCompositeAlpha & VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR) {
    pickedAlphaFlag = VK_COMPOSITE_ALPHA_OPAQUE_BIT_KHR;
  } else if (surfaceCapabilities.supportedCompositeAlpha & VK_COMPOSITE_ALPHA_INHERIT_BIT_KHR) {
    pickedAlphaFlag = VK_COMPOSITE_ALPHA_INHERIT_BIT_KHR;
  } else {
    std::fprintf(stderr, "No known supported alpha compositing mode\n");
    return;
  }
  textureCount =
      clampSwapChainImageCount(textureCount, surfaceCapabilities.minImageCount, surfaceCapabilities.maxImageCount);

  // Each list is read in two calls, first for the count and then for the entries. count is reused
  // for the present modes, so the formats vector must be sized before the second query overwrites
  // it.
  uint32_t count = 0;
  vkGetPhysicalDeviceSurfaceFormatsKHR(device->physicalDevice, surface, &count, nullptr);
  std::vector<VkSurfaceFormatKHR> formats(count);
  vkGetPhysicalDeviceSurfaceFormatsKHR(device->physicalDevice, surface, &count, formats.data());
  vkGetPhysicalDeviceSurfacePresentModesKHR(device->physicalDevice, surface, &count, nullptr);
  std::vector<VkPresentModeKHR> modes(count);
  vkGetPhysicalDeviceSurfacePresentModesKHR(device->physicalDevice, surface, &count, modes.data());
  for (VkPresentModeKHR mode : modes) {
    mailboxPresentModeSupported |= mode == VK_PRESENT_MODE_MAILBOX_KHR;
    immediatePresentModeSupported |= mode == VK_PRESENT_MODE_IMMEDIATE_KHR;
  }
  const VkFormat wanted = toVkFormat(format);
  bool found = false;
  // The first entry with the wanted format wins, and its colour space is taken along with it.
  // There is no fallback to a similar format.
  for (const VkSurfaceFormatKHR& candidate : formats) {
    if (candidate.format == wanted) {
      surfaceFormat = candidate;
      found = true;
      break;
    }
  }
  if (!found) {
    std::fprintf(stderr, "No compatible surface formats were found.\n");
    return;
  }
  // Starts with vsync on, as FIFO is available on every surface. presentMode, the mode actually in
  // use, is set only when resize makes a chain.
  requiredPresentMode = VK_PRESENT_MODE_FIFO_KHR;
}

VulkanSwapChain::~VulkanSwapChain() {
  VulkanDevice* device = commandQueue->device;
  // Presents still queued wait on their callers' semaphores and show its images: once
  // the queue is idle, neither the chain nor those semaphores are in use.
  {
    VulkanQueueRecord& record = commandQueue->record();
    // Vulkan does not allow two threads to use one queue at the same time, and waiting for idle
    // counts as use, so the lock is held for the whole wait.
    std::lock_guard lock(*record.mutex);
    vkQueueWaitIdle(record.queue);
  }
  // The order matters: the textures hold views of the swap chain's images, and the chain was made
  // from the surface, so each goes before what it depends on.
  releaseTextures();
  if (swapChain != VK_NULL_HANDLE) {
    vkDestroySwapchainKHR(device->device, swapChain, nullptr);
  }
  if (surface != VK_NULL_HANDLE) {
    vkDestroySurfaceKHR(device->renderInterface->instance, surface, nullptr);
  }
}

void VulkanSwapChain::releaseTextures() { textures.clear(); }

// Asks the X server for the current size. A missing display or a failed query gives 0 by 0, which
// callers treat like a window with no area.
void VulkanSwapChain::measureWindow(uint32_t& measuredWidth, uint32_t& measuredHeight) const {
  XWindowAttributes attributes = {};
  if (renderWindow.display == nullptr ||
      !XGetWindowAttributes(reinterpret_cast<Display*>(renderWindow.display), renderWindow.window, &attributes)) {
    measuredWidth = 0;
    measuredHeight = 0;
    return;
  }
  measuredWidth = uint32_t(std::max(attributes.width, 0));
  measuredHeight = uint32_t(std::max(attributes.height, 0));
}

// Makes the swap chain for the window's present size, replacing any earlier one, and wraps its
// images as textures. True means the chain is ready to use. It also puts a changed present mode
// into effect, since that is fixed when a chain is created.
bool VulkanSwapChain::resize() {
  if (surface == VK_NULL_HANDLE || surfaceFormat.format == VK_FORMAT_UNDEFINED) {
    return false;
  }
  VulkanDevice* device = commandQueue->device;
  measureWindow(windowWidth, windowHeight);
  if (windowWidth == 0 || windowHeight == 0) {
    // The measured zeros stay in windowWidth and windowHeight, so an existing chain is not
    // reported as outdated in size until the window has an area again. Meanwhile isEmpty returns
    // true.
    width = height = 0;
    return false;
  }
  // The surface may allow no image now (its maximum is 0 while the window is hidden
  // on some systems): the measurement is forgotten so that the next check asks again.
  VkSurfaceCapabilitiesKHR surfaceCapabilities;
  if (!vkSucceeded("vkGetPhysicalDeviceSurfaceCapabilitiesKHR",
                   vkGetPhysicalDeviceSurfaceCapabilitiesKHR(device->physicalDevice, surface, &surfaceCapabilities))) {
    windowWidth = windowHeight = 0;
    return false;
  }
  const VkExtent2D extent = clampSwapChainExtent(windowWidth, windowHeight, surfaceCapabilities);
  if (extent.width == 0 || extent.height == 0) {
    windowWidth = windowHeight = 0;
    return false;
  }
  width = extent.width;
  height = extent.height;
  // Pointers handed out by getTexture die here, so callers must fetch the textures again after a
  // resize.
  releaseTextures();
  createInfo = {VK_STRUCTURE_TYPE_SWAPCHAIN_CREATE_INFO_KHR};
  createInfo.surface = surface;
  createInfo.minImageCount = textureCount;
  createInfo.imageFormat = surfaceFormat.format;
  createInfo.imageColorSpace = surfaceFormat.colorSpace;
  createInfo.imageExtent = {width, height};
  createInfo.imageArrayLayers = 1;
  createInfo.imageUsage = VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT;
  createInfo.imageSharingMode = VK_SHARING_MODE_EXCLUSIVE;
  createInfo.preTransform = VK_SURFACE_TRANSFORM_IDENTITY_BIT_KHR;
  createInfo.compositeAlpha = pickedAlphaFlag;
  createInfo.presentMode = requiredPresentMode;
  createInfo.clipped = VK_TRUE;
  // Handing over the old chain lets the driver reuse its resources. This retires it but does not
  // destroy it, so that is still done below once the new one exists. On the first call it is null.
  createInfo.oldSwapchain = swapChain;
  VkSwapchainKHR created = VK_NULL_HANDLE;
  if (!vkSucceeded("vkCreateSwapchainKHR", vkCreateSwapchainKHR(device->device, &createInfo, nullptr, &created))) {
    return false;
  }
  // Records the mode this chain was really made with; needsResize compares it with the required
  // one.
  presentMode = requiredPresentMode;
  if (swapChain != VK_NULL_HANDLE) {
    vkDestroySwapchainKHR(device->device, swapChain, nullptr);
  }
  swapChain = created;

  uint32_t imageCount = 0;
  vkGetSwapchainImagesKHR(device->device, swapChain, &imageCount, nullptr);
  if (imageCount < textureCount) {
    vkDestroySwapchainKHR(device->device, swapChain, nullptr);
    swapChain = VK_NULL_HANDLE;
    std::fprintf(stderr, "Image count differs from the texture count.\n");
    return false;
  }
  // The driver may make more images than the minimum asked for: ask for 3, get 4, and textureCount
  // becomes 4, which the next resize then asks for.
  textureCount = imageCount;
  std::vector<VkImage> images(imageCount);
  const VkResult result = vkGetSwapchainImagesKHR(device->device, swapChain, &imageCount, images.data());
  if (result != VK_SUCCESS) {
    vkDestroySwapchainKHR(device->device, swapChain, nullptr);
    swapChain = VK_NULL_HANDLE;
    printVkFailure("vkGetSwapchainImagesKHR", result);
    return false;
  }
  // Wrapping sets only the handle and device, so the rest is filled in here. desc must come before
  // fillDefaultSubresourceRange, which reads its usage and mip count, and the range must be ready
  // before the view is made from it. The images themselves belong to the swap chain.
  for (VkImage image : images) {
    auto texture = std::make_unique<VulkanTexture>(device, image);
    texture->presentable = true;
    texture->desc = RenderTextureDesc(RenderTextureDimension::TEXTURE_2D, width, height, 1, 1, format,
                                      RenderTextureUsage::RENDER_TARGET);
    texture->format = surfaceFormat.format;
    texture->fillDefaultSubresourceRange();
    texture->createDefaultView(surfaceFormat.format);
    textures.push_back(std::move(texture));
  }
  return true;
}

// Queues the image for display once the given semaphores are signalled. False means there is no
// chain, the index is out of range, or the present failed, for instance because the surface no
// longer matches the chain. A suboptimal result still counts as success, as the image was
// presented.
bool VulkanSwapChain::present(uint32_t textureIndex, RenderCommandSemaphore* const* waitSemaphores,
                              uint32_t waitCount) {
  if (swapChain == VK_NULL_HANDLE || textureIndex >= textures.size()) {
    return false;
  }
  auto& waits = scratchList<VkSemaphore>();
  gatherSemaphores(waitSemaphores, waitCount, waits);
  VkPresentInfoKHR info = {VK_STRUCTURE_TYPE_PRESENT_INFO_KHR};
  info.waitSemaphoreCount = uint32_t(waits.size());
  info.pWaitSemaphores = waits.empty() ? nullptr : waits.data();
  info.swapchainCount = 1;
  info.pSwapchains = &swapChain;
  info.pImageIndices = &textureIndex;
  // Declared outside the branch because info may point to it, and it must still be alive when
  // vkQueuePresentKHR reads it.
  VkPresentIdKHR presentId = {VK_STRUCTURE_TYPE_PRESENT_ID_KHR};
  if (commandQueue->device->capabilities.presentWait) {
    // Ids must grow with each present on a chain. Counting up before use makes the first one 1, as
    // 0 would mean no id.
    currentPresentId++;
    presentId.swapchainCount = 1;
    presentId.pPresentIds = &currentPresentId;
    info.pNext = &presentId;
  }
  VulkanQueueRecord& record = commandQueue->record();
  VkResult result;
  {
    std::lock_guard lock(*record.mutex);
    result = vkQueuePresentKHR(record.queue, &info);
  }
  return result == VK_SUCCESS || result == VK_SUBOPTIMAL_KHR;
}

// Holds the caller until the present before the latest one has been shown, so at most about one
// frame waits behind it: with the latest id at 5 it waits for 4. Nothing is waited for before the
// second present. The timeout is in nanoseconds, 0.1 seconds, and its expiry is not reported.
void VulkanSwapChain::wait() {
  if (commandQueue->device->capabilities.presentWait && currentPresentId > 1) {
    vkWaitForPresentKHR(commandQueue->device->device, swapChain, currentPresentId - 1, 100000000);
  }
}

bool VulkanSwapChain::needsResize() const {
  if (swapChain == VK_NULL_HANDLE) {
    return true;
  }
  uint32_t measuredWidth = 0;
  uint32_t measuredHeight = 0;
  measureWindow(measuredWidth, measuredHeight);
  // The window is compared with the size measured at the last resize, not with width and height:
  // those are clamped to the surface's limits, and a window beyond them would otherwise ask for a
  // resize on every check.
  return measuredWidth != windowWidth || measuredHeight != windowHeight || presentMode != requiredPresentMode;
}

// Only notes the wanted mode. The running chain keeps its own until needsResize sees the
// difference and the caller runs resize.
void VulkanSwapChain::setVsyncEnabled(bool enabled) {
  requiredPresentMode =
      requestedPresentMode(enabled, requiredPresentMode, mailboxPresentModeSupported, immediatePresentModeSupported);
}

// Reports the chain in use, so after setVsyncEnabled the answer changes only once a resize has
// succeeded.
bool VulkanSwapChain::isVsyncEnabled() const { return presentMode == VK_PRESENT_MODE_FIFO_KHR; }

uint32_t VulkanSwapChain::getWidth() const { return width; }

uint32_t VulkanSwapChain::getHeight() const { return height; }

// The swap chain keeps ownership; the pointer is valid until the next resize or the chain's
// destruction. An index out of range gives null.
RenderTexture* VulkanSwapChain::getTexture(uint32_t index) {
  return index < textures.size() ? textures[index].get() : nullptr;
}

// Until the first successful resize this is the requested count, clamped if the surface could be
// queried; afterwards it is the number of images the driver made.
uint32_t VulkanSwapChain::getTextureCount() const { return textureCount; }

bool VulkanSwapChain::acquireTexture(RenderCommandSemaphore* signalSemaphore, uint32_t* textureIndex) {
  if (swapChain == VK_NULL_HANDLE) {
    return false;
  }
  const VkSemaphore semaphore =
      signalSemaphore != nullptr ? static_cast<VulkanCommandSemaphore*>(signalSemaphore)->semaphore : VK_NULL_HANDLE;
  // With no time limit, this blocks until an image is available. The index may come back before
  // the image is free to draw to, so rendering has to wait on the semaphore.
  const VkResult result = vkAcquireNextImageKHR(commandQueue->device->device, swapChain, UINT64_MAX, semaphore,
                                                VK_NULL_HANDLE, textureIndex);
  // Suboptimal is a success here too: an image was acquired and the semaphore will be signalled,
  // so the caller must go on and present it.
  return result == VK_SUCCESS || result == VK_SUBOPTIMAL_KHR;
}

RenderWindow VulkanSwapChain::getWindow() const { return renderWindow; }

bool VulkanSwapChain::isEmpty() const { return swapChain == VK_NULL_HANDLE || width == 0 || height == 0; }

// Gives the display's rate in whole hertz, or 0 when it is unknown.
uint32_t VulkanSwapChain::getRefreshRate() const {
  if (!commandQueue->device->capabilities.displayTiming || swapChain == VK_NULL_HANDLE) {
    return 0;
  }
  VkRefreshCycleDurationGOOGLE duration = {};
  const VkResult result = vkGetRefreshCycleDurationGOOGLE(commandQueue->device->device, swapChain, &duration);
  if (result != VK_SUCCESS) {
    printVkFailure("vkGetRefreshCycleDurationGOOGLE", result);
    return 0;
  }
  // Guards the division below against a driver that reports no duration.
  if (duration.refreshDuration == 0) {
    return 0;
  }
  // The duration is in nanoseconds: 16666667 gives 59.9999988, which rounds to 60, where plain
  // truncation would give 59.
  return uint32_t(std::llround(1e9 / double(duration.refreshDuration)));
}

}  // namespace Vyre
