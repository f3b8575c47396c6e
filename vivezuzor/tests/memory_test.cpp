/*
 * Checks how guest addresses become host pointers, how guest values are laid out in host memory,
 * and what happens on a stray access. The fixture's tests share one guest memory reservation and
 * clear the global table of mapped ranges around each test, since a leftover range would change
 * later translations. Values go in through one accessor and are read back through others of a
 * different width, so a mismatch in byte order between them shows. The fault test runs in a child
 * process because the access ends the process.
 */
#include "recomp/memory.h"

#include <gtest/gtest.h>

#include "platform/testing/child_process.h"

namespace {

// The static reserves the memory at the first call and hands the same pointer out afterwards. Its
// contents carry over between tests, so each test stores what it reads.
uint8_t* guest_memory() {
  static uint8_t* rdram = recomp::reserve_guest_memory();
  return rdram;
}

// Guest registers are 64 bits wide and hold a 32-bit address sign-extended: 0x80000000 becomes
// 0xFFFFFFFF80000000.
gpr sx(uint32_t address) { return recomp::sign_extend32(address); }

class GuestMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rdram = guest_memory();
    ASSERT_NE(rdram, nullptr);
    recomp::mapped_range_table = {};
  }
  void TearDown() override { recomp::mapped_range_table = {}; }

  // Goes through the recompiled-call interface, with the four arguments in r4 to r7, so the
  // register convention is tested along with the mapping.
  void map(uint32_t entry, uint32_t page_mask, uint32_t virtual_address, uint32_t physical) {
    recomp_context ctx{};
    ctx.r4 = entry;
    ctx.r5 = page_mask;
    ctx.r6 = sx(virtual_address);
    ctx.r7 = physical;
    osMapRange_recomp(rdram, &ctx);
  }

  uint8_t* rdram = nullptr;
};

TEST_F(GuestMemoryTest, TranslatesWindowsAndFallBack) {
  struct Case {
    gpr address;
    uint64_t host_offset;
  } cases[] = {
      {sx(0x80000000), 0x0},        {sx(0x807FFFFF), 0x7FFFFF},  {sx(0x80800000), 0x800000},
      {sx(0xA0000010), 0x10},       {sx(0x81000000), 0x1000000}, {0x81000000, 0x1000000},  // zero-extended heap address
      {sx(0x9FFFFFFF), 0x1FFFFFFF}, {0x80000010, 0x10},
  };
  // The cases at 0xA0000010 and 0x80000010 share host offset 0x10. An address gives the same
  // offset whether its upper 32 bits are sign-extended or zero.
  for (const Case& c : cases) {
    EXPECT_EQ(guest_address_to_host(rdram, c.address), rdram + c.host_offset) << std::hex << c.address;
  }
}

// In the wrap check, 0x00401900 is 0x900 into the page; 0x7FF800 + 0x900 = 0x800100, which is
// 0x100 past 8 MiB and so lands at 0x100.
TEST_F(GuestMemoryTest, MappedRangesUseMaskedEntryAlignedStartAndWrap) {
  map(40, 0, 0x00401234, 0x7FF800);  // entry 8, one 0x1000-byte page at 0x00401000
  const recomp::MappedRange& entry = recomp::mapped_range_table[8];
  EXPECT_EQ(entry.valid, 1);
  EXPECT_EQ(entry.size, 0x1000u);
  EXPECT_EQ(entry.virtual_start, 0x00401000u);
  EXPECT_EQ(guest_address_to_host(rdram, 0x00401000), rdram + 0x7FF800);
  // Past 8 MiB the physical side wraps to the start of RAM.
  EXPECT_EQ(guest_address_to_host(rdram, 0x00401900), rdram + 0x100);
  // Outside the page: the fall-back arithmetic.
  EXPECT_EQ(guest_address_to_host(rdram, 0x00402000), rdram + static_cast<uint32_t>(0x00402000u + 0x80000000u));

  map(3, 0x6000, 0x00500000, 0x1000);  // page mask 0x6000: 0x4000-byte range
  EXPECT_EQ(recomp::mapped_range_table[3].size, 0x4000u);
  // The last word of the range: 0x3FFC past its start, so 0x1000 + 0x3FFC = 0x4FFC.
  EXPECT_EQ(guest_address_to_host(rdram, 0x00503FFC), rdram + 0x4FFC);

  // Unmapping takes the same unreduced entry number, 40, and clears the valid flag but leaves the
  // size. Translation must therefore go by the flag, not by a non-zero size.
  recomp_context ctx{};
  ctx.r4 = 40;
  osUnmapRange_recomp(rdram, &ctx);
  EXPECT_EQ(recomp::mapped_range_table[8].valid, 0);
  EXPECT_EQ(recomp::mapped_range_table[8].size, 0x1000u);
  EXPECT_EQ(guest_address_to_host(rdram, 0x00401000), rdram + static_cast<uint32_t>(0x00401000u + 0x80000000u));
}

// Guest memory reads as big-endian at each width: bytes 0x12 and 0x34 followed by the halfword
// 0x5678 form the word 0x12345678.
TEST_F(GuestMemoryTest, ByteOrderRule) {
  recomp::store<uint8_t>(rdram, sx(0x80000000), 0x12);
  recomp::store<uint8_t>(rdram, sx(0x80000001), 0x34);
  recomp::store<uint16_t>(rdram, sx(0x80000002), 0x5678);
  EXPECT_EQ(recomp::load<uint32_t>(rdram, sx(0x80000000)), 0x12345678u);
  EXPECT_EQ(recomp::load<int16_t>(rdram, sx(0x80000000)), 0x1234);
  EXPECT_EQ(recomp::load<int8_t>(rdram, sx(0x80000003)), 0x78);

  recomp::store<uint64_t>(rdram, sx(0x80000100), 0x0102030405060708ull);
  // The upper half of a doubleword lies at the lower address.
  EXPECT_EQ(recomp::load<uint32_t>(rdram, sx(0x80000100)), 0x01020304u);
  EXPECT_EQ(guest_load_u64(rdram, sx(0x80000100)), 0x0102030405060708ull);
  recomp::store<double>(rdram, sx(0x80000108), -2.5);
  EXPECT_EQ(recomp::load<double>(rdram, sx(0x80000108)), -2.5);

  // Five bytes are one more than a word, so both copies must also handle a tail that does not fill
  // one.
  const uint8_t stream[] = {0xDE, 0xAD, 0xBE, 0xEF, 0x01};
  recomp::copy_to_guest(rdram, sx(0x80000200), stream, sizeof stream);
  EXPECT_EQ(recomp::load<uint32_t>(rdram, sx(0x80000200)), 0xDEADBEEFu);
  uint8_t back[5];
  recomp::copy_from_guest(rdram, sx(0x80000200), back, sizeof back);
  EXPECT_EQ(0, memcmp(back, stream, sizeof stream));

  // The primitives of recompiled code see the same bytes.
  const gpr base = sx(0x80000200);
  EXPECT_EQ(MEM_BU(0, base), 0xDE);
  EXPECT_EQ(MEM_B(1, base), static_cast<int8_t>(0xAD));
  EXPECT_EQ(MEM_HU(2, base), 0xBEEF);
  EXPECT_EQ(MEM_W(0, base), static_cast<int32_t>(0xDEADBEEF));
}

// At k = 1, lwl puts the bytes from there to the word's end (99 AA BB) at the top of the register
// and keeps 44; lwr puts the bytes up to there (88 99) at the bottom and keeps 1122.
TEST_F(GuestMemoryTest, UnalignedLoadsAndStores) {
  const gpr word = sx(0x80000300);
  recomp::store<uint32_t>(rdram, word, 0x8899AABB);
  const gpr old = 0x11223344;
  struct Case {
    uint32_t k;
    gpr lwl, lwr;
  } cases[] = {
      {0, sx(0x8899AABB), 0x11223388},
      {1, sx(0x99AABB44), 0x11228899},
      {2, sx(0xAABB3344), 0x118899AA},
      {3, sx(0xBB223344), sx(0x8899AABB)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(do_lwl(rdram, old, word + c.k), c.lwl) << c.k;
    EXPECT_EQ(do_lwr(rdram, old, word + c.k), c.lwr) << c.k;
  }
  // The stores mirror the loads: at k = 1, swl writes 11 22 33 from byte 1 on and keeps AA, while
  // swr writes 33 44 into bytes 0 and 1 and keeps CC DD.
  struct StoreCase {
    uint32_t k;
    uint32_t swl, swr;
  } stores[] = {
      {0, 0x11223344, 0x44BBCCDD},
      {1, 0xAA112233, 0x3344CCDD},
      {2, 0xAABB1122, 0x223344DD},
      {3, 0xAABBCC11, 0x11223344},
  };
  for (const StoreCase& c : stores) {
    // The word is refilled before each store, because the expected values include the bytes the
    // store leaves alone.
    recomp::store<uint32_t>(rdram, word, 0xAABBCCDD);
    do_swl(rdram, word + c.k, old);
    EXPECT_EQ(recomp::load<uint32_t>(rdram, word), c.swl) << c.k;
    recomp::store<uint32_t>(rdram, word, 0xAABBCCDD);
    do_swr(rdram, word + c.k, old);
    EXPECT_EQ(recomp::load<uint32_t>(rdram, word), c.swr) << c.k;
  }
}

TEST(GuestMemoryFault, StrayAccessIsReportedWithItsGuestAddress) {
  const platform::testing::ChildResult result = platform::testing::run_in_child([] {
    uint8_t* rdram = recomp::reserve_guest_memory();
    // An uncached-segment address above 8 MiB lands in the no-access part.
    volatile uint32_t value = recomp::load<uint32_t>(rdram, sx(0xA0900000));
    (void)value;
  });
  // The fault must end in a reported exit with code 1 and name the guest address, not the host
  // one.
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("Guest memory access outside mapped memory at guest address 0xA0900000"), std::string::npos)
      << result.err;
}

}  // namespace
