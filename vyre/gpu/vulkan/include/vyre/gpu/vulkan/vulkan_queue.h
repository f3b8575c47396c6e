/*
 * Ties a command queue to one entry of the device's queue records, chosen by a family index and an
 * index within that family. Command queues bound to the same physical queue therefore share one
 * record and its mutex.
 */
#pragma once

#include "vyre/gpu/vulkan/vulkan_device.h"

namespace Vyre {

class VulkanCommandQueue : public RenderCommandQueue {
 public:
  VulkanDevice* device;
  uint32_t familyIndex;
  uint32_t recordIndex;

  VulkanCommandQueue(VulkanDevice* device, RenderQueueKind kind);
  ~VulkanCommandQueue() override;
  std::unique_ptr<RenderCommandList> createCommandList(RenderQueueKind kind) override;
  std::unique_ptr<RenderSwapChain> createSwapChain(RenderWindow window, uint32_t textureCount,
                                                   RenderPixelFormat format) override;
  void executeCommandLists(const RenderCommandList* const* lists, uint32_t listCount,
                           RenderCommandSemaphore* const* waitSemaphores, uint32_t waitCount,
                           RenderCommandSemaphore* const* signalSemaphores, uint32_t signalCount,
                           RenderCommandFence* signalFence) override;
  void waitForCommandFence(RenderCommandFence* fence) override;

  // Looked up on each call, so the device must outlive this object; do not keep the reference
  // across a change to queueRecords.
  VulkanQueueRecord& record() const { return device->queueRecords[familyIndex][recordIndex]; }
  // Submits under the record's lock.
  VkResult submit(const VkSubmitInfo& info, VkFence fence) const;
};

}  // namespace Vyre
