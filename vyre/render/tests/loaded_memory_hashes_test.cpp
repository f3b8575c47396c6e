// What counts as written since a load: the bytes of a block the copy covers whole
// differ from those the load left. A write into a block the copy covers only in part
// is not seen, the copy's bytes are what is compared, not guest memory's, and what the
// renderer wrote is taken into the hashes. The copy is written whole where every block
// the load's bytes still fill holds one word throughout.
#include <gtest/gtest.h>

#include <span>
#include <vector>

#include "vyre/render/loaded_memory_hashes.h"

namespace Vyre {
namespace {

constexpr uint32_t kBlock = LoadedMemoryHashes::kBlockBytes;
using Writes = LoadedMemoryHashes::Writes;

TEST(LoadedMemoryHashes, ACopyDiffersWhereABlockItCoversWholeChanged) {
  // Blocks 0 to 9 and 14 to 15 hold a picture, 10 to 13 the words a fill leaves.
  std::vector<uint8_t> memory(16 * kBlock);
  for (size_t i = 0; i < memory.size(); i++) {
    memory[i] = static_cast<uint8_t>(i * 7 + i / 251);
  }
  for (size_t i = 10 * kBlock; i < 14 * kBlock; i++) {
    memory[i] = static_cast<uint8_t>(0xF0 | i % 4);
  }
  LoadedMemoryHashes hashes;
  EXPECT_TRUE(hashes.empty());
  hashes.take(memory.data(), static_cast<uint32_t>(memory.size()) + kBlock / 2);  // a partial last block
  EXPECT_FALSE(hashes.empty());
  struct Case {
    const char* name;
    uint32_t address, size;
    std::vector<uint32_t> changed;  // the offsets of the changed bytes in the copy
    Writes writes;
  };
  const uint32_t start = 3 * kBlock + 100;  // blocks 4 to 9 whole, 3 and 10 in part
  const uint32_t size = 7 * kBlock;
  const uint32_t filled = 9 * kBlock;  // blocks 9 (a picture) and 10 to 13 (filled)
  const Case cases[] = {
      {"unchanged", start, size, {}, Writes::None},
      {"the first byte of a whole block", start, size, {kBlock - 100}, Writes::Part},
      {"the last byte of a whole block", start, size, {7 * kBlock - 101}, Writes::Part},
      {"a block covered in part at the start", start, size, {kBlock - 101}, Writes::None},
      {"a block covered in part at the end", start, size, {7 * kBlock - 100}, Writes::None},
      {"no block covered whole", start, kBlock, {10}, Writes::None},
      {"past the blocks taken", 15 * kBlock, 2 * kBlock, {kBlock + 5}, Writes::None},
      {"every block", 4 * kBlock, 2 * kBlock, {7, kBlock + 9}, Writes::Whole},
      {"every block covered whole, none covered in part",
       start,
       size,
       {kBlock - 100, 2 * kBlock - 100, 3 * kBlock - 100, 4 * kBlock - 100, 5 * kBlock - 100, 6 * kBlock - 100},
       Writes::Whole},
      {"the picture's block beside filled ones", filled, 5 * kBlock, {kBlock - 1}, Writes::Whole},
      {"a filled block beside the picture's", filled, 5 * kBlock, {2 * kBlock + 4}, Writes::Part},
      {"filled blocks, unchanged", filled + kBlock, 4 * kBlock, {}, Writes::None},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> copy(memory.begin() + c.address,
                              memory.begin() + std::min<size_t>(memory.size(), size_t{c.address} + c.size));
    copy.resize(c.size);
    for (const uint32_t offset : c.changed) {
      copy[offset] ^= 0x40;
    }
    EXPECT_EQ(hashes.writesSinceLoad(c.address, copy), c.writes);
  }

  // The renderer's own write: the blocks it touched are hashed again, the others not.
  memory[5 * kBlock + 10] ^= 1;
  memory[7 * kBlock] ^= 1;
  hashes.retake(memory.data(), 5 * kBlock + 8, 4);
  const std::vector<uint8_t> now(memory.begin() + 4 * kBlock, memory.begin() + 8 * kBlock);
  EXPECT_EQ(hashes.writesSinceLoad(4 * kBlock, std::span(now).first(3 * kBlock)), Writes::None);
  EXPECT_EQ(hashes.writesSinceLoad(4 * kBlock, now), Writes::Part);
  hashes.retake(memory.data(), 15 * kBlock, 4 * kBlock);  // past the blocks taken
  hashes.clear();
  EXPECT_TRUE(hashes.empty());
  hashes.retake(memory.data(), 0, kBlock);
  EXPECT_TRUE(hashes.empty());
}

}  // namespace
}  // namespace Vyre
