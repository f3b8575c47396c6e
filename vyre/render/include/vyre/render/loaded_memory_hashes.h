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

  // What the game's CPU made of a copy of guest memory since the load, judged over the
  // blocks the copy covers whole. A picture written whole may share the blocks of a
  // cleared area (one word throughout) with the picture the load left, never one with
  // more in it: that is still the load's picture, with a few of the game's writes over it
  // where other blocks differ.
  enum class Writes {
    None,   // no block differs from what the load left (or none is covered whole)
    Part,   // some blocks differ, and another still holds what the load left
    Whole,  // some blocks differ, and every other holds a single word throughout
  };

  // The hashes of the `size` bytes of guest memory now, block by block (a last partial
  // block is left out).
  void take(const uint8_t* rdram, uint32_t size);
  // The blocks that [address, address + size) touches hashed again, when hashes were
  // taken: what the renderer itself wrote there (framebuffers rendered to RAM) is no write
  // of the game's CPU.
  void retake(const uint8_t* rdram, uint32_t address, uint64_t size);
  void clear() { hashes_ = {}; }
  bool empty() const { return hashes_.empty(); }
  // What the game's CPU wrote of `bytes`, a copy of guest memory from `address` on.
  Writes writesSinceLoad(uint32_t address, std::span<const uint8_t> bytes) const;

 private:
  std::vector<uint64_t> hashes_;
};

}  // namespace Vyre
