// Shared helpers of the Vulkan back end: the volk function table, the one form of
// failure message, and per-thread scratch lists that recording reuses.
#pragma once

#include <volk.h>

#include <cstdint>
#include <vector>

namespace Vyre {

// Prints "<call> failed with error code 0x<result>.\n" on standard error.
void printVkFailure(const char* call, VkResult result);

// True when result is VK_SUCCESS; otherwise prints the failure of `call`.
inline bool vkSucceeded(const char* call, VkResult result) {
  if (result == VK_SUCCESS) {
    return true;
  }
  printVkFailure(call, result);
  return false;
}

// A per-thread list of T, cleared (never freed) on every use: `Tag` keeps lists of
// one element type that are alive at the same time apart.
template <typename T, int Tag = 0>
std::vector<T>& scratchList() {
  thread_local std::vector<T> list;
  list.clear();
  return list;
}

// A fresh number for every resource object made in this process. Descriptor sets
// compare these to tell a rewrite of the same resource from a new one, even when
// the driver hands out a recycled handle.
uint64_t nextResourceGeneration();

}  // namespace Vyre
