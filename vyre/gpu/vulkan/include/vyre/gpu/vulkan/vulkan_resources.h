// Buffers, textures, their views, samplers and memory pools.
#pragma once

#include "vyre/gpu/vulkan/vulkan_device.h"

namespace Vyre {

class VulkanPool;

class VulkanBuffer : public RenderBuffer {
 public:
  VkBuffer buffer = VK_NULL_HANDLE;
  VulkanDevice* device;
  VulkanPool* pool;
  // One range of a block that other resources may share, so it goes back through the allocator's
  // free and never straight to vkFreeMemory.
  VulkanAllocation allocation;
  RenderBufferSpec desc;
  RenderFlags barrierStages = 0;
  uint64_t generation = nextResourceGeneration();

  VulkanBuffer(VulkanDevice* device, VulkanPool* pool, const RenderBufferSpec& desc);
  ~VulkanBuffer() override;
  void* map(uint32_t subresource, const RenderRange* readRange) override;
  void unmap(uint32_t subresource, const RenderRange* writtenRange) override;
  std::unique_ptr<RenderBufferFormattedView> createBufferFormattedView(RenderPixelFormat format) override;
  void setName(const std::string& name) override;
};

class VulkanBufferFormattedView : public RenderBufferFormattedView {
 public:
  VkBufferView bufferView = VK_NULL_HANDLE;
  // Not owned: the buffer has to outlive any use of this pointer.
  VulkanBuffer* parentBuffer;
  // Separate from the buffer's own number: a descriptor slot records resource and view apart, so a
  // second view of the same buffer still counts as changed content.
  uint64_t generation = nextResourceGeneration();

  VulkanBufferFormattedView(VulkanBuffer* buffer, RenderPixelFormat format);
  ~VulkanBufferFormattedView() override;
};

class VulkanTexture : public RenderTexture {
 public:
  VkImage image = VK_NULL_HANDLE;
  VkImageView defaultView = VK_NULL_HANDLE;
  VkFormat format = VK_FORMAT_UNDEFINED;
  VkImageSubresourceRange subresourceRange = {};
  VulkanDevice* device;
  VulkanPool* pool = nullptr;
  VulkanAllocation allocation;
  RenderTextureState textureState = RenderTextureState::UNKNOWN;
  RenderFlags barrierStages = 0;
  // Swap-chain images are destroyed together with their swap chain and must not be passed to
  // vkDestroyImage, so a wrapped image has to leave this false.
  bool ownsImage = false;
  // A swap-chain image: submissions that draw into it wait for its acquire semaphore.
  bool presentable = false;
  RenderTextureSpec desc;
  // Drawn by the initializer, so both constructors number the texture, wrapped images included.
  uint64_t generation = nextResourceGeneration();

  VulkanTexture(VulkanDevice* device, VulkanPool* pool, const RenderTextureSpec& desc);
  // Wraps an image owned by someone else (a swap chain); the desc is filled by the owner.
  VulkanTexture(VulkanDevice* device, VkImage image);
  ~VulkanTexture() override;
  std::unique_ptr<RenderTextureView> createTextureView(const RenderTextureViewSpec& desc) override;
  void setName(const std::string& name) override;

  void fillDefaultSubresourceRange();
  void createDefaultView(VkFormat viewFormat);
  // Zero until subresourceRange has been filled, because the range starts out zeroed.
  VkImageAspectFlags aspect() const { return subresourceRange.aspectMask; }
  VkImageLayout layout() const;
};

class VulkanTextureView : public RenderTextureView {
 public:
  VkImageView imageView = VK_NULL_HANDLE;
  VulkanTexture* parentTexture;
  uint64_t generation = nextResourceGeneration();

  VulkanTextureView(VulkanTexture* texture, const RenderTextureViewSpec& desc);
  ~VulkanTextureView() override;
};

class VulkanSampler : public RenderSampler {
 public:
  VkSampler sampler = VK_NULL_HANDLE;
  VulkanDevice* device;
  uint64_t generation = nextResourceGeneration();

  VulkanSampler(VulkanDevice* device, const RenderSamplerSpec& desc);
  ~VulkanSampler() override;
};

class VulkanPool : public RenderPool {
 public:
  // Owned by the device's allocator, which holds its pools in unique_ptrs: give it back with
  // destroyPool, do not delete it. Blocks with live ranges at that point stay on the allocator's
  // orphan list until the last range is freed.
  VulkanMemoryPool* allocatorPool = nullptr;
  VulkanDevice* device;

  VulkanPool(VulkanDevice* device, const RenderPoolSpec& desc);
  ~VulkanPool() override;
  std::unique_ptr<RenderBuffer> createBuffer(const RenderBufferSpec& desc) override;
  std::unique_ptr<RenderTexture> createTexture(const RenderTextureSpec& desc) override;
};

// The result decides which memory types a request may take: types without the flags the access
// requires drop out, and those that also have its preferred flags are tried first.
VulkanMemoryAccess memoryAccessFor(RenderHeapKind heapKind);

}  // namespace Vyre
