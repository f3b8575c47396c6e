/*
 * Stands in for a window swap chain by rendering into ordinary textures and copying each presented
 * one to a CPU-readable buffer. Size and vsync changes are just recorded; resize() applies them
 * and creates the textures, so it must succeed before the first acquire. Acquiring hands out
 * textures in rotation, and presenting copies the texture, waits for the GPU and passes the pixels
 * to the frame sink. One command list, fence and readback buffer serve all frames, which works
 * because each present finishes its copy before returning.
 */
#include "vyre/gpu/render_format.h"
#include "vyre/gpu/vulkan/vulkan_swap_chain.h"

namespace Vyre {

VulkanOffscreenSwapChain::VulkanOffscreenSwapChain(VulkanCommandQueue* queue, uint32_t initialWidth,
                                                   uint32_t initialHeight, uint32_t textureCount,
                                                   RenderPixelFormat pixelFormat)
    : commandQueue(queue),
      device(queue->device),
      requestedTextureCount(std::max(textureCount, 1u)),
      format(pixelFormat),
      requestedWidth(initialWidth),
      requestedHeight(initialHeight),
      copyList(queue->createCommandList(RenderQueueKind::DIRECT)),
      copyFence(std::make_unique<VulkanCommandFence>(queue->device)) {}

VulkanOffscreenSwapChain::~VulkanOffscreenSwapChain() {
  textures.clear();
  readback.reset();
}

void VulkanOffscreenSwapChain::setSize(uint32_t newWidth, uint32_t newHeight) {
  requestedWidth = newWidth;
  requestedHeight = newHeight;
}

void VulkanOffscreenSwapChain::setFrameSink(FrameSink sink) { frameSink = std::move(sink); }

// Rebuilds the textures and the readback buffer at the requested size. A zero size or missing
// fence is turned down before anything is released, so the old textures survive; a later failure
// leaves the chain empty with size 0, and needsResize() stays true.
bool VulkanOffscreenSwapChain::resize() {
  if (requestedWidth == 0 || requestedHeight == 0 || copyFence->fence == VK_NULL_HANDLE) {
    return false;
  }
  textures.clear();
  readback.reset();
  width = requestedWidth;
  height = requestedHeight;
  const RenderTextureSpec desc = RenderTextureDesc(RenderTextureDimension::TEXTURE_2D, width, height, 1, 1, format,
                                                   RenderTextureUsage::RENDER_TARGET);
  for (uint32_t i = 0; i < requestedTextureCount; i++) {
    auto texture = std::make_unique<VulkanTexture>(device, nullptr, desc);
    if (texture->image == VK_NULL_HANDLE) {
      textures.clear();
      width = height = 0;
      return false;
    }
    texture->presentable = true;
    textures.push_back(std::move(texture));
  }
  RenderBufferSpec bufferSpec;
  // Widening first keeps the product in 64 bits. Rows are tightly packed: 1920 x 1080 at 4 bytes
  // per pixel takes 8294400 bytes.
  bufferSpec.size = uint64_t(width) * height * RenderFormatSize(format);
  bufferSpec.heapKind = RenderHeapKind::READBACK;
  readback = std::make_unique<VulkanBuffer>(device, nullptr, bufferSpec);
  if (readback->buffer == VK_NULL_HANDLE) {
    textures.clear();
    readback.reset();
    width = height = 0;
    return false;
  }
  // The vsync setting takes effect here, so isVsyncEnabled() reports the old value until a resize
  // succeeds.
  vsyncInUse = vsyncRequested;
  nextTexture = 0;
  return true;
}

bool VulkanOffscreenSwapChain::acquireTexture(RenderCommandSemaphore* signalSemaphore, uint32_t* textureIndex) {
  if (textures.empty()) {
    return false;
  }
  *textureIndex = nextTexture;
  // With three textures the indices run 0, 1, 2, 0. Nothing here checks whether the texture is
  // still in use.
  nextTexture = (nextTexture + 1) % uint32_t(textures.size());
  if (signalSemaphore == nullptr) {
    return true;
  }
  // No presentation engine exists to signal the semaphore, so a submission without command lists
  // does it; otherwise a frame waiting on it would never start.
  VkSubmitInfo info = {VK_STRUCTURE_TYPE_SUBMIT_INFO};
  info.signalSemaphoreCount = 1;
  info.pSignalSemaphores = &static_cast<VulkanCommandSemaphore*>(signalSemaphore)->semaphore;
  return vkSucceeded("vkQueueSubmit", commandQueue->submit(info, VK_NULL_HANDLE));
}

// Returns false for a bad index, before the first successful resize, or when the readback buffer
// cannot be mapped.
bool VulkanOffscreenSwapChain::present(uint32_t textureIndex, RenderCommandSemaphore* const* waitSemaphores,
                                       uint32_t waitCount) {
  if (textureIndex >= textures.size() || readback == nullptr) {
    return false;
  }
  // The texture goes back to the state its frame left it in (PRESENT when the
  // caller followed the frame protocol) once it has been copied.
  VulkanTexture& texture = *textures[textureIndex];
  // A texture cannot be moved back into an unknown state, so one that was never used stays a copy
  // source.
  const RenderTextureState shownState =
      texture.textureState == RenderTextureState::UNKNOWN ? RenderTextureState::COPY_SOURCE : texture.textureState;
  copyList->begin();
  const RenderBufferTransition toWrite[] = {{readback.get(), RenderBufferAccess::WRITE}};
  const RenderTextureTransition toCopy[] = {{&texture, RenderTextureState::COPY_SOURCE}};
  copyList->barriers(RenderStageMask::COPY, toWrite, 1, toCopy, 1);
  copyList->copyTextureRegion(RenderCopyLocation::PlacedFootprint(readback.get(), format, width, height, 1, width),
                              RenderCopyLocation::Subresource(&texture), 0, 0, 0);
  const RenderBufferTransition toRead[] = {{readback.get(), RenderBufferAccess::READ}};
  const RenderTextureTransition toShown[] = {{&texture, shownState}};
  copyList->barriers(RenderStageMask::COPY, toRead, 1, toShown, 1);
  copyList->end();
  const RenderCommandList* lists[] = {copyList.get()};
  // The wait semaphores hold the copy back until the caller's rendering has finished.
  commandQueue->executeCommandLists(lists, 1, waitSemaphores, waitCount, nullptr, 0, copyFence.get());
  // The CPU reads the buffer below and the next present records into the same list, so the copy
  // must be complete here.
  commandQueue->waitForCommandFence(copyFence.get());
  // Counted with or without a sink, and before the sink runs, so the first frame it sees is number
  // 1.
  presentCount++;
  if (frameSink) {
    const auto* pixels = static_cast<const uint8_t*>(readback->map(0, nullptr));
    if (pixels == nullptr) {
      return false;
    }
    // The sink runs on the calling thread and must copy what it wants to keep: the pixel pointer
    // ends with the unmap below, and the next present overwrites the buffer.
    frameSink({presentCount, textureIndex, width, height, format, pixels});
    readback->unmap(0, nullptr);
  }
  return true;
}

// Nothing is left to wait for, since present() already blocks until its copy is done.
void VulkanOffscreenSwapChain::wait() {}

// A vsync change also counts, because only resize() brings it into effect.
bool VulkanOffscreenSwapChain::needsResize() const {
  return textures.empty() || width != requestedWidth || height != requestedHeight || vsyncInUse != vsyncRequested;
}

void VulkanOffscreenSwapChain::setVsyncEnabled(bool enabled) { vsyncRequested = enabled; }

bool VulkanOffscreenSwapChain::isVsyncEnabled() const { return vsyncInUse; }

uint32_t VulkanOffscreenSwapChain::getWidth() const { return width; }

uint32_t VulkanOffscreenSwapChain::getHeight() const { return height; }

RenderTexture* VulkanOffscreenSwapChain::getTexture(uint32_t index) {
  return index < textures.size() ? textures[index].get() : nullptr;
}

uint32_t VulkanOffscreenSwapChain::getTextureCount() const { return uint32_t(textures.size()); }

RenderWindow VulkanOffscreenSwapChain::getWindow() const { return {}; }

bool VulkanOffscreenSwapChain::isEmpty() const { return textures.empty() || width == 0 || height == 0; }

// There is no display behind this chain, hence no rate to report.
uint32_t VulkanOffscreenSwapChain::getRefreshRate() const { return 0; }

}  // namespace Vyre
