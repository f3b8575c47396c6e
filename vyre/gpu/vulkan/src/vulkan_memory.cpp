/*
 * Hands out ranges of Vulkan device memory, cut from large shared blocks, from a caller's pool, or
 * from a block of their own for big or dedicated requests. An allocation remembers its block and
 * offset; freeing it merges the range back into that block and may release the block to the
 * driver. Blocks have no destructor that frees their memory, so whoever drops one must call
 * vkFreeMemory first. One mutex guards the block lists, the free ranges and the map counts, and
 * the private helpers expect their caller to hold it when they touch these.
 */
#include "vyre/gpu/vulkan/vulkan_memory.h"

#include <algorithm>
#include <cstdio>

namespace Vyre {

struct VulkanMemoryBlock {
  VkDeviceMemory memory = VK_NULL_HANDLE;
  VkDeviceSize size = 0;
  uint32_t memoryType = 0;
  // Serves a single allocation and is listed in dedicatedBlocks, where it is released as soon as
  // that allocation is freed.
  bool dedicated = false;
  bool orphaned = false;                            // its pool was destroyed while it held live ranges
  std::map<VkDeviceSize, VkDeviceSize> freeRanges;  // offset -> length
  // Number of ranges handed out and not yet returned; the block may be released only at zero.
  uint32_t liveAllocations = 0;
  // Outstanding map() calls across all allocations in this block, since they share one mapping.
  uint32_t mapCount = 0;
  uint8_t* mapped = nullptr;
};

struct VulkanMemoryPool {
  uint32_t memoryType = 0;
  // Blocks made up front, and also how many empty ones the pool may keep after a free (at least
  // one).
  uint32_t minBlockCount = 0;
  // Zero means no limit.
  uint32_t maxBlockCount = 0;
  std::vector<std::unique_ptr<VulkanMemoryBlock>> blocks;
};

namespace {

// Rounds up by division, so the alignment need not be a power of two but must not be zero. For
// 1000 and 256: 1255 / 256 gives 4, times 256 is 1024.
VkDeviceSize alignUp(VkDeviceSize value, VkDeviceSize alignment) {
  return (value + alignment - 1) / alignment * alignment;
}

// A memory type lacking a required flag is rejected; one lacking a preferred flag is just tried
// later.
struct AccessFlags {
  VkMemoryPropertyFlags required;
  VkMemoryPropertyFlags preferred;
};

AccessFlags flagsFor(VulkanMemoryAccess access) {
  // Coherent memory is required for host access, so CPU writes need no explicit flush and reads no
  // invalidate.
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
    // The padding before the aligned start counts against the range. A range of 900 bytes at 100,
    // asked for 256 bytes aligned to 256, yields offset 256 and leaves 156 bytes at 100 and 488
    // bytes at 512.
    if (aligned + size > end) {
      continue;
    }
    // The iterator is dead after this, which is why start and end were copied out beforehand and
    // the loop is left by returning.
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

// Puts a range back and joins it with free neighbours, so that no two free ranges ever touch.
// Offset and size must be exactly those that takeRange gave out. Returning 256 bytes at 256
// between free ranges 100 (156 long) and 512 (488 long) first absorbs the later one, making 744,
// then extends the earlier one to 900.
void returnRange(VulkanMemoryBlock& block, VkDeviceSize offset, VkDeviceSize size) {
  auto next = block.freeRanges.lower_bound(offset);
  if (next != block.freeRanges.end() && next->first == offset + size) {
    size += next->second;
    next = block.freeRanges.erase(next);
  }
  // Here next is the first free range after the returned one, so the entry before it is the only
  // one that can end at offset.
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

bool outOfMemory(VkResult result) {
  return result == VK_ERROR_OUT_OF_DEVICE_MEMORY || result == VK_ERROR_OUT_OF_HOST_MEMORY;
}

}  // namespace

// Lists the usable memory types in the order to try them: those with the preferred flags first,
// then the rest, each group in the driver's own order. A type is usable if its bit is set in
// typeBits, it has the required flags and its heap's total size can hold the request; how full the
// heap is does not count here.
std::vector<uint32_t> memoryTypeCandidates(const VkPhysicalDeviceMemoryProperties& properties, uint32_t typeBits,
                                           VulkanMemoryAccess access, VkDeviceSize size) {
  const AccessFlags flags = flagsFor(access);
  std::vector<uint32_t> preferred, others;
  // The bound of 32 keeps the shift below within the width of typeBits.
  for (uint32_t i = 0; i < properties.memoryTypeCount && i < 32; i++) {
    const VkMemoryType& type = properties.memoryTypes[i];
    if (!(typeBits & (1u << i)) || (type.propertyFlags & flags.required) != flags.required ||
        properties.memoryHeaps[type.heapIndex].size < size) {
      continue;
    }
    ((type.propertyFlags & flags.preferred) == flags.preferred ? preferred : others).push_back(i);
  }
  preferred.insert(preferred.end(), others.begin(), others.end());
  return preferred;
}

// Moves on to the next type only when memory ran out; another error would not be cured by a
// different type and is returned at once. With no candidates the result is out of device memory.
VkResult firstFittingType(const std::vector<uint32_t>& candidates, const std::function<VkResult(uint32_t)>& attempt) {
  VkResult result = VK_ERROR_OUT_OF_DEVICE_MEMORY;
  for (uint32_t type : candidates) {
    result = attempt(type);
    if (!outOfMemory(result)) {
      return result;
    }
  }
  return result;
}

VulkanMemoryAllocator::VulkanMemoryAllocator(VkPhysicalDevice physicalDevice, VkDevice logicalDevice,
                                             bool withDeviceAddresses)
    : device(logicalDevice), deviceAddresses(withDeviceAddresses) {
  vkGetPhysicalDeviceMemoryProperties(physicalDevice, &properties);
  VkPhysicalDeviceProperties deviceProperties;
  vkGetPhysicalDeviceProperties(physicalDevice, &deviceProperties);
  // At least 1, so that alignUp never divides by zero.
  granularity = std::max<VkDeviceSize>(1, deviceProperties.limits.bufferImageGranularity);
  VkPhysicalDeviceMaintenance3Properties maintenance3 = {VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_MAINTENANCE_3_PROPERTIES};
  // The second initializer is pNext, so the query also fills maintenance3.
  VkPhysicalDeviceProperties2 properties2 = {VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PROPERTIES_2, &maintenance3};
  vkGetPhysicalDeviceProperties2(physicalDevice, &properties2);
  maxAllocation = maintenance3.maxMemoryAllocationSize;
  // One list per memory type, indexed directly by the type's number.
  blocksByType.resize(properties.memoryTypeCount);
}

// Frees blocks whether or not ranges in them are still live, so no resource bound to this memory
// may be used afterwards. Freeing memory also ends its mapping, so nothing is unmapped here.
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
  release(orphanedBlocks);
  for (auto& pool : pools) {
    release(pool->blocks);
  }
}

// Passes size 0 so that no heap is ruled out by its size; UINT32_MAX means no type fits the bits
// and flags.
uint32_t VulkanMemoryAllocator::findMemoryType(uint32_t typeBits, VulkanMemoryAccess access) const {
  const std::vector<uint32_t> candidates = memoryTypeCandidates(properties, typeBits, access, 0);
  return candidates.empty() ? UINT32_MAX : candidates.front();
}

// Allocates device memory and wraps it in a block that is one free range. It changes none of the
// allocator's lists; the caller files the block, and on failure the block pointer stays as it was.
VkResult VulkanMemoryAllocator::newBlock(uint32_t memoryType, VkDeviceSize size, bool dedicated,
                                         std::unique_ptr<VulkanMemoryBlock>& block) {
  VkMemoryAllocateInfo info = {VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO};
  info.allocationSize = size;
  info.memoryTypeIndex = memoryType;
  // Lives outside the branch because info.pNext may point to it when vkAllocateMemory runs.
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

// Tries the existing blocks in order, then adds a new one unless the limit is reached. The
// allocation is written only on success.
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
  // Cannot fail: the new block is one free range from 0, and offset 0 meets any alignment.
  takeRange(*block, requirements.size, alignment, offset);
  fill(*block, offset);
  blocks.push_back(std::move(block));
  return VK_SUCCESS;
}

VkResult VulkanMemoryAllocator::allocate(const VkMemoryRequirements& requirements, const VulkanMemoryRequest& request,
                                         VulkanAllocation& allocation) {
  std::lock_guard lock(mutex);
  // Using the granularity for each suballocation starts it on a new page of that size, so a buffer
  // and an image in one block never share a page, as Vulkan demands of linear and optimal
  // resources.
  const VkDeviceSize alignment = std::max({requirements.alignment, granularity, request.minAlignment});
  if (maxAllocation != 0 && requirements.size > maxAllocation) {
    std::fprintf(stderr, "The device cannot allocate %llu bytes at once (its largest allocation is %llu bytes).\n",
                 static_cast<unsigned long long>(requirements.size), static_cast<unsigned long long>(maxAllocation));
    return VK_ERROR_OUT_OF_DEVICE_MEMORY;
  }
  auto tooLargeForEveryHeap = [&] {
    std::fprintf(stderr, "No memory heap the allocation may use holds %llu bytes.\n",
                 static_cast<unsigned long long>(requirements.size));
    return VK_ERROR_OUT_OF_DEVICE_MEMORY;
  };
  // A pool fixes the memory type, so the request's access and dedicated settings play no part on
  // this path.
  if (request.pool != nullptr) {
    const uint32_t memoryType = request.pool->memoryType;
    if (!(requirements.memoryTypeBits & (1u << memoryType))) {
      return VK_ERROR_FEATURE_NOT_PRESENT;
    }
    if (properties.memoryHeaps[properties.memoryTypes[memoryType].heapIndex].size < requirements.size) {
      return tooLargeForEveryHeap();
    }
    return allocateFrom(request.pool->blocks, memoryType, requirements, alignment, request.pool->maxBlockCount,
                        allocation);
  }
  const std::vector<uint32_t> candidates =
      memoryTypeCandidates(properties, requirements.memoryTypeBits, request.access, requirements.size);
  if (candidates.empty()) {
    // Asking again without the size tells the two causes apart: no type with the right flags at
    // all, or such types whose heaps are too small.
    if (findMemoryType(requirements.memoryTypeBits, request.access) == UINT32_MAX) {
      return VK_ERROR_FEATURE_NOT_PRESENT;
    }
    return tooLargeForEveryHeap();
  }
  // Device-local memory is preferred, not required: when its heap is full the
  // request goes to the next type (for host access, the next host-visible one).
  return firstFittingType(candidates, [&](uint32_t memoryType) {
    // Requests above half a block get their own memory, since two of them could not share one
    // block anyway.
    if (request.dedicated || requirements.size > kBlockSize / 2) {
      std::unique_ptr<VulkanMemoryBlock> block;
      const VkResult result = newBlock(memoryType, requirements.size, true, block);
      if (result != VK_SUCCESS) {
        return result;
      }
      VkDeviceSize offset = 0;
      // Marks the whole block as taken with one live allocation, so free() can treat it like any
      // other block.
      takeRange(*block, requirements.size, 1, offset);
      allocation = {block.get(), block->memory, 0, requirements.size, memoryType};
      dedicatedBlocks.push_back(std::move(block));
      return VK_SUCCESS;
    }
    return allocateFrom(blocksByType[memoryType], memoryType, requirements, alignment, 0, allocation);
  });
}

// Releases empty blocks beyond the first `keep` in list order; blocks in use are not counted. With
// three empty blocks and keep 1, the first stays and the other two go.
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

// Returns the range and, if that emptied the block, trims the list that holds it. Resetting the
// allocation makes a second free of the same object do nothing, but a copy of it would still point
// to the block.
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
  if (block->orphaned) {
    releaseEmptyBlocks(orphanedBlocks, 0);
    return;
  }
  // Blocks carry no link to their pool, so it is found by searching. The loop must return right
  // after the trimming, which may have erased the entry it is standing on.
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

// Vulkan does not allow mapping a memory object that is already mapped, so the whole block is
// mapped once and each caller gets a pointer at its own offset. Each successful call needs one
// unmap(). The memory type must be host visible.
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
  // The mapping stays until the last user in the block is done; with two maps outstanding the
  // first unmap just lowers the count to 1.
  if (block.mapCount > 0 && --block.mapCount == 0) {
    vkUnmapMemory(device, block.memory);
    block.mapped = nullptr;
  }
}

VkResult VulkanMemoryAllocator::bind(VkBuffer buffer, const VulkanAllocation& allocation) {
  std::lock_guard lock(mutex);
  return vkBindBufferMemory(device, buffer, allocation.memory, allocation.offset);
}

VkResult VulkanMemoryAllocator::bind(VkImage image, const VulkanAllocation& allocation) {
  std::lock_guard lock(mutex);
  return vkBindImageMemory(device, image, allocation.memory, allocation.offset);
}

// Makes the minimum number of blocks up front, before taking the lock, as newBlock touches no
// shared list. If one fails, those already made are freed and the caller's pool pointer stays
// null.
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

// Unlinks the pool and releases its empty blocks; a pointer that is not in the list is ignored.
void VulkanMemoryAllocator::destroyPool(VulkanMemoryPool* pool) {
  std::lock_guard lock(mutex);
  for (auto it = pools.begin(); it != pools.end(); ++it) {
    if (it->get() != pool) {
      continue;
    }
    releaseEmptyBlocks(pool->blocks, 0);
    if (!pool->blocks.empty()) {
      // Ranges of the pool are still in use: their blocks outlive the pool, so that
      // the owners' frees still find them, and go when their last range does.
      uint32_t live = 0;
      for (auto& block : pool->blocks) {
        live += block->liveAllocations;
        // Steers a later free() to orphanedBlocks, as the search through the pools would no longer
        // find this block.
        block->orphaned = true;
        orphanedBlocks.push_back(std::move(block));
      }
      std::fprintf(stderr,
                   "A memory pool was destroyed with %u allocations still live; their memory is released when "
                   "they are freed.\n",
                   live);
    }
    pools.erase(it);
    return;
  }
}

// Counts device memory objects, not allocations, so empty blocks kept for reuse are included.
size_t VulkanMemoryAllocator::blockCount() const {
  std::lock_guard lock(mutex);
  size_t count = dedicatedBlocks.size() + orphanedBlocks.size();
  for (const auto& blocks : blocksByType) {
    count += blocks.size();
  }
  for (const auto& pool : pools) {
    count += pool->blocks.size();
  }
  return count;
}

}  // namespace Vyre
