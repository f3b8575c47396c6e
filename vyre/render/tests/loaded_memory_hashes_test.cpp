// What counts as written since a load: the bytes of a block the copy covers whole
// differ from those the load left. A write into a block the copy covers only in part
// is not seen, the copy's bytes are what is compared, not guest memory's, and what the
// renderer wrote is taken into the hashes.
#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "vyre/render/loaded_memory_hashes.h"

namespace Vyre {
namespace {

constexpr uint32_t kBlock = LoadedMemoryHashes::kBlockBytes;

TEST(LoadedMemoryHashes, ACopyDiffersWhereABlockItCoversWholeChanged) {
  std::vector<uint8_t> memory(16 * kBlock);
  for (size_t i = 0; i < memory.size(); i++) {
    memory[i] = static_cast<uint8_t>(i * 7 + i / 251);
  }
  LoadedMemoryHashes hashes;
  EXPECT_TRUE(hashes.empty());
  hashes.take(memory.data(), static_cast<uint32_t>(memory.size()) + kBlock / 2);  // a partial last block
  EXPECT_FALSE(hashes.empty());
  struct Case {
    const char* name;
    uint32_t address, size;
    int64_t changed;  // the offset of the changed byte in the copy, -1 for none
    bool seen;
  };
  const uint32_t start = 3 * kBlock + 100;  // blocks 4 to 9 whole, 3 and 10 in part
  const uint32_t size = 7 * kBlock;
  const Case cases[] = {
      {"unchanged", start, size, -1, false},
      {"the first byte of a whole block", start, size, kBlock - 100, true},
      {"the last byte of a whole block", start, size, 7 * kBlock - 101, true},
      {"a block covered in part at the start", start, size, kBlock - 101, false},
      {"a block covered in part at the end", start, size, 7 * kBlock - 100, false},
      {"no block covered whole", start, kBlock, 10, false},
      {"past the blocks taken", 15 * kBlock, 2 * kBlock, kBlock + 5, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> copy(memory.begin() + c.address,
                              memory.begin() + std::min<size_t>(memory.size(), size_t{c.address} + c.size));
    copy.resize(c.size);
    if (c.changed >= 0) {
      copy[static_cast<size_t>(c.changed)] ^= 0x40;
    }
    EXPECT_EQ(hashes.changedSinceLoad(c.address, copy), c.seen);
  }

  // The renderer's own write: the blocks it touched are hashed again, the others not.
  memory[5 * kBlock + 10] ^= 1;
  memory[7 * kBlock] ^= 1;
  hashes.retake(memory.data(), 5 * kBlock + 8, 4);
  const std::vector<uint8_t> now(memory.begin() + 4 * kBlock, memory.begin() + 8 * kBlock);
  EXPECT_FALSE(hashes.changedSinceLoad(4 * kBlock, std::span(now).first(3 * kBlock)));
  EXPECT_TRUE(hashes.changedSinceLoad(4 * kBlock, now));
  hashes.retake(memory.data(), 15 * kBlock, 4 * kBlock);  // past the blocks taken
  hashes.clear();
  EXPECT_TRUE(hashes.empty());
  hashes.retake(memory.data(), 0, kBlock);
  EXPECT_TRUE(hashes.empty());
}

}  // namespace
}  // namespace Vyre
