/*
 * Exercises the heap at two levels: directly on a host region of 1 MiB, and through recomp_alloc
 * and recomp_free, which take their argument in r4 and work on guest addresses. The tests work
 * from fragment sizes: a request plus its 16-byte header, rounded up to a power of two of at least
 * 32. After allocations and frees, heap_check tests the structure and heap_diagnostics the totals,
 * which count whole fragments rather than the bytes asked for.
 */
#include "recomp/heap.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "recomp/memory.h"
#include "runtime_fixture.h"

namespace {

using namespace recomp;

constexpr size_t kRegion = 1 << 20;

struct HeapFixture : ::testing::Test {
  // The heap is built inside region, which must be aligned to 16 for heap_create to accept it.
  HeapFixture() : region(new (std::align_val_t{16}) uint8_t[kRegion]) { heap = heap_create(region.get(), kRegion); }
  // Memory from the aligned new must go back through the delete of the same alignment, which the
  // default deleter does not call.
  struct Free {
    void operator()(uint8_t* p) const { ::operator delete[](p, std::align_val_t{16}); }
  };
  std::unique_ptr<uint8_t[], Free> region;
  void* heap;

  // Reads the size from the fragment's own header: it starts 16 bytes before the block and holds
  // the size at its offset 8.
  uint32_t fragment_size(void* block) const {
    uint32_t size;
    std::memcpy(&size, static_cast<uint8_t*>(block) - 16 + 8, 4);
    return size;
  }
};

TEST_F(HeapFixture, RequestsTakeThePowerOfTwoFragmentThatHoldsThemAndTheirHeader) {
  // The amounts sit on both sides of each step: 48 + 16 is exactly 64, while 49 + 16 = 65 needs
  // 128.
  for (auto [amount, fragment] :
       {std::pair{1u, 32u}, {16u, 32u}, {17u, 64u}, {48u, 64u}, {49u, 128u}, {1000u, 1024u}}) {
    void* block = heap_alloc(heap, amount);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
    EXPECT_EQ(fragment_size(block), fragment) << amount;
    EXPECT_EQ(heap_diagnostics(heap).allocated, fragment);
    heap_free(heap, block);
    EXPECT_TRUE(heap_check(heap));
  }
  // The peaks outlive the frees, and differ in kind: the request is counted as asked (1000), the
  // allocation as its fragment (1024).
  EXPECT_EQ(heap_diagnostics(heap).peak_request, 1000u);
  EXPECT_EQ(heap_diagnostics(heap).peak_allocated, 1024u);
}

TEST_F(HeapFixture, NeighboursMergeBackIntoTheFirstFragment) {
  const uint32_t capacity = heap_diagnostics(heap).capacity;
  EXPECT_EQ(capacity, (kRegion - kHeapHeaderSize) & ~31u);
  // Each takes 100 + 16 = 116 bytes, rounded up to a fragment of 128.
  void* x = heap_alloc(heap, 100);
  void* y = heap_alloc(heap, 100);
  void* z = heap_alloc(heap, 100);
  ASSERT_TRUE(x && y && z);
  EXPECT_LT(x, y);
  EXPECT_LT(y, z);
  // y goes first, so that freeing x has to merge it with a free neighbour above; z stays in use
  // and bounds the merged fragment at 256.
  heap_free(heap, y);
  heap_free(heap, x);
  EXPECT_TRUE(heap_check(heap));
  // X and Y form one free fragment again: a request for both fits exactly in place.
  void* both = heap_alloc(heap, 256 - 16);
  EXPECT_EQ(both, x);
  heap_free(heap, both);
  heap_free(heap, z);
  EXPECT_TRUE(heap_check(heap));
  EXPECT_EQ(heap_diagnostics(heap).allocated, 0u);
  // Everything is one fragment again: the largest request that fits succeeds.
  void* all = heap_alloc(heap, capacity / 2 - 16);
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all, x);
}

TEST_F(HeapFixture, FailuresCountExceptEmptyRequests) {
  const uint32_t capacity = heap_diagnostics(heap).capacity;
  // With its header this needs capacity + 1 bytes, one more than the heap has.
  EXPECT_EQ(heap_alloc(heap, capacity - 15), nullptr);
  EXPECT_EQ(heap_diagnostics(heap).out_of_memory_count, 1u);
  EXPECT_EQ(heap_alloc(heap, 0), nullptr);
  EXPECT_EQ(heap_diagnostics(heap).out_of_memory_count, 1u);
  // Adding 16 to this amount in 32 bits would wrap to 15, so it must be refused and not served as
  // a tiny request.
  EXPECT_EQ(heap_alloc(heap, 0xFFFFFFFFu), nullptr);
  EXPECT_EQ(heap_diagnostics(heap).out_of_memory_count, 2u);
  heap_free(heap, nullptr);
  EXPECT_TRUE(heap_check(heap));
}

TEST_F(HeapFixture, ManyBlocksInAnyOrderKeepTheHeapConsistent) {
  std::vector<void*> blocks;
  // Amounts run from 1 to at most 900, so no fragment exceeds 1024 and all 200 fit in the region.
  for (uint32_t i = 0; i < 200; ++i)
    blocks.push_back(heap_alloc(heap, 1 + (i * 37) % 900));
  for (void* block : blocks)
    ASSERT_NE(block, nullptr);
  // Freeing by thirds varies the merges: the first pass leaves holes between used blocks, the
  // second widens them, and the last frees blocks whose neighbours are free already.
  for (size_t i = 0; i < blocks.size(); i += 3)
    heap_free(heap, blocks[i]);
  EXPECT_TRUE(heap_check(heap));
  for (size_t i = 1; i < blocks.size(); i += 3)
    heap_free(heap, blocks[i]);
  for (size_t i = 2; i < blocks.size(); i += 3)
    heap_free(heap, blocks[i]);
  EXPECT_TRUE(heap_check(heap));
  EXPECT_EQ(heap_diagnostics(heap).allocated, 0u);
}

TEST(Heap, RegionsTooSmallOrMisalignedHoldNoHeap) {
  alignas(16) uint8_t region[256];
  // 192 bytes hold the heap's header and one smallest fragment of 32; 191 is one byte short.
  EXPECT_EQ(heap_create(region, 191), nullptr);
  // 240 bytes would be enough, so the misaligned start alone is what refuses this one.
  EXPECT_EQ(heap_create(region + 8, 240), nullptr);
  void* heap = heap_create(region, 192);
  ASSERT_NE(heap, nullptr);
  EXPECT_EQ(heap_diagnostics(heap).capacity, 32u);
  // 16 + 16 takes the whole capacity of 32, which leaves nothing for even one byte.
  void* block = heap_alloc(heap, 16);
  EXPECT_NE(block, nullptr);
  EXPECT_EQ(heap_alloc(heap, 1), nullptr);
}

TEST(Heap, RecompAllocHandsOutGuestAddressesAbove16MiB) {
  EXPECT_CHILD_OK([] {
    uint8_t* rdram = recomp::testing::test_rdram();
    init_recomp_heap(rdram, 0x81000000);
    recomp_context ctx{};
    ctx.r4 = 17;
    recomp_alloc(rdram, &ctx);
    const uint32_t address = static_cast<uint32_t>(ctx.r2);
    // Guest addresses from 0x80000000 up have bit 31 set, so the whole register must hold the
    // sign-extended value, not just its low half.
    EXPECT_EQ(ctx.r2, sign_extend32(address));
    EXPECT_EQ(address, 0x81000000u + kHeapHeaderSize + kFragmentHeaderSize);
    recomp::store<uint32_t>(rdram, ctx.r2, 0x12345678);
    // 17 + 16 = 33 bytes round up to 64.
    EXPECT_EQ(heap_diagnostics(recomp_heap()).allocated, 64u);
    ctx.r4 = ctx.r2;
    recomp_free(rdram, &ctx);
    EXPECT_EQ(heap_diagnostics(recomp_heap()).allocated, 0u);
    ctx.r4 = 0;
    recomp_free(rdram, &ctx);
    // 512 MiB is more than the heap can give; the guest sees the failure as a null address.
    ctx.r4 = 0x20000000;
    recomp_alloc(rdram, &ctx);
    EXPECT_EQ(ctx.r2, 0u);
  });
}

// Addresses that are no block in use: each is refused with a warning and nothing in
// the heap or around it changes; null is freed silently.
TEST(Heap, RecompFreeRefusesWhatIsNotABlock) {
  EXPECT_CHILD_OK([] {
    uint8_t* rdram = recomp::testing::test_rdram();
    init_recomp_heap(rdram, 0x81000000);
    recomp_context ctx{};
    auto alloc = [&](uint32_t amount) {
      ctx.r4 = amount;
      recomp_alloc(rdram, &ctx);
      return static_cast<uint32_t>(ctx.r2);
    };
    // The fragments are 128, 64 and 1024 bytes, laid out in this order from a at heap offset 176.
    const uint32_t a = alloc(100), b = alloc(40), c = alloc(1000);
    ctx.r4 = sign_extend32(b);
    recomp_free(rdram, &ctx);  // b is free from here on
    const HeapDiagnostics before = heap_diagnostics(recomp_heap());
    // These 4 KiB cover the heap's header and all three fragments, so a stray free that writes to
    // any of them shows in the comparison below.
    std::vector<uint8_t> image(rdram + 0x01000000, rdram + 0x01000000 + 0x1000);
    // In turn: a block already freed, the inside of a, the freed fragment before c, a's header,
    // the heap's header and the inside of a again; then addresses outside the heap, except the
    // last, which lies in its unused rest.
    const uint32_t stray[] = {b,           a + 16,      c - 32,      a - 16,      0x81000000u, 0x81000000u + 176 + 32,
                              0x80001000u, 0x7FFFFFF0u, 0xFFFFFFF0u, 0xA1000000u, 0x9FFFFFF0u, 0x81000000u + 0x2000};
    ::testing::internal::CaptureStderr();
    for (const uint32_t address : stray) {
      ctx.r4 = sign_extend32(address);
      recomp_free(rdram, &ctx);
    }
    ctx.r4 = 0;
    recomp_free(rdram, &ctx);
    const std::string err = ::testing::internal::GetCapturedStderr();
    for (const uint32_t address : stray) {
      char line[96];
      std::snprintf(line, sizeof line, "[WARN] recomp_free: 0x%08X is not a block of the recomp heap", address);
      EXPECT_NE(err.find(line), std::string::npos) << line;
    }
    // One line for each stray address and no more, which also shows that the null free printed
    // nothing.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), static_cast<long>(std::size(stray)));
    EXPECT_TRUE(heap_check(recomp_heap()));
    EXPECT_EQ(heap_diagnostics(recomp_heap()).allocated, before.allocated);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), rdram + 0x01000000));
    // The refused frees must not have spoiled the live blocks: both can still be freed, down to
    // zero.
    for (const uint32_t live : {a, c}) {
      ctx.r4 = sign_extend32(live);
      recomp_free(rdram, &ctx);
    }
    EXPECT_EQ(heap_diagnostics(recomp_heap()).allocated, 0u);
    EXPECT_TRUE(heap_check(recomp_heap()));
  });
}

// heap_is_block against the heap's own walk: every used fragment is a block, and no
// other address of the heap is.
TEST_F(HeapFixture, OnlyTheStartsOfUsedFragmentsAreBlocks) {
  std::vector<void*> blocks;
  for (uint32_t i = 0; i < 40; ++i)
    blocks.push_back(heap_alloc(heap, 1 + (i * 37) % 300));
  for (size_t i = 0; i < blocks.size(); i += 3)
    heap_free(heap, blocks[i]);
  // Indexed by byte offset in the region, so each address the sweep tries has its expected answer.
  std::vector<bool> is_block(kRegion, false);
  for (size_t i = 0; i < blocks.size(); ++i) {
    if (i % 3 != 0)
      is_block[static_cast<size_t>(static_cast<uint8_t*>(blocks[i]) - region.get())] = true;
  }
  // Blocks are aligned to 16, so steps of 4 also try misaligned addresses. 40 fragments of at most
  // 512 bytes end well before 0x8000, so the sweep reaches the free space behind them.
  for (size_t offset = 0; offset < 0x8000; offset += 4)
    ASSERT_EQ(heap_is_block(heap, region.get() + offset), is_block[offset]) << offset;
  EXPECT_FALSE(heap_is_block(heap, region.get() + kRegion + 64));
  EXPECT_FALSE(heap_is_block(heap, region.get() - 64));
}

}  // namespace
