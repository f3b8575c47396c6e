/*
 * Keeps a hash of each block of guest memory as loaded, to tell later whether a range was since
 * written not at all, in part or whole.
 */
#include "vyre/render/loaded_memory_hashes.h"

#include <algorithm>
#include <cstring>

#define XXH_STATIC_LINKING_ONLY
#include <xxhash.h>

namespace Vyre {

void LoadedMemoryHashes::take(const uint8_t* rdram, uint32_t size) {
  // A tail shorter than a block gets no hash.
  hashes_.resize(size / kBlockBytes);
  for (size_t block = 0; block < hashes_.size(); block++) {
    hashes_[block] = XXH3_64bits(rdram + block * kBlockBytes, kBlockBytes);
  }
}

void LoadedMemoryHashes::retake(const uint8_t* rdram, uint32_t address, uint64_t size) {
  // Clamped to the hashed blocks; a block the range merely touches is hashed again in full.
  const uint64_t end = std::min(uint64_t{address} + size, uint64_t{hashes_.size()} * kBlockBytes);
  for (uint64_t block = address / kBlockBytes; block * kBlockBytes < end; block++) {
    hashes_[block] = XXH3_64bits(rdram + block * kBlockBytes, kBlockBytes);
  }
}

namespace {

// Whether the block holds one word throughout, as a fill leaves it.
bool singleWord(const uint8_t* block) {
  for (uint32_t i = 4; i < LoadedMemoryHashes::kBlockBytes; i += 4) {
    if (std::memcmp(block, block + i, 4) != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

LoadedMemoryHashes::Writes LoadedMemoryHashes::writesSinceLoad(uint32_t address, std::span<const uint8_t> bytes) const {
  const uint64_t end = uint64_t{address} + bytes.size();
  bool changed = false, loadedPicture = false;
  // Starts at the first block wholly inside the range, as a partly covered one can't be hashed
  // from the copy.
  for (uint64_t block = (uint64_t{address} + kBlockBytes - 1) / kBlockBytes;
       block < hashes_.size() && (block + 1) * kBlockBytes <= end; block++) {
    const uint8_t* copy = bytes.data() + (block * kBlockBytes - address);
    if (XXH3_64bits(copy, kBlockBytes) != hashes_[block]) {
      changed = true;
    } else if (!loadedPicture && !singleWord(copy)) {
      // An unchanged block of one repeated word is no sign of a loaded picture, so it doesn't turn
      // Whole into Part.
      loadedPicture = true;
    }
  }
  return !changed ? Writes::None : loadedPicture ? Writes::Part : Writes::Whole;
}

}  // namespace Vyre
