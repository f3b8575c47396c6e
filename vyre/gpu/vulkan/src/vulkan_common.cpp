/*
 * Reports failed Vulkan calls on standard error and numbers resource generations atomically from
 * 1, leaving 0 unused.
 */
#include "vyre/gpu/vulkan/vulkan_common.h"

#include <atomic>
#include <cstdio>

namespace Vyre {

void printVkFailure(const char* call, VkResult result) {
  std::fprintf(stderr, "%s failed with error code 0x%X.\n", call, static_cast<unsigned>(result));
}

uint64_t nextResourceGeneration() {
  static std::atomic<uint64_t> generation{0};
  return ++generation;
}

}  // namespace Vyre
