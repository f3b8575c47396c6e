/*
 * Exercises the heap allocator over a private 1 MiB host buffer and then through the guest-facing
 * allocation calls. The fixture builds a new heap for each of its tests, so the counters and peaks
 * they compare start from a known state. Tests read the fragment header in front of a block, the
 * diagnostics and the heap's own check to see what an allocation or a free did. The guest-facing
 * test runs in a child process, so the heap it sets up behind recomp_heap() does not reach the
 * other tests.
 */
#include "recomp/heap.h"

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
  // The region needs 16-byte alignment, since heap_create refuses a misaligned one.
  HeapFixture() : region(new (std::align_val_t{16}) uint8_t[kRegion]) { heap = heap_create(region.get(), kRegion); }
  struct Free {
    // Memory from the aligned array new must go back through the aligned delete with the same
    // alignment; the default deleter would not match.
    void operator()(uint8_t* p) const { ::operator delete[](p, std::align_val_t{16}); }
  };
  std::unique_ptr<uint8_t[], Free> region;
  void* heap;

  // Reads the size stored 8 bytes into the 16-byte header that ends where the block begins.
  uint32_t fragment_size(void* block) const {
    uint32_t size;
    std::memcpy(&size, static_cast<uint8_t*>(block) - 16 + 8, 4);
    return size;
  }
};

// The 16-byte header counts towards the fragment: 16 + 16 fits 32 exactly, while 17 + 16 = 33
// needs 64.
TEST_F(HeapFixture, RequestsTakeThePowerOfTwoFragmentThatHoldsThemAndTheirHeader) {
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
  // Peaks survive the frees and measure different things: the request as asked (1000), and the
  // fragment bytes held at once (1024), as one block lives at a time.
  EXPECT_EQ(heap_diagnostics(heap).peak_request, 1000u);
  EXPECT_EQ(heap_diagnostics(heap).peak_allocated, 1024u);
}

TEST_F(HeapFixture, NeighboursMergeBackIntoTheFirstFragment) {
  const uint32_t capacity = heap_diagnostics(heap).capacity;
  EXPECT_EQ(capacity, (kRegion - kHeapHeaderSize) & ~31u);
  // Each request takes 100 + 16 = 116 bytes, so a 128-byte fragment. Z stays allocated and bounds
  // the space that X and Y leave.
  void* x = heap_alloc(heap, 100);
  void* y = heap_alloc(heap, 100);
  void* z = heap_alloc(heap, 100);
  ASSERT_TRUE(x && y && z);
  EXPECT_LT(x, y);
  EXPECT_LT(y, z);
  heap_free(heap, y);
  heap_free(heap, x);
  EXPECT_TRUE(heap_check(heap));
  // X and Y form one free fragment again: a request for both fits exactly in place.
  void* both = heap_alloc(heap, 256 - 16);
  // 240 + 16 = 256 is the size of the two 128-byte fragments together, so getting X's address back
  // proves they merged.
  EXPECT_EQ(both, x);
  heap_free(heap, both);
  heap_free(heap, z);
  EXPECT_TRUE(heap_check(heap));
  EXPECT_EQ(heap_diagnostics(heap).allocated, 0u);
  // Everything is one fragment again: the largest request that fits succeeds.
  void* all = heap_alloc(heap, capacity / 2 - 16);
  // Half the capacity is just under 512 KiB and rounds up to a 512 KiB fragment; the next power of
  // two, 1 MiB, exceeds the capacity.
  ASSERT_NE(all, nullptr);
  EXPECT_EQ(all, x);
}

TEST_F(HeapFixture, FailuresCountExceptEmptyRequests) {
  const uint32_t capacity = heap_diagnostics(heap).capacity;
  // With its header this asks for capacity + 1 bytes, one too many.
  EXPECT_EQ(heap_alloc(heap, capacity - 15), nullptr);
  EXPECT_EQ(heap_diagnostics(heap).out_of_memory_count, 1u);
  EXPECT_EQ(heap_alloc(heap, 0), nullptr);
  EXPECT_EQ(heap_diagnostics(heap).out_of_memory_count, 1u);
  // Adding the 16-byte header in 32 bits would wrap to 15 and look like a tiny request; it has to
  // fail and be counted.
  EXPECT_EQ(heap_alloc(heap, 0xFFFFFFFFu), nullptr);
  EXPECT_EQ(heap_diagnostics(heap).out_of_memory_count, 2u);
  heap_free(heap, nullptr);
  EXPECT_TRUE(heap_check(heap));
}

TEST_F(HeapFixture, ManyBlocksInAnyOrderKeepTheHeapConsistent) {
  std::vector<void*> blocks;
  for (uint32_t i = 0; i < 200; ++i)
    blocks.push_back(heap_alloc(heap, 1 + (i * 37) % 900));
  for (void* block : blocks)
    ASSERT_NE(block, nullptr);
  // Freeing every third block first leaves holes between live blocks; the two later passes then
  // free blocks beside space already released, which exercises merging.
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
  EXPECT_EQ(heap_create(region, 191), nullptr);
  // 240 bytes would be enough, so the refusal comes from the alignment alone.
  EXPECT_EQ(heap_create(region + 8, 240), nullptr);
  void* heap = heap_create(region, 192);
  ASSERT_NE(heap, nullptr);
  EXPECT_EQ(heap_diagnostics(heap).capacity, 32u);
  // 16 + 16 = 32 uses up the whole capacity, so even one more byte fails.
  void* block = heap_alloc(heap, 16);
  EXPECT_NE(block, nullptr);
  EXPECT_EQ(heap_alloc(heap, 1), nullptr);
}

TEST(Heap, RecompAllocHandsOutGuestAddressesAbove16MiB) {
  EXPECT_CHILD_OK([] {
    uint8_t* rdram = recomp::testing::test_rdram();
    init_recomp_heap(rdram, 0x81000000);
    // The call takes its argument in r4 and returns in r2. 17 + 16 = 33 bytes take the 64-byte
    // fragment checked below.
    recomp_context ctx{};
    ctx.r4 = 17;
    recomp_alloc(rdram, &ctx);
    const uint32_t address = static_cast<uint32_t>(ctx.r2);
    // The result is a 64-bit register value, so the 32-bit guest address must come back
    // sign-extended.
    EXPECT_EQ(ctx.r2, sign_extend32(address));
    EXPECT_EQ(address, 0x81000000u + kHeapHeaderSize + kFragmentHeaderSize);
    recomp::store<uint32_t>(rdram, ctx.r2, 0x12345678);
    EXPECT_EQ(heap_diagnostics(recomp_heap()).allocated, 64u);
    ctx.r4 = ctx.r2;
    recomp_free(rdram, &ctx);
    EXPECT_EQ(heap_diagnostics(recomp_heap()).allocated, 0u);
    ctx.r4 = 0;
    recomp_free(rdram, &ctx);
    ctx.r4 = 0x20000000;
    recomp_alloc(rdram, &ctx);
    EXPECT_EQ(ctx.r2, 0u);
  });
}

}  // namespace
