// A small sub-allocator for buffers and images: device memory is taken from the
// driver in large blocks per memory type and handed out in aligned ranges. Custom
// pools keep blocks of their own (of one memory type, with block-count limits);
// dedicated requests get memory of their own. Host-visible blocks are mapped once,
// on first use, and stay mapped while any range of them is mapped. A request larger
// than the device's largest allocation or than every heap it could use fails with a
// message; when the preferred memory is full the next type that has what the
// request requires serves it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "vyre/gpu/vulkan/vulkan_common.h"

namespace Vyre {

class VulkanMemoryAllocator;
struct VulkanMemoryBlock;
struct VulkanMemoryPool;

enum class VulkanMemoryAccess : uint32_t {
  DEVICE_LOCAL,           // preferred device-local, nothing required
  HOST_SEQUENTIAL_WRITE,  // CPU writes, GPU reads
  HOST_RANDOM_ACCESS,     // GPU writes, CPU reads
};

struct VulkanMemoryRequest {
  VulkanMemoryAccess access = VulkanMemoryAccess::DEVICE_LOCAL;
  bool dedicated = false;
  VulkanMemoryPool* pool = nullptr;
  VkDeviceSize minAlignment = 0;
};

// The memory types a request may take, best first: those among `typeBits` with the
// flags the access requires, the ones that also have its preferred flags before the
// others, leaving out types whose heap is smaller than `size`.
std::vector<uint32_t> memoryTypeCandidates(const VkPhysicalDeviceMemoryProperties& properties, uint32_t typeBits,
                                           VulkanMemoryAccess access, VkDeviceSize size);
// Runs `attempt` on each candidate type in order until one succeeds: a type that is
// out of memory gives way to the next, any other failure ends the search. Answers the
// last result (out of device memory when there is no candidate).
VkResult firstFittingType(const std::vector<uint32_t>& candidates, const std::function<VkResult(uint32_t)>& attempt);

struct VulkanAllocation {
  VulkanMemoryBlock* block = nullptr;
  VkDeviceMemory memory = VK_NULL_HANDLE;
  VkDeviceSize offset = 0;
  VkDeviceSize size = 0;
  uint32_t memoryType = 0;
};

class VulkanMemoryAllocator {
 public:
  static constexpr VkDeviceSize kBlockSize = 64ull << 20;

  // With `deviceAddresses` every block can back buffers whose device address is taken.
  VulkanMemoryAllocator(VkPhysicalDevice physicalDevice, VkDevice device, bool deviceAddresses);
  ~VulkanMemoryAllocator();

  // The memory type for a request among `typeBits`, or UINT32_MAX.
  uint32_t findMemoryType(uint32_t typeBits, VulkanMemoryAccess access) const;

  VkResult allocate(const VkMemoryRequirements& requirements, const VulkanMemoryRequest& request,
                    VulkanAllocation& allocation);
  void free(VulkanAllocation& allocation);
  VkResult map(const VulkanAllocation& allocation, void** data);
  void unmap(const VulkanAllocation& allocation);
  // Binds a buffer or an image to its allocation. A block's memory is shared by many
  // resources, and the host's use of it (mapping) must not overlap a bind: both take
  // the allocator's lock.
  VkResult bind(VkBuffer buffer, const VulkanAllocation& allocation);
  VkResult bind(VkImage image, const VulkanAllocation& allocation);

  VkResult createPool(uint32_t memoryType, uint32_t minBlockCount, uint32_t maxBlockCount, VulkanMemoryPool** pool);
  void destroyPool(VulkanMemoryPool* pool);

  const VkPhysicalDeviceMemoryProperties& memoryProperties() const { return properties; }
  // Blocks currently taken from the driver (dedicated allocations included).
  size_t blockCount() const;
  // The largest single allocation the device allows (0: the device names none).
  VkDeviceSize maxAllocationSize() const { return maxAllocation; }

 private:
  VkResult allocateFrom(std::vector<std::unique_ptr<VulkanMemoryBlock>>& blocks, uint32_t memoryType,
                        const VkMemoryRequirements& requirements, VkDeviceSize alignment, uint32_t maxBlockCount,
                        VulkanAllocation& allocation);
  VkResult newBlock(uint32_t memoryType, VkDeviceSize size, bool dedicated, std::unique_ptr<VulkanMemoryBlock>& block);
  void releaseEmptyBlocks(std::vector<std::unique_ptr<VulkanMemoryBlock>>& blocks, size_t keep);

  VkDevice device;
  VkPhysicalDeviceMemoryProperties properties = {};
  VkDeviceSize granularity = 1;
  VkDeviceSize maxAllocation = 0;
  bool deviceAddresses;
  mutable std::mutex mutex;
  std::vector<std::vector<std::unique_ptr<VulkanMemoryBlock>>> blocksByType;
  std::vector<std::unique_ptr<VulkanMemoryBlock>> dedicatedBlocks;
  std::vector<std::unique_ptr<VulkanMemoryPool>> pools;
  // Blocks of destroyed pools that still held live ranges; each is released when its
  // last range is freed.
  std::vector<std::unique_ptr<VulkanMemoryBlock>> orphanedBlocks;
};

}  // namespace Vyre
