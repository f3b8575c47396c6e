#include <cstdio>

#include "vyre/gpu/vulkan/vulkan_swap_chain.h"

namespace Vyre {

VulkanOffscreenSwapChain::VulkanOffscreenSwapChain(VulkanCommandQueue* queue, uint32_t initialWidth,
                                                   uint32_t initialHeight, uint32_t textureCount,
                                                   RenderPixelFormat pixelFormat)
    : commandQueue(queue), device(queue->device), requestedTextureCount(std::max(textureCount, 1u)),
      format(pixelFormat), requestedWidth(initialWidth), requestedHeight(initialHeight) {
    if (!device->createCommandBuffer(commandQueue->familyIndex, commandPool, commandBuffer)) {
        return;
    }
    VkFenceCreateInfo fenceInfo = {VK_STRUCTURE_TYPE_FENCE_CREATE_INFO};
    vkSucceeded("vkCreateFence", vkCreateFence(device->device, &fenceInfo, nullptr, &fence));
}

VulkanOffscreenSwapChain::~VulkanOffscreenSwapChain() {
    textures.clear();
    readback.reset();
    if (fence != VK_NULL_HANDLE) {
        vkDestroyFence(device->device, fence, nullptr);
    }
    if (commandPool != VK_NULL_HANDLE) {
        vkDestroyCommandPool(device->device, commandPool, nullptr);
    }
}

void VulkanOffscreenSwapChain::setSize(uint32_t newWidth, uint32_t newHeight) {
    requestedWidth = newWidth;
    requestedHeight = newHeight;
}

void VulkanOffscreenSwapChain::setFrameSink(FrameSink sink) {
    frameSink = std::move(sink);
}

bool VulkanOffscreenSwapChain::resize() {
    if (requestedWidth == 0 || requestedHeight == 0 || commandBuffer == VK_NULL_HANDLE || fence == VK_NULL_HANDLE) {
        return false;
    }
    textures.clear();
    readback.reset();
    width = requestedWidth;
    height = requestedHeight;
    const RenderTextureSpec spec = RenderTextureDesc(RenderTextureDimension::TEXTURE_2D, width, height, 1, 1, format,
                                                     RenderTextureUsage::RENDER_TARGET);
    for (uint32_t i = 0; i < requestedTextureCount; i++) {
        auto texture = std::make_unique<VulkanTexture>(device, nullptr, spec);
        if (texture->image == VK_NULL_HANDLE) {
            textures.clear();
            width = height = 0;
            return false;
        }
        texture->presentable = true;
        textures.push_back(std::move(texture));
    }
    RenderBufferSpec bufferSpec;
    bufferSpec.size = uint64_t(width) * height * RenderFormatSize(format);
    bufferSpec.heapKind = RenderHeapKind::READBACK;
    readback = std::make_unique<VulkanBuffer>(device, nullptr, bufferSpec);
    if (readback->buffer == VK_NULL_HANDLE) {
        textures.clear();
        readback.reset();
        width = height = 0;
        return false;
    }
    vsyncInUse = vsyncRequested;
    nextTexture = 0;
    return true;
}

bool VulkanOffscreenSwapChain::acquireTexture(RenderCommandSemaphore* signalSemaphore, uint32_t* textureIndex) {
    if (textures.empty()) {
        return false;
    }
    *textureIndex = nextTexture;
    nextTexture = (nextTexture + 1) % uint32_t(textures.size());
    if (signalSemaphore == nullptr) {
        return true;
    }
    VkSubmitInfo info = {VK_STRUCTURE_TYPE_SUBMIT_INFO};
    info.signalSemaphoreCount = 1;
    info.pSignalSemaphores = &static_cast<VulkanCommandSemaphore*>(signalSemaphore)->semaphore;
    return vkSucceeded("vkQueueSubmit", commandQueue->submit(info, VK_NULL_HANDLE));
}

bool VulkanOffscreenSwapChain::present(uint32_t textureIndex, RenderCommandSemaphore* const* waitSemaphores,
                                       uint32_t waitCount) {
    if (textureIndex >= textures.size() || readback == nullptr) {
        return false;
    }
    VulkanTexture& texture = *textures[textureIndex];
    vkResetCommandBuffer(commandBuffer, 0);
    VkCommandBufferBeginInfo beginInfo = {VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO};
    beginInfo.flags = VK_COMMAND_BUFFER_USAGE_ONE_TIME_SUBMIT_BIT;
    if (!vkSucceeded("vkBeginCommandBuffer", vkBeginCommandBuffer(commandBuffer, &beginInfo))) {
        return false;
    }
    // The texture is in the layout its frame left it in (PRESENT when the caller
    // followed the frame protocol); it goes back to that layout after the copy.
    const VkImageLayout shownLayout = texture.layout();
    VkImageMemoryBarrier barrier = {VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER};
    barrier.srcAccessMask = VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT;
    barrier.dstAccessMask = VK_ACCESS_TRANSFER_READ_BIT;
    barrier.oldLayout = shownLayout;
    barrier.newLayout = VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL;
    barrier.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    barrier.image = texture.image;
    barrier.subresourceRange = texture.subresourceRange;
    vkCmdPipelineBarrier(commandBuffer, VK_PIPELINE_STAGE_ALL_COMMANDS_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 0,
                         nullptr, 0, nullptr, 1, &barrier);
    VkBufferImageCopy region = {};
    region.imageSubresource = {texture.aspect(), 0, 0, 1};
    region.imageExtent = {width, height, 1};
    vkCmdCopyImageToBuffer(commandBuffer, texture.image, VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL, readback->buffer, 1,
                           &region);
    barrier.srcAccessMask = VK_ACCESS_TRANSFER_READ_BIT;
    barrier.dstAccessMask = VK_ACCESS_MEMORY_READ_BIT | VK_ACCESS_MEMORY_WRITE_BIT;
    barrier.oldLayout = VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL;
    barrier.newLayout = shownLayout == VK_IMAGE_LAYOUT_UNDEFINED ? VK_IMAGE_LAYOUT_TRANSFER_SRC_OPTIMAL : shownLayout;
    VkBufferMemoryBarrier hostRead = {VK_STRUCTURE_TYPE_BUFFER_MEMORY_BARRIER};
    hostRead.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
    hostRead.dstAccessMask = VK_ACCESS_HOST_READ_BIT;
    hostRead.srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    hostRead.dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED;
    hostRead.buffer = readback->buffer;
    hostRead.size = VK_WHOLE_SIZE;
    vkCmdPipelineBarrier(commandBuffer, VK_PIPELINE_STAGE_TRANSFER_BIT,
                         VK_PIPELINE_STAGE_ALL_COMMANDS_BIT | VK_PIPELINE_STAGE_HOST_BIT, 0, 0, nullptr, 1, &hostRead,
                         1, &barrier);
    if (shownLayout == VK_IMAGE_LAYOUT_UNDEFINED) {
        texture.textureState = RenderTextureState::COPY_SOURCE;
    }
    if (!vkSucceeded("vkEndCommandBuffer", vkEndCommandBuffer(commandBuffer))) {
        return false;
    }

    auto& waits = scratchList<VkSemaphore>();
    gatherSemaphores(waitSemaphores, waitCount, waits);
    auto& waitStages = scratchList<VkPipelineStageFlags>();
    waitStages.assign(waits.size(), VK_PIPELINE_STAGE_TRANSFER_BIT);
    VkSubmitInfo info = {VK_STRUCTURE_TYPE_SUBMIT_INFO};
    info.waitSemaphoreCount = uint32_t(waits.size());
    info.pWaitSemaphores = waits.empty() ? nullptr : waits.data();
    info.pWaitDstStageMask = waits.empty() ? nullptr : waitStages.data();
    info.commandBufferCount = 1;
    info.pCommandBuffers = &commandBuffer;
    if (!vkSucceeded("vkQueueSubmit", commandQueue->submit(info, fence))) {
        return false;
    }
    if (!vkSucceeded("vkWaitForFences", vkWaitForFences(device->device, 1, &fence, VK_TRUE, UINT64_MAX))) {
        return false;
    }
    vkResetFences(device->device, 1, &fence);
    presentCount++;
    if (frameSink) {
        const auto* pixels = static_cast<const uint8_t*>(readback->map(0, nullptr));
        if (pixels == nullptr) {
            return false;
        }
        frameSink({presentCount, textureIndex, width, height, format, pixels});
        readback->unmap(0, nullptr);
    }
    return true;
}

void VulkanOffscreenSwapChain::wait() {}

bool VulkanOffscreenSwapChain::needsResize() const {
    return textures.empty() || width != requestedWidth || height != requestedHeight || vsyncInUse != vsyncRequested;
}

void VulkanOffscreenSwapChain::setVsyncEnabled(bool enabled) {
    vsyncRequested = enabled;
}

bool VulkanOffscreenSwapChain::isVsyncEnabled() const {
    return vsyncInUse;
}

uint32_t VulkanOffscreenSwapChain::getWidth() const {
    return width;
}

uint32_t VulkanOffscreenSwapChain::getHeight() const {
    return height;
}

RenderTexture* VulkanOffscreenSwapChain::getTexture(uint32_t index) {
    return index < textures.size() ? textures[index].get() : nullptr;
}

uint32_t VulkanOffscreenSwapChain::getTextureCount() const {
    return uint32_t(textures.size());
}

RenderWindow VulkanOffscreenSwapChain::getWindow() const {
    return {};
}

bool VulkanOffscreenSwapChain::isEmpty() const {
    return textures.empty() || width == 0 || height == 0;
}

uint32_t VulkanOffscreenSwapChain::getRefreshRate() const {
    return 0;
}

} // namespace Vyre
