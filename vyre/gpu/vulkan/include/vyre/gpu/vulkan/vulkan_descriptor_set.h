// Descriptor sets: one pool and one layout per set, descriptors addressed by one
// flat index over all ranges of the set's desc.
#pragma once

#include "vyre/gpu/vulkan/vulkan_device.h"

namespace Vyre {

struct VulkanDescriptorSetLayout {
  VkDescriptorSetLayout layout = VK_NULL_HANDLE;
  std::vector<VkDescriptorSetLayoutBinding> bindings;
  std::vector<uint32_t> firstIndexOfSlot;
  std::vector<uint32_t> bindingOfSlot;
  VulkanDevice* device;

  VulkanDescriptorSetLayout(VulkanDevice* device, const RenderDescriptorSetSpec& desc);
  ~VulkanDescriptorSetLayout();
};

class VulkanDescriptorSet : public RenderDescriptorSet {
 public:
  VkDescriptorSet descriptorSet = VK_NULL_HANDLE;
  std::unique_ptr<VulkanDescriptorSetLayout> setLayout;
  VkDescriptorPool descriptorPool = VK_NULL_HANDLE;
  VulkanDevice* device;
  // Descriptor writes that reached the driver (rewrites of unchanged content are skipped).
  uint64_t writeCount = 0;

  VulkanDescriptorSet(VulkanDevice* device, const RenderDescriptorSetSpec& desc);
  ~VulkanDescriptorSet() override;
  void setBuffer(uint32_t descriptorIndex, const RenderBuffer* buffer, uint64_t bufferSize,
                 const RenderBufferStructuredView* structuredView,
                 const RenderBufferFormattedView* formattedView) override;
  void setTexture(uint32_t descriptorIndex, const RenderTexture* texture, RenderTextureState textureState,
                  const RenderTextureView* textureView) override;
  void setSampler(uint32_t descriptorIndex, const RenderSampler* sampler) override;
  void setAccelerationStructure(uint32_t descriptorIndex, const RenderAccelerationStructure* structure) override;

 private:
  // What a slot holds: the generations of the objects written and the values that
  // shape the descriptor. A write whose content equals the slot's is skipped, so a
  // set that is bound in a recording is rewritten only when a resource really changed.
  struct SlotContent {
    uint64_t resource = 0;
    uint64_t view = 0;
    uint64_t range = 0;
    uint64_t offset = 0;
    bool operator==(const SlotContent&) const = default;
  };
  bool changesSlot(uint32_t descriptorIndex, const SlotContent& content);
  void writeDescriptor(uint32_t descriptorIndex, const VkDescriptorBufferInfo* bufferInfo,
                       const VkDescriptorImageInfo* imageInfo, const VkBufferView* texelBufferView,
                       const VkWriteDescriptorSetAccelerationStructureKHR* structures = nullptr);

  std::vector<SlotContent> slots;
};

}  // namespace Vyre
