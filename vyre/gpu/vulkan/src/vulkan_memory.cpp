#include "vyre/gpu/vulkan/vulkan_memory.h"

#include <algorithm>

namespace Vyre {

struct VulkanMemoryBlock {
  VkDeviceMemory memory = VK_NULL_HANDLE;
  VkDeviceSize size = 0;
  uint32_t memoryType = 0;
  bool dedicated = false;
  std::map<VkDeviceSize, VkDeviceSize> freeRanges;  // offset -> length
  uint32_t liveAllocations = 0;
  uint32_t mapCount = 0;
  uint8_t* mapped = nullptr;
};

struct VulkanMemoryPool {
  uint32_t memoryType = 0;
  uint32_t minBlockCount = 0;
  uint32_t maxBlockCount = 0;
  std::vector<std::unique_ptr<VulkanMemoryBlock>> blocks;
};

namespace {

VkDeviceSize alignUp(VkDeviceSize value, VkDeviceSize alignment) {
  return (value + alignment - 1) / alignment * alignment;
}

struct AccessFlags {
  VkMemoryPropertyFlags required;
  VkMemoryPropertyFlags preferred;
};

AccessFlags flagsFor(VulkanMemoryAccess access) {
  constexpr VkMemoryPropertyFlags host = VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT;
  switch (access) {
    case VulkanMemoryAccess::HOST_SEQUENTIAL_WRITE:
      return {host, 0};
    case VulkanMemoryAccess::HOST_RANDOM_ACCESS:
      return {host, VK_MEMORY_PROPERTY_HOST_CACHED_BIT};
    case VulkanMemoryAccess::DEVICE_LOCAL:
      break;
  }
  return {0, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT};
}

// Takes `size` bytes aligned to `alignment` from the block's free ranges (first fit).
bool takeRange(VulkanMemoryBlock& block, VkDeviceSize size, VkDeviceSize alignment, VkDeviceSize& offset) {
  for (auto it = block.freeRanges.begin(); it != block.freeRanges.end(); ++it) {
    const VkDeviceSize start = it->first;
    const VkDeviceSize end = start + it->second;
    const VkDeviceSize aligned = alignUp(start, alignment);
    if (aligned + size > end) {
      continue;
    }
    block.freeRanges.erase(it);
    if (aligned > start) {
      block.freeRanges.emplace(start, aligned - start);
    }
    if (aligned + size < end) {
      block.freeRanges.emplace(aligned + size, end - (aligned + size));
    }
    offset = aligned;
    block.liveAllocations++;
    return true;
  }
  return false;
}

void returnRange(VulkanMemoryBlock& block, VkDeviceSize offset, VkDeviceSize size) {
  auto next = block.freeRanges.lower_bound(offset);
  if (next != block.freeRanges.end() && next->first == offset + size) {
    size += next->second;
    next = block.freeRanges.erase(next);
  }
  if (next != block.freeRanges.begin()) {
    auto previous = std::prev(next);
    if (previous->first + previous->second == offset) {
      previous->second += size;
      block.liveAllocations--;
      return;
    }
  }
  block.freeRanges.emplace(offset, size);
  block.liveAllocations--;
}

}  // namespace

VulkanMemoryAllocator::VulkanMemoryAllocator(VkPhysicalDevice physicalDevice, VkDevice logicalDevice,
                                             bool withDeviceAddresses)
    : device(logicalDevice), deviceAddresses(withDeviceAddresses) {
  vkGetPhysicalDeviceMemoryProperties(physicalDevice, &properties);
  VkPhysicalDeviceProperties deviceProperties;
  vkGetPhysicalDeviceProperties(physicalDevice, &deviceProperties);
  granularity = std::max<VkDeviceSize>(1, deviceProperties.limits.bufferImageGranularity);
  blocksByType.resize(properties.memoryTypeCount);
}

VulkanMemoryAllocator::~VulkanMemoryAllocator() {
  auto release = [this](std::vector<std::unique_ptr<VulkanMemoryBlock>>& blocks) {
    for (auto& block : blocks) {
      vkFreeMemory(device, block->memory, nullptr);
    }
    blocks.clear();
  };
  for (auto& blocks : blocksByType) {
    release(blocks);
  }
  release(dedicatedBlocks);
  for (auto& pool : pools) {
    release(pool->blocks);
  }
}

uint32_t VulkanMemoryAllocator::findMemoryType(uint32_t typeBits, VulkanMemoryAccess access) const {
  const AccessFlags flags = flagsFor(access);
  uint32_t fallback = UINT32_MAX;
  for (uint32_t i = 0; i < properties.memoryTypeCount; i++) {
    const VkMemoryPropertyFlags typeFlags = properties.memoryTypes[i].propertyFlags;
    if (!(typeBits & (1u << i)) || (typeFlags & flags.required) != flags.required) {
      continue;
    }
    if ((typeFlags & flags.preferred) == flags.preferred) {
      return i;
    }
    if (fallback == UINT32_MAX) {
      fallback = i;
    }
  }
  return fallback;
}

VkResult VulkanMemoryAllocator::newBlock(uint32_t memoryType, VkDeviceSize size, bool dedicated,
                                         std::unique_ptr<VulkanMemoryBlock>& block) {
  VkMemoryAllocateInfo info = {VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO};
  info.allocationSize = size;
  info.memoryTypeIndex = memoryType;
  VkMemoryAllocateFlagsInfo flags = {VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_FLAGS_INFO};
  if (deviceAddresses) {
    flags.flags = VK_MEMORY_ALLOCATE_DEVICE_ADDRESS_BIT;
    info.pNext = &flags;
  }
  VkDeviceMemory memory = VK_NULL_HANDLE;
  const VkResult result = vkAllocateMemory(device, &info, nullptr, &memory);
  if (result != VK_SUCCESS) {
    return result;
  }
  block = std::make_unique<VulkanMemoryBlock>();
  block->memory = memory;
  block->size = size;
  block->memoryType = memoryType;
  block->dedicated = dedicated;
  block->freeRanges.emplace(0, size);
  return VK_SUCCESS;
}

VkResult VulkanMemoryAllocator::allocateFrom(std::vector<std::unique_ptr<VulkanMemoryBlock>>& blocks,
                                             uint32_t memoryType, const VkMemoryRequirements& requirements,
                                             VkDeviceSize alignment, uint32_t maxBlockCount,
                                             VulkanAllocation& allocation) {
  auto fill = [&](VulkanMemoryBlock& block, VkDeviceSize offset) {
    allocation.block = &block;
    allocation.memory = block.memory;
    allocation.offset = offset;
    allocation.size = requirements.size;
    allocation.memoryType = memoryType;
  };
  VkDeviceSize offset = 0;
  for (auto& block : blocks) {
    if (takeRange(*block, requirements.size, alignment, offset)) {
      fill(*block, offset);
      return VK_SUCCESS;
    }
  }
  if (maxBlockCount != 0 && blocks.size() >= maxBlockCount) {
    return VK_ERROR_OUT_OF_DEVICE_MEMORY;
  }
  std::unique_ptr<VulkanMemoryBlock> block;
  const VkResult result =
      newBlock(memoryType, std::max(kBlockSize, alignUp(requirements.size, alignment)), false, block);
  if (result != VK_SUCCESS) {
    return result;
  }
  takeRange(*block, requirements.size, alignment, offset);
  fill(*block, offset);
  blocks.push_back(std::move(block));
  return VK_SUCCESS;
}

VkResult VulkanMemoryAllocator::allocate(const VkMemoryRequirements& requirements, const VulkanMemoryRequest& request,
                                         VulkanAllocation& allocation) {
  std::lock_guard lock(mutex);
  const VkDeviceSize alignment = std::max({requirements.alignment, granularity, request.minAlignment});
  if (request.pool != nullptr) {
    if (!(requirements.memoryTypeBits & (1u << request.pool->memoryType))) {
      return VK_ERROR_FEATURE_NOT_PRESENT;
    }
    return allocateFrom(request.pool->blocks, request.pool->memoryType, requirements, alignment,
                        request.pool->maxBlockCount, allocation);
  }
  const uint32_t memoryType = findMemoryType(requirements.memoryTypeBits, request.access);
  if (memoryType == UINT32_MAX) {
    return VK_ERROR_FEATURE_NOT_PRESENT;
  }
  if (request.dedicated || requirements.size > kBlockSize / 2) {
    std::unique_ptr<VulkanMemoryBlock> block;
    const VkResult result = newBlock(memoryType, requirements.size, true, block);
    if (result != VK_SUCCESS) {
      return result;
    }
    VkDeviceSize offset = 0;
    takeRange(*block, requirements.size, 1, offset);
    allocation = {block.get(), block->memory, 0, requirements.size, memoryType};
    dedicatedBlocks.push_back(std::move(block));
    return VK_SUCCESS;
  }
  return allocateFrom(blocksByType[memoryType], memoryType, requirements, alignment, 0, allocation);
}

void VulkanMemoryAllocator::releaseEmptyBlocks(std::vector<std::unique_ptr<VulkanMemoryBlock>>& blocks, size_t keep) {
  size_t empty = 0;
  for (auto it = blocks.begin(); it != blocks.end();) {
    VulkanMemoryBlock& block = **it;
    if (block.liveAllocations == 0 && ++empty > keep) {
      if (block.mapped != nullptr) {
        vkUnmapMemory(device, block.memory);
      }
      vkFreeMemory(device, block.memory, nullptr);
      it = blocks.erase(it);
    } else {
      ++it;
    }
  }
}

void VulkanMemoryAllocator::free(VulkanAllocation& allocation) {
  if (allocation.block == nullptr) {
    return;
  }
  std::lock_guard lock(mutex);
  VulkanMemoryBlock* block = allocation.block;
  returnRange(*block, allocation.offset, allocation.size);
  allocation = {};
  if (block->liveAllocations != 0) {
    return;
  }
  if (block->dedicated) {
    releaseEmptyBlocks(dedicatedBlocks, 0);
    return;
  }
  for (auto& pool : pools) {
    for (auto& poolBlock : pool->blocks) {
      if (poolBlock.get() == block) {
        releaseEmptyBlocks(pool->blocks, std::max<size_t>(pool->minBlockCount, 1));
        return;
      }
    }
  }
  // One empty block per memory type stays for the next allocation.
  releaseEmptyBlocks(blocksByType[block->memoryType], 1);
}

VkResult VulkanMemoryAllocator::map(const VulkanAllocation& allocation, void** data) {
  *data = nullptr;
  if (allocation.block == nullptr) {
    return VK_ERROR_MEMORY_MAP_FAILED;
  }
  std::lock_guard lock(mutex);
  VulkanMemoryBlock& block = *allocation.block;
  if (block.mapped == nullptr) {
    void* base = nullptr;
    const VkResult result = vkMapMemory(device, block.memory, 0, VK_WHOLE_SIZE, 0, &base);
    if (result != VK_SUCCESS) {
      return result;
    }
    block.mapped = static_cast<uint8_t*>(base);
  }
  block.mapCount++;
  *data = block.mapped + allocation.offset;
  return VK_SUCCESS;
}

void VulkanMemoryAllocator::unmap(const VulkanAllocation& allocation) {
  if (allocation.block == nullptr) {
    return;
  }
  std::lock_guard lock(mutex);
  VulkanMemoryBlock& block = *allocation.block;
  if (block.mapCount > 0 && --block.mapCount == 0) {
    vkUnmapMemory(device, block.memory);
    block.mapped = nullptr;
  }
}

VkResult VulkanMemoryAllocator::createPool(uint32_t memoryType, uint32_t minBlockCount, uint32_t maxBlockCount,
                                           VulkanMemoryPool** pool) {
  *pool = nullptr;
  auto created = std::make_unique<VulkanMemoryPool>();
  created->memoryType = memoryType;
  created->minBlockCount = minBlockCount;
  created->maxBlockCount = maxBlockCount;
  for (uint32_t i = 0; i < minBlockCount; i++) {
    std::unique_ptr<VulkanMemoryBlock> block;
    const VkResult result = newBlock(memoryType, kBlockSize, false, block);
    if (result != VK_SUCCESS) {
      for (auto& made : created->blocks) {
        vkFreeMemory(device, made->memory, nullptr);
      }
      return result;
    }
    created->blocks.push_back(std::move(block));
  }
  std::lock_guard lock(mutex);
  *pool = created.get();
  pools.push_back(std::move(created));
  return VK_SUCCESS;
}

void VulkanMemoryAllocator::destroyPool(VulkanMemoryPool* pool) {
  std::lock_guard lock(mutex);
  for (auto it = pools.begin(); it != pools.end(); ++it) {
    if (it->get() == pool) {
      releaseEmptyBlocks(pool->blocks, 0);
      pools.erase(it);
      return;
    }
  }
}

size_t VulkanMemoryAllocator::blockCount() const {
  std::lock_guard lock(mutex);
  size_t count = dedicatedBlocks.size();
  for (const auto& blocks : blocksByType) {
    count += blocks.size();
  }
  for (const auto& pool : pools) {
    count += pool->blocks.size();
  }
  return count;
}

}  // namespace Vyre
