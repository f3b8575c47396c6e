/*
 * Turns a list of descriptor ranges into a Vulkan set layout, a private pool and one descriptor
 * set, then binds resources into that set one descriptor at a time. Callers address descriptors by
 * a flat index over all ranges, and the layout keeps the tables that turn this index into a
 * binding and an array element. Each setter ignores a null resource, describes what the descriptor
 * should hold, asks changesSlot whether that differs from the last write, and only then goes
 * through writeDescriptor.
 */
#include "vyre/gpu/vulkan/vulkan_descriptor_set.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "vyre/gpu/vulkan/vulkan_conversions.h"
#include "vyre/gpu/vulkan/vulkan_pipeline.h"
#include "vyre/gpu/vulkan/vulkan_resources.h"

namespace Vyre {

// Expands each range into as many flat slots as its count. Ranges of 3 and 2 descriptors give
// firstIndexOfSlot 0,0,0,3,3 and bindingOfSlot 0,0,0,1,1, so slot 4 is element 4 - 3 = 1 of the
// second range.
VulkanDescriptorSetLayout::VulkanDescriptorSetLayout(VulkanDevice* owner, const RenderDescriptorSetSpec& desc)
    : device(owner) {
  auto& samplers = scratchList<VkSampler>();
  // All immutable samplers are gathered before any binding is made, because pImmutableSamplers
  // points into this list and later growth could move its storage.
  for (uint32_t i = 0; i < desc.bindingCount; i++) {
    const RenderDescriptorBinding& range = desc.bindings[i];
    if (range.immutableSamplers != nullptr) {
      for (uint32_t j = 0; j < range.count; j++) {
        samplers.push_back(static_cast<const VulkanSampler*>(range.immutableSamplers[j])->sampler);
      }
    }
  }
  size_t samplerOffset = 0;
  uint32_t slotCount = 0;
  for (uint32_t i = 0; i < desc.bindingCount; i++) {
    const RenderDescriptorBinding& range = desc.bindings[i];
    VkDescriptorSetLayoutBinding binding = {};
    binding.binding = range.binding;
    binding.descriptorType = toVkDescriptorType(range.kind);
    binding.descriptorCount = range.count;
    binding.stageFlags = VK_SHADER_STAGE_ALL;
    if (range.immutableSamplers != nullptr) {
      binding.pImmutableSamplers = samplers.data() + samplerOffset;
      samplerOffset += range.count;
    }
    firstIndexOfSlot.insert(firstIndexOfSlot.end(), range.count, slotCount);
    // Stores the position in bindings, not the binding number, which may have gaps.
    bindingOfSlot.insert(bindingOfSlot.end(), range.count, i);
    slotCount += range.count;
    bindings.push_back(binding);
  }
  VkDescriptorSetLayoutCreateInfo info = {VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO};
  info.bindingCount = uint32_t(bindings.size());
  info.pBindings = bindings.data();
  auto& flags = scratchList<VkDescriptorBindingFlags>();
  VkDescriptorSetLayoutBindingFlagsCreateInfo flagsInfo = {
      VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_BINDING_FLAGS_CREATE_INFO};
  // Only the last range may vary in size. Its count stays the upper limit in the layout, while
  // each set states its own size at allocation.
  if (desc.lastRangeIsBoundless && desc.bindingCount > 0) {
    flags.assign(bindings.size(), 0);
    flags.back() = VK_DESCRIPTOR_BINDING_PARTIALLY_BOUND_BIT | VK_DESCRIPTOR_BINDING_VARIABLE_DESCRIPTOR_COUNT_BIT;
    flagsInfo.bindingCount = uint32_t(flags.size());
    flagsInfo.pBindingFlags = flags.data();
    info.pNext = &flagsInfo;
  }
  vkSucceeded("vkCreateDescriptorSetLayout", vkCreateDescriptorSetLayout(device->device, &info, nullptr, &layout));
}

VulkanDescriptorSetLayout::~VulkanDescriptorSetLayout() {
  if (layout != VK_NULL_HANDLE) {
    vkDestroyDescriptorSetLayout(device->device, layout, nullptr);
  }
}

// The pool is sized for this one set. Ranges of the same type are summed, so two texture ranges of
// 4 and 2 descriptors need one pool entry of 6.
VulkanDescriptorSet::VulkanDescriptorSet(VulkanDevice* owner, const RenderDescriptorSetSpec& desc) : device(owner) {
  std::map<VkDescriptorType, uint32_t> counts;
  const bool boundless = desc.lastRangeIsBoundless && desc.bindingCount > 0;
  uint32_t variableCount = 0;
  uint32_t sizedRanges = desc.bindingCount;
  if (boundless) {
    // The pool and the allocation use the requested size instead of the range's own count, with
    // zero raised to 1. The loop below then leaves this range out so that it is not counted twice.
    variableCount = desc.boundlessRangeSize != 0 ? desc.boundlessRangeSize : 1;
    counts[toVkDescriptorType(desc.bindings[desc.bindingCount - 1].kind)] += variableCount;
    sizedRanges--;
  }
  for (uint32_t i = 0; i < sizedRanges; i++) {
    counts[toVkDescriptorType(desc.bindings[i].kind)] += desc.bindings[i].count;
  }
  setLayout = std::make_unique<VulkanDescriptorSetLayout>(device, desc);
  slots.resize(setLayout->bindingOfSlot.size());

  auto& sizes = scratchList<VkDescriptorPoolSize>();
  for (const auto& [type, count] : counts) {
    sizes.push_back({type, count});
  }
  descriptorPool = device->createDescriptorPoolFromSizes(sizes);
  if (descriptorPool == VK_NULL_HANDLE) {
    return;
  }
  VkDescriptorSetAllocateInfo info = {VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO};
  info.descriptorPool = descriptorPool;
  info.descriptorSetCount = 1;
  info.pSetLayouts = &setLayout->layout;
  VkDescriptorSetVariableDescriptorCountAllocateInfo variableInfo = {
      VK_STRUCTURE_TYPE_DESCRIPTOR_SET_VARIABLE_DESCRIPTOR_COUNT_ALLOCATE_INFO};
  if (boundless) {
    variableInfo.descriptorSetCount = 1;
    variableInfo.pDescriptorCounts = &variableCount;
    info.pNext = &variableInfo;
  }
  vkSucceeded("vkAllocateDescriptorSets", vkAllocateDescriptorSets(device->device, &info, &descriptorSet));
}

// Destroying the pool also frees the set allocated from it, so the set needs no call of its own.
VulkanDescriptorSet::~VulkanDescriptorSet() {
  if (descriptorPool != VK_NULL_HANDLE) {
    vkDestroyDescriptorPool(device->device, descriptorPool, nullptr);
  }
}

// Records the new content and returns true when a write is needed. An index past the last slot is
// turned down here, which lets writeDescriptor index its tables unchecked. The caller must write
// after a true result, since the slot already counts as up to date.
bool VulkanDescriptorSet::changesSlot(uint32_t descriptorIndex, const SlotContent& content) {
  if (descriptorSet == VK_NULL_HANDLE || descriptorIndex >= slots.size()) {
    return false;
  }
  if (slots[descriptorIndex] == content) {
    return false;
  }
  slots[descriptorIndex] = content;
  return true;
}

void VulkanDescriptorSet::writeDescriptor(uint32_t descriptorIndex, const VkDescriptorBufferInfo* bufferInfo,
                                          const VkDescriptorImageInfo* imageInfo, const VkBufferView* texelBufferView,
                                          const VkWriteDescriptorSetAccelerationStructureKHR* structures) {
  // The descriptor type decides which of the info pointers Vulkan reads, so the others may be
  // null.
  const uint32_t binding = setLayout->bindingOfSlot[descriptorIndex];
  VkWriteDescriptorSet write = {VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET};
  write.dstSet = descriptorSet;
  write.dstBinding = setLayout->bindings[binding].binding;
  write.dstArrayElement = descriptorIndex - setLayout->firstIndexOfSlot[descriptorIndex];
  write.descriptorCount = 1;
  write.descriptorType = setLayout->bindings[binding].descriptorType;
  write.pBufferInfo = bufferInfo;
  write.pImageInfo = imageInfo;
  write.pTexelBufferView = texelBufferView;
  write.pNext = structures;
  vkUpdateDescriptorSets(device->device, 1, &write, 0, nullptr);
  writeCount++;
}

// A formatted view is bound through its texel buffer view, so the offset stays 0 and a structured
// view passed beside it is ignored. With a structured view alone, firstElement 16 and stride 16 in
// a 1024-byte buffer give offset 256 and range 768.
void VulkanDescriptorSet::setBuffer(uint32_t descriptorIndex, const RenderBuffer* buffer, uint64_t bufferSize,
                                    const RenderBufferStructuredView* structuredView,
                                    const RenderBufferFormattedView* formattedView) {
  if (buffer == nullptr) {
    return;
  }
  const auto* vulkanBuffer = static_cast<const VulkanBuffer*>(buffer);
  const auto* view = static_cast<const VulkanBufferFormattedView*>(formattedView);
  VkDescriptorBufferInfo info = {vulkanBuffer->buffer, 0, 0};
  if (structuredView != nullptr && view == nullptr) {
    info.offset = uint64_t(structuredView->firstElement) * structuredView->structureByteStride;
  }
  // The whole buffer from the view's first element on, unless the caller names a size.
  info.range = bufferSize != 0 ? bufferSize : vulkanBuffer->desc.size - std::min(info.offset, vulkanBuffer->desc.size);
  const SlotContent content{vulkanBuffer->generation, view != nullptr ? view->generation : 0, info.range, info.offset};
  if (!changesSlot(descriptorIndex, content)) {
    return;
  }
  writeDescriptor(descriptorIndex, &info, nullptr, view != nullptr ? &view->bufferView : nullptr);
}

// Without a view the texture's default view is bound. The state is part of the slot content
// because it selects the image layout: the same texture in another state needs a new write.
void VulkanDescriptorSet::setTexture(uint32_t descriptorIndex, const RenderTexture* texture,
                                     RenderTextureState textureState, const RenderTextureView* textureView) {
  if (texture == nullptr) {
    return;
  }
  const auto* vulkanTexture = static_cast<const VulkanTexture*>(texture);
  const auto* view = static_cast<const VulkanTextureView*>(textureView);
  const VkDescriptorImageInfo info = {VK_NULL_HANDLE, view != nullptr ? view->imageView : vulkanTexture->defaultView,
                                      toVkImageLayout(textureState)};
  const SlotContent content{vulkanTexture->generation, view != nullptr ? view->generation : 0, uint64_t(textureState),
                            0};
  if (!changesSlot(descriptorIndex, content)) {
    return;
  }
  writeDescriptor(descriptorIndex, nullptr, &info, nullptr);
}

void VulkanDescriptorSet::setSampler(uint32_t descriptorIndex, const RenderSampler* sampler) {
  if (sampler == nullptr) {
    return;
  }
  const auto* vulkanSampler = static_cast<const VulkanSampler*>(sampler);
  const VkDescriptorImageInfo info = {vulkanSampler->sampler, VK_NULL_HANDLE, VK_IMAGE_LAYOUT_UNDEFINED};
  if (!changesSlot(descriptorIndex, {vulkanSampler->generation, 0, 0, 0})) {
    return;
  }
  writeDescriptor(descriptorIndex, nullptr, &info, nullptr);
}

// The write record has no info pointer for acceleration structures, so the handle travels in a
// chained record. That record may live on the stack because vkUpdateDescriptorSets reads it before
// returning.
void VulkanDescriptorSet::setAccelerationStructure(uint32_t descriptorIndex,
                                                   const RenderAccelerationStructure* structure) {
  if (structure == nullptr) {
    return;
  }
  const auto* vulkanStructure = static_cast<const VulkanAccelerationStructure*>(structure);
  if (!changesSlot(descriptorIndex, {vulkanStructure->generation, 0, 0, 0})) {
    return;
  }
  VkWriteDescriptorSetAccelerationStructureKHR record = {
      VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET_ACCELERATION_STRUCTURE_KHR};
  record.accelerationStructureCount = 1;
  record.pAccelerationStructures = &vulkanStructure->structure;
  writeDescriptor(descriptorIndex, nullptr, nullptr, nullptr, &record);
}

std::unique_ptr<RenderDescriptorSet> VulkanDevice::createDescriptorSet(const RenderDescriptorSetSpec& desc) {
  return std::make_unique<VulkanDescriptorSet>(this, desc);
}

}  // namespace Vyre
