/*
 * Checks the guest heap allocator by comparing the complete block list after each kind of
 * operation. A heap is a run of blocks, each a 16-byte header followed by its payload, and an
 * allocation returns the payload address, 16 past the header. Most tests create a small heap at
 * kBase, allocate and free in it, then compare offsets, sizes and in-use marks. Others go through
 * the general, battle and collision heaps, where the in-battle byte of the game status picks the
 * heap.
 */
#include "boot_core/heap.h"

#include <gtest/gtest.h>

#include <vector>

#include "boot_core_testing/game_data.h"
#include "data/boot_core.h"
#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"

namespace game {
namespace heap_test {
namespace {

using guest::addr_t;

// One header as the tests compare it. The payload starts at offset + 16, and the next header, if
// there is one, at offset + 16 + size.
struct Block {
  uint32_t offset;  // of the header, from the heap's first header
  uint32_t size;
  uint16_t in_use;
  bool operator==(const Block&) const = default;
};

// Lets gtest print a readable list when layouts differ. std::hex stays set on the stream, so the
// in-use mark prints in hex too.
std::ostream& operator<<(std::ostream& os, const Block& b) {
  return os << "{0x" << std::hex << b.offset << ", 0x" << b.size << ", " << b.in_use << "}";
}

constexpr addr_t kBase = 0x80100000;

class HeapTest : public guest::testing::GuestTest {
 protected:
  void SetUp() override {
    GuestTest::SetUp();
    status = test_data::install_game_status(rdram);
  }

  HeapBlockHeader heap_at(addr_t base) const { return HeapBlockHeader(rdram, base); }

  // Follows next() from the first header until it yields a false header. The limit of 64 ends the
  // walk if a damaged list loops; the layouts compared here are far shorter.
  std::vector<Block> layout(addr_t heap) const {
    std::vector<Block> blocks;
    for (HeapBlockHeader b = heap_at(heap); b && blocks.size() < 64; b = b.next()) {
      blocks.push_back({b.address() - heap, b.size(), b.in_use()});
    }
    return blocks;
  }

  // A heap holding exactly one free block of `free_size` bytes.
  HeapBlockHeader heap_with_free_block(uint32_t free_size) const {
    // The extra 16 bytes pay for the first header, and kBase is already aligned, so the whole of
    // free_size is left as payload.
    return heap_at(heap_create(rdram, kBase, free_size + 16));
  }

  // A placeholder until SetUp installs the zeroed record, which leaves the in-battle byte at 0.
  GameStatusRecord status{nullptr, 0};
};

TEST_F(HeapTest, CreationAlignsTheBaseAndRefusesTinyRanges) {
  EXPECT_EQ(general_heap_init(rdram), data::kGeneralHeap);
  // The range is 0x54000 bytes and its one header takes 16, leaving 0x53FF0.
  EXPECT_EQ(layout(data::kGeneralHeap), (std::vector<Block>{{0, 0x53FF0, 0}}));
  EXPECT_EQ(heap_at(data::kGeneralHeap).heap_size(), 0x54000u);
  EXPECT_EQ(battle_heap_init(rdram), 0);
  EXPECT_EQ(layout(data::kBattleHeap), (std::vector<Block>{{0, 0x257F0, 0}}));
  EXPECT_EQ(collision_heap_init(rdram), 0);
  EXPECT_EQ(layout(data::kCollisionHeap), (std::vector<Block>{{0, 0x17FF0, 0}}));

  // Aligning kBase + 4 up to kBase + 0x10 costs 12 bytes, so heap_size is 0xF4. Taking off the
  // header leaves 0xE4, which is cut down to 0xE0 for the block.
  EXPECT_EQ(heap_create(rdram, kBase + 4, 0x100), kBase + 0x10);
  EXPECT_EQ(layout(kBase + 0x10), (std::vector<Block>{{0, 0x100 - 16 - 16, 0}})) << "whole 16-byte units";
  EXPECT_EQ(heap_at(kBase + 0x10).heap_size(), 0x100u - 12);
  // The known word shows that a refused creation returns 0xFFFFFFFF without writing a header into
  // the range.
  guest::store<uint32_t>(rdram, kBase + 0x200, 0x12345678);
  EXPECT_EQ(heap_create(rdram, kBase + 0x200, 31), 0xFFFFFFFFu);
  EXPECT_EQ(guest::load<uint32_t>(rdram, kBase + 0x200), 0x12345678u);
}

TEST_F(HeapTest, RequestsRoundUpAndTheWholeHeapCanBeHandedOut) {
  general_heap_init(rdram);
  EXPECT_EQ(general_heap_alloc(rdram, 0), 0u);
  EXPECT_EQ(heap_alloc_from_top(rdram, heap_at(data::kGeneralHeap), 0), 0u);
  // 0x53FF1 rounds up to 0x54000, more than the block has, while 0x53FF0 on the next line fits
  // exactly.
  EXPECT_EQ(general_heap_alloc(rdram, 0x53FF1), 0u);
  EXPECT_EQ(general_heap_alloc(rdram, 0x53FF0), data::kGeneralHeap + 16);
  EXPECT_EQ(layout(data::kGeneralHeap), (std::vector<Block>{{0, 0x53FF0, 1}}));
  EXPECT_EQ(general_heap_alloc(rdram, 1), 0u);

  // Initialising again discards the old block list, so the full heap is one free block once more
  // without any free.
  general_heap_init(rdram);
  EXPECT_EQ(general_heap_alloc(rdram, 1), data::kGeneralHeap + 16);
  EXPECT_EQ(general_heap_alloc(rdram, 16), data::kGeneralHeap + 0x30);
  EXPECT_EQ(layout(data::kGeneralHeap), (std::vector<Block>{{0, 16, 1}, {0x20, 16, 1}, {0x40, 0x53FF0 - 0x40, 0}}));
}

// The leftover must hold a 16-byte header to become a block. From 0x50 free bytes, a 0x40 request
// leaves exactly 0x10, which turns into a free block of size 0. Best fit hands out the low end and
// leaves the remainder above; allocation from the top does the reverse. The 0x31 case rounds up to
// 0x40 and so splits like the one before it.
TEST_F(HeapTest, SplittingLeavesARemainderOnceItCanHoldAHeader) {
  struct Case {
    uint32_t free_size, request;
    std::vector<Block> best_fit, from_top;
  } cases[] = {
      {0x40, 0x40, {{0, 0x40, 1}}, {{0, 0x40, 1}}},
      {0x50, 0x40, {{0, 0x40, 1}, {0x50, 0, 0}}, {{0, 0, 0}, {0x10, 0x40, 1}}},
      {0x60, 0x40, {{0, 0x40, 1}, {0x50, 0x10, 0}}, {{0, 0x10, 0}, {0x20, 0x40, 1}}},
      {0x60, 0x31, {{0, 0x40, 1}, {0x50, 0x10, 0}}, {{0, 0x10, 0}, {0x20, 0x40, 1}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.free_size);
    HeapBlockHeader heap = heap_with_free_block(c.free_size);
    EXPECT_EQ(heap_alloc_best_fit(rdram, heap, c.request), kBase + 16);
    EXPECT_EQ(layout(kBase), c.best_fit);
    heap = heap_with_free_block(c.free_size);
    // The allocated block is the last in the expected list, so its offset plus the header gives
    // the address to expect.
    EXPECT_EQ(heap_alloc_from_top(rdram, heap, c.request), kBase + c.from_top.back().offset + 16);
    EXPECT_EQ(layout(kBase), c.from_top);
  }
}

TEST_F(HeapTest, BestFitTakesTheSmallestLowestBlockAndTopAllocationTheHighest) {
  // The two 0x10 blocks stay in use between a, b and c, so freeing those three leaves separate
  // holes of 0x30, 0x20 and 0x20 that cannot merge. The 0x310 request uses up the tail, so later
  // requests can be met from the holes alone.
  const HeapBlockHeader heap = heap_at(heap_create(rdram, kBase, 0x400));
  const addr_t a = heap_alloc_best_fit(rdram, heap, 0x30);
  heap_alloc_best_fit(rdram, heap, 0x10);
  const addr_t b = heap_alloc_best_fit(rdram, heap, 0x20);
  heap_alloc_best_fit(rdram, heap, 0x10);
  const addr_t c = heap_alloc_best_fit(rdram, heap, 0x20);
  EXPECT_EQ(heap_alloc_best_fit(rdram, heap, 0x310), kBase + 0xE0 + 16);  // the rest, whole
  for (const addr_t block : {a, b, c})
    heap_free(rdram, heap, block);
  // b and c fit equally well, and the lower address wins; the larger hole at a is passed over
  // although it lies lower still.
  EXPECT_EQ(heap_alloc_best_fit(rdram, heap, 0x20), b);
  heap_free(rdram, heap, b);
  EXPECT_EQ(heap_alloc_from_top(rdram, heap, 0x20), c);
  EXPECT_EQ(heap_alloc_from_top(rdram, heap, 0x20), b);
  EXPECT_EQ(heap_alloc_from_top(rdram, heap, 0x20), a + 0x10);  // the 0x30 block, split from its end
  // Cutting 0x20 bytes plus a header from the 0x30 hole leaves only its own header, a free block
  // of size 0 at offset 0.
  EXPECT_EQ(layout(kBase)[0], (Block{0, 0, 0}));
}

TEST_F(HeapTest, OnlyBestFitStampsBlocksAndCountsAllocations) {
  const HeapBlockHeader heap = heap_at(heap_create(rdram, kBase, 0x400));
  data::heap_alloc_counter(rdram) = 0xFFFE;
  const addr_t blocks[] = {heap_alloc_best_fit(rdram, heap, 8), heap_alloc_best_fit(rdram, heap, 8),
                           heap_alloc_best_fit(rdram, heap, 8)};
  // Each stamp is the counter before it is advanced. The counter is 16 bits wide, so it wraps from
  // 0xFFFF to 0 and stands at 1 after the third allocation.
  const uint16_t stamps[] = {0xFFFE, 0xFFFF, 0};
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(HeapBlockHeader(rdram, blocks[i] - 16).stamp(), stamps[i]);
  EXPECT_EQ(data::heap_alloc_counter(rdram), 1);

  const addr_t top = heap_alloc_from_top(rdram, heap, 8);
  const HeapBlockHeader top_header(rdram, top - 16);
  // Marks the header by hand. The same block is then freed and taken from the top again, and the
  // mark survives because that path writes no stamp.
  top_header.stamp() = 0x5A5A;
  heap_free(rdram, heap, top);
  const addr_t again = heap_alloc_from_top(rdram, heap, 8);
  EXPECT_EQ(again, top);
  EXPECT_EQ(top_header.stamp(), 0x5A5A);
  EXPECT_EQ(data::heap_alloc_counter(rdram), 1);
}

TEST_F(HeapTest, FreeingMergesWithBothFreeNeighboursInAnyOrder) {
  // All six orders of freeing three neighbours, so each block gets merged with a free block below,
  // above, on both sides or on neither.
  const uint32_t orders[][3] = {{0, 2, 1}, {2, 0, 1}, {1, 0, 2}, {1, 2, 0}, {0, 1, 2}, {2, 1, 0}};
  for (const auto& order : orders) {
    SCOPED_TRACE(::testing::PrintToString(std::vector<uint32_t>(order, order + 3)));
    const HeapBlockHeader heap = heap_at(heap_create(rdram, kBase, 0x200));
    const addr_t blocks[] = {heap_alloc_best_fit(rdram, heap, 0x20), heap_alloc_best_fit(rdram, heap, 0x30),
                             heap_alloc_best_fit(rdram, heap, 0x40)};
    heap_alloc_best_fit(rdram, heap, 0x130);  // the rest, kept in use
    for (uint32_t i : order)
      EXPECT_EQ(heap_free(rdram, heap, blocks[i]), 0);
    // The merged block gains the two inner headers: 0x20 + 0x30 + 0x40 + 32 = 0xB0. With its own
    // header it ends at 0xC0, where the block still in use begins.
    EXPECT_EQ(layout(kBase), (std::vector<Block>{{0, 0x20 + 0x30 + 0x40 + 32, 0}, {0xC0, 0x130, 1}}));
  }
}

TEST_F(HeapTest, FreeRefusesBlocksThatAreNotInUse) {
  const HeapBlockHeader heap = heap_at(heap_create(rdram, kBase, 0x200));
  const addr_t a = heap_alloc_best_fit(rdram, heap, 0x20);
  // Stays in use so that a does not merge with the free tail. The second free therefore meets a
  // real header that is merely not in use.
  heap_alloc_best_fit(rdram, heap, 0x20);
  EXPECT_EQ(heap_free(rdram, heap, a), 0);
  const std::vector<Block> before = layout(kBase);
  EXPECT_EQ(heap_free(rdram, heap, a), 1);
  EXPECT_EQ(layout(kBase), before);
}

// A heap holds the blocks it gave out until they are freed; a freed block, a block of
// another heap, an address inside a block and memory the heap never covered it does not.
TEST_F(HeapTest, AHeapHoldsOnlyTheBlocksItGaveOutAndStillHasInUse) {
  const HeapBlockHeader heap = heap_at(heap_create(rdram, kBase, 0x200));
  const addr_t a = heap_alloc_best_fit(rdram, heap, 0x20), b = heap_alloc_best_fit(rdram, heap, 0x30);
  EXPECT_TRUE(heap_holds_block(rdram, heap, a));
  EXPECT_TRUE(heap_holds_block(rdram, heap, b));
  heap_free(rdram, heap, a);
  // In turn: a freed block, an address inside a live one, null, and an address past the heap's
  // end.
  for (const addr_t block : {a, b + 0x10, addr_t{0}, addr_t{0x80200000}})
    EXPECT_FALSE(heap_holds_block(rdram, heap, block)) << std::hex << block;
  const HeapBlockHeader other(rdram, heap_create(rdram, 0x80380000, 0x1000));
  EXPECT_FALSE(heap_holds_block(rdram, other, b));
  EXPECT_TRUE(heap_holds_block(rdram, other, heap_alloc_best_fit(rdram, other, 0x10)));
}

// The three blocks start at offsets 0, 0x50 and 0xA0, with the free tail at 0xF0. The third stays
// in use, which limits how far a can grow in place: its own 0x70, a header and the free 0x10 after
// it make 0x90, so the request for 0xA0 has to move to the tail.
TEST_F(HeapTest, ResizeKeepsNearFitsWholeGrowsInPlaceAndMovesWhenItMust) {
  const HeapBlockHeader heap = heap_at(heap_create(rdram, kBase, 0x300));
  const addr_t a = heap_alloc_best_fit(rdram, heap, 0x40);
  const addr_t b = heap_alloc_best_fit(rdram, heap, 0x40);
  heap_alloc_best_fit(rdram, heap, 0x40);
  for (uint32_t i = 0; i < 0x40; ++i)
    guest::store<uint8_t>(rdram, a + i, static_cast<uint8_t>(i + 1));

  EXPECT_EQ(heap_realloc(rdram, heap, a, 0x30), a);  // 0x30 + 16 is not below 0x40: the block keeps it all
  EXPECT_EQ(HeapBlockHeader(rdram, a - 16).size(), 0x40u);
  EXPECT_EQ(heap_realloc(rdram, heap, a, 0x20), a);  // split: a free 0x10 block follows
  EXPECT_EQ(layout(kBase)[1], (Block{0x30, 0x10, 0}));

  heap_free(rdram, heap, b);  // a (0x20), free 0x10, free 0x40 merged into 0x60
  // a has 0x20 bytes and gains the next header and its 0x60, 0x90 in all. Taking 0x70 leaves 0x20,
  // enough for a header and a free 0x10 block at offset 0x80.
  EXPECT_EQ(heap_realloc(rdram, heap, a, 0x70), a);
  EXPECT_EQ(layout(kBase)[0], (Block{0, 0x70, 1}));
  EXPECT_EQ(layout(kBase)[1], (Block{0x80, 0x10, 0}));

  const addr_t moved = heap_realloc(rdram, heap, a, 0xA0);
  ASSERT_NE(moved, 0u);
  EXPECT_EQ(moved, kBase + 0xF0 + 16);
  // Only the first 0x20 bytes are compared, because the shrink to 0x20 gave up the rest and put a
  // block header there.
  for (uint32_t i = 0; i < 0x20; ++i)
    EXPECT_EQ(guest::load<uint8_t>(rdram, moved + i), i + 1) << i;  // what the block still held
  EXPECT_EQ(HeapBlockHeader(rdram, a - 16).in_use(), 0);

  const std::vector<Block> before = layout(kBase);
  EXPECT_EQ(heap_realloc(rdram, heap, moved, 0x1000), 0u);  // no room: unchanged
  EXPECT_EQ(heap_realloc(rdram, heap, a, 0x10), 0u);        // not in use
  EXPECT_EQ(layout(kBase), before);
}

// Freeing null is an ordinary call and says nothing; blocks outside the heap's list are
// refused, each routine's refusals reported apart at the 1st, 2nd, 4th, 8th...
TEST_F(HeapTest, NullFreesAreSilentAndForeignBlocksAreReportedPerRoutineAtPowersOfTwo) {
  EXPECT_CHILD_OK([&] {
    const HeapBlockHeader heap = heap_at(heap_create(rdram, kBase, 0x200));
    const addr_t a = heap_alloc_best_fit(rdram, heap, 0x20);
    const std::vector<Block> before = layout(kBase);
    ::testing::internal::CaptureStderr();
    // These fifty calls return 1 but do not count as refusals: the first foreign block below is
    // still reported as number 1.
    for (int i = 0; i < 50; ++i)
      EXPECT_EQ(heap_free(rdram, heap, 0), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    ::testing::internal::CaptureStderr();
    // The third and fifth refusals print nothing, as 3 and 5 are not powers of two. The last
    // address, a + 0x30, is the payload of the free block behind a, so it is in the list but not
    // in use.
    const addr_t foreign[] = {a + 8, 0x80170010, 8, a + 8, a + 0x30};
    for (const addr_t block : foreign)
      EXPECT_EQ(heap_free(rdram, heap, block), 1);
    // Unlike heap_free, heap_realloc does report null, and its count starts at 1 separately from
    // that of heap_free.
    EXPECT_EQ(heap_realloc(rdram, heap, 0, 0x40), 0u);
    EXPECT_EQ(heap_realloc(rdram, heap, a + 8, 0x40), 0u);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(layout(kBase), before);
    const std::string tail = " is not a block of the heap at 0x80100000; the heap is left unchanged";
    EXPECT_EQ(err, "[WARN] heap_free: 0x80100018" + tail + " (1 so far)\n" + "[WARN] heap_free: 0x80170010" + tail +
                       " (2 so far)\n" + "[WARN] heap_free: 0x80100018" + tail + " (4 so far)\n" +
                       "[WARN] heap_realloc: 0x00000000" + tail + " (1 so far)\n" + "[WARN] heap_realloc: 0x80100018" +
                       tail + " (2 so far)\n");
  });
}

// A size that is no multiple of 16: every header either allocator writes stays
// 16-byte aligned and inside the range.
TEST_F(HeapTest, AnUnevenSizeKeepsEveryHeaderAligned) {
  for (const uint32_t size : {0x105u, 0x10Fu, 0x118u, 0x1FFu}) {
    SCOPED_TRACE(size);
    const addr_t first = heap_create(rdram, kBase + 4, size);
    const HeapBlockHeader heap = heap_at(first);
    std::vector<addr_t> blocks;
    // With headers and rounding, the eight allocations need 0x180 bytes, more than the smaller
    // ranges hold, so some return 0 and are skipped by the checks. Mixing both allocators splits
    // the free space from both ends.
    for (uint32_t request : {0x10u, 0x21u, 0x08u, 0x30u}) {
      blocks.push_back(heap_alloc_from_top(rdram, heap, request));
      blocks.push_back(heap_alloc_best_fit(rdram, heap, request));
    }
    for (const addr_t block : blocks) {
      if (block == 0)
        continue;
      EXPECT_EQ(block % 16, 0u) << std::hex << block;
      EXPECT_LE(block + heap_at(block - 16).size(), kBase + 4 + size);
    }
    for (const Block& b : layout(first))
      EXPECT_EQ(b.offset % 16, 0u);
    for (const addr_t block : blocks)
      heap_free(rdram, heap, block);
    // A single block at the end shows that each allocation was freed and merged. Freeing the zeros
    // among them is harmless, since a null free changes nothing.
    EXPECT_EQ(layout(first).size(), 1u);
  }
}

TEST_F(HeapTest, GameAllocationFollowsTheInBattleByte) {
  general_heap_init(rdram);
  battle_heap_init(rdram);
  collision_heap_init(rdram);
  const addr_t field = game_alloc(rdram, 0x10);
  const addr_t collision = collision_heap_alloc(rdram, 0x10);
  EXPECT_EQ(field, data::kGeneralHeap + 16);
  EXPECT_EQ(collision, data::kCollisionHeap + 16);
  // From here both allocators draw on the battle heap, the second block landing right behind the
  // first. The free routines follow the same byte, so a block must be freed with the byte as it
  // was at allocation; that is why it returns to 0 before field and collision are freed.
  status.in_battle() = 1;
  EXPECT_EQ(game_alloc(rdram, 0x10), data::kBattleHeap + 16);
  EXPECT_EQ(collision_heap_alloc(rdram, 0x10), data::kBattleHeap + 0x30);
  EXPECT_EQ(game_free(rdram, data::kBattleHeap + 16), 0);
  EXPECT_EQ(collision_heap_free(rdram, data::kBattleHeap + 0x30), 0);
  EXPECT_EQ(layout(data::kBattleHeap), (std::vector<Block>{{0, 0x257F0, 0}}));
  EXPECT_EQ(battle_heap_release(rdram), 0);
  status.in_battle() = 0;
  EXPECT_EQ(game_free(rdram, field), 0);
  EXPECT_EQ(collision_heap_free(rdram, collision), 0);
  EXPECT_EQ(layout(data::kGeneralHeap), (std::vector<Block>{{0, 0x53FF0, 0}}));
  EXPECT_EQ(layout(data::kCollisionHeap), (std::vector<Block>{{0, 0x17FF0, 0}}));
}

TEST_F(HeapTest, RegisteredEntriesTakeTheirArgumentsInRegisters) {
  // Guest addresses sit sign-extended in 64-bit registers. The results are cut to 32 bits before
  // they are compared with plain addresses.
  ctx.r4 = recomp::sign_extend32(kBase);
  ctx.r5 = 0x100;
  EXPECT_EQ(static_cast<uint32_t>(run(0x80029030)), kBase);
  ctx.r4 = recomp::sign_extend32(kBase);
  ctx.r5 = 0x20;
  EXPECT_EQ(static_cast<uint32_t>(run(0x8002906C)), kBase + 16);
  EXPECT_EQ(static_cast<uint32_t>(run(0x8002AC00)), data::kGeneralHeap);
  ctx.r4 = 0x20;
  EXPECT_EQ(static_cast<uint32_t>(run(0x8002ACE4)), data::kGeneralHeap + 16);
}

}  // namespace
}  // namespace heap_test
}  // namespace game
