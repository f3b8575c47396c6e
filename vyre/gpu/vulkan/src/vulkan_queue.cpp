/*
 * Submits command lists to a Vulkan queue and waits for their fences. The queue handle and its
 * mutex live in a record obtained from the device, and the object returns its claim on that record
 * when destroyed. Submissions pass through one method that locks the record.
 */
#include "vyre/gpu/vulkan/vulkan_queue.h"

#include "vyre/gpu/vulkan/vulkan_command_list.h"
#include "vyre/gpu/vulkan/vulkan_swap_chain.h"

namespace Vyre {

// The record is requested with the family index, so `familyIndex` must be declared before
// `recordIndex`: members are initialised in declaration order.
VulkanCommandQueue::VulkanCommandQueue(VulkanDevice* owner, RenderQueueKind kind)
    : device(owner),
      familyIndex(owner->queueFamilyFor(kind)),
      recordIndex(owner->acquireQueueRecord(familyIndex, this)) {}

VulkanCommandQueue::~VulkanCommandQueue() { device->releaseQueueRecord(familyIndex, recordIndex, this); }

std::unique_ptr<RenderCommandList> VulkanCommandQueue::createCommandList(RenderQueueKind kind) {
  return std::make_unique<VulkanCommandList>(device, kind);
}

std::unique_ptr<RenderSwapChain> VulkanCommandQueue::createSwapChain(RenderWindow window, uint32_t textureCount,
                                                                     RenderPixelFormat format) {
  return std::make_unique<VulkanSwapChain>(this, window, textureCount, format);
}

// Vulkan forbids two threads from using one queue at the same time, so the record's mutex is held
// across the call. The result is returned unreported.
VkResult VulkanCommandQueue::submit(const VkSubmitInfo& info, VkFence fence) const {
  VulkanQueueRecord& queueRecord = record();
  std::lock_guard lock(*queueRecord.mutex);
  return vkQueueSubmit(queueRecord.queue, 1, &info, fence);
}

void VulkanCommandQueue::executeCommandLists(const RenderCommandList* const* lists, uint32_t listCount,
                                             RenderCommandSemaphore* const* waitSemaphores, uint32_t waitCount,
                                             RenderCommandSemaphore* const* signalSemaphores, uint32_t signalCount,
                                             RenderCommandFence* signalFence) {
  // The numbers 0 and 1 give two separate semaphore lists; with the same number, waits and signals
  // would share one.
  auto& waits = scratchList<VkSemaphore, 0>();
  auto& signals = scratchList<VkSemaphore, 1>();
  auto& buffers = scratchList<VkCommandBuffer>();
  gatherSemaphores(waitSemaphores, waitCount, waits);
  gatherSemaphores(signalSemaphores, signalCount, signals);
  for (uint32_t i = 0; i < listCount; i++) {
    buffers.push_back(static_cast<const VulkanCommandList*>(lists[i])->commandBuffer);
  }
  // Every wait is at colour output, the stage where a frame first writes its swap-chain image.
  auto& waitStages = scratchList<VkPipelineStageFlags>();
  waitStages.assign(waits.size(), VK_PIPELINE_STAGE_COLOR_ATTACHMENT_OUTPUT_BIT);
  VkSubmitInfo info = {VK_STRUCTURE_TYPE_SUBMIT_INFO};
  // Counts come from the gathered lists rather than the arguments, keeping them in step with the
  // arrays passed.
  info.waitSemaphoreCount = uint32_t(waits.size());
  info.pWaitSemaphores = waits.empty() ? nullptr : waits.data();
  info.pWaitDstStageMask = waits.empty() ? nullptr : waitStages.data();
  info.commandBufferCount = uint32_t(buffers.size());
  info.pCommandBuffers = buffers.data();
  info.signalSemaphoreCount = uint32_t(signals.size());
  info.pSignalSemaphores = signals.empty() ? nullptr : signals.data();
  const VkFence fence = signalFence != nullptr ? static_cast<VulkanCommandFence*>(signalFence)->fence : VK_NULL_HANDLE;
  vkSucceeded("vkQueueSubmit", submit(info, fence));
}

// Blocks without a practical time limit.
void VulkanCommandQueue::waitForCommandFence(RenderCommandFence* fence) {
  const VkFence handle = static_cast<VulkanCommandFence*>(fence)->fence;
  if (!vkSucceeded("vkWaitForFences", vkWaitForFences(device->device, 1, &handle, VK_TRUE, UINT64_MAX))) {
    return;
  }
  // A fence must be unsignalled before it is submitted again. After a failed wait it is not reset,
  // since the queue may still be using it.
  vkResetFences(device->device, 1, &handle);
}

}  // namespace Vyre
