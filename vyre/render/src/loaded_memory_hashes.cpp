#include "vyre/render/loaded_memory_hashes.h"

#include <algorithm>

#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>

namespace Vyre {

void LoadedMemoryHashes::take(const uint8_t* rdram, uint32_t size) {
  hashes_.resize(size / kBlockBytes);
  for (size_t block = 0; block < hashes_.size(); block++) {
    hashes_[block] = XXH3_64bits(rdram + block * kBlockBytes, kBlockBytes);
  }
}

void LoadedMemoryHashes::retake(const uint8_t* rdram, uint32_t address, uint64_t size) {
  const uint64_t end = std::min(uint64_t{address} + size, uint64_t{hashes_.size()} * kBlockBytes);
  for (uint64_t block = address / kBlockBytes; block * kBlockBytes < end; block++) {
    hashes_[block] = XXH3_64bits(rdram + block * kBlockBytes, kBlockBytes);
  }
}

bool LoadedMemoryHashes::changedSinceLoad(uint32_t address, std::span<const uint8_t> bytes) const {
  const uint64_t end = uint64_t{address} + bytes.size();
  for (uint64_t block = (uint64_t{address} + kBlockBytes - 1) / kBlockBytes;
       block < hashes_.size() && (block + 1) * kBlockBytes <= end; block++) {
    if (XXH3_64bits(bytes.data() + (block * kBlockBytes - address), kBlockBytes) != hashes_[block]) {
      return true;
    }
  }
  return false;
}

}  // namespace Vyre
