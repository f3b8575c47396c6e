#pragma once

// Guest memory as a save state's load left it (with what the renderer wrote since), kept
// as the hashes of its blocks: what tells bytes the game's CPU wrote since the load from
// those the load brought.

#include <cstdint>
#include <span>
#include <vector>

namespace Vyre {

class LoadedMemoryHashes {
 public:
  static constexpr uint32_t kBlockBytes = 4096;

  // The hashes of the `size` bytes of guest memory now, block by block (a last partial
  // block is left out).
  void take(const uint8_t* rdram, uint32_t size);
  // The blocks that [address, address + size) touches hashed again, when hashes were
  // taken: what the renderer itself wrote there (framebuffers rendered to RAM) is no write
  // of the game's CPU.
  void retake(const uint8_t* rdram, uint32_t address, uint64_t size);
  void clear() { hashes_ = {}; }
  bool empty() const { return hashes_.empty(); }
  // Whether `bytes`, a copy of guest memory from `address` on, differ from what the load
  // left in a block they cover whole; false where they cover none.
  bool changedSinceLoad(uint32_t address, std::span<const uint8_t> bytes) const;

 private:
  std::vector<uint64_t> hashes_;
};

}  // namespace Vyre
