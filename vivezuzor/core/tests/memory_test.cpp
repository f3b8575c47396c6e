#include "recomp/memory.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/testing/child_process.h"

namespace {

uint8_t* guest_memory() {
  static uint8_t* rdram = recomp::reserve_guest_memory();
  return rdram;
}

gpr sx(uint32_t address) { return recomp::sign_extend32(address); }

class GuestMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rdram = guest_memory();
    ASSERT_NE(rdram, nullptr);
    recomp::set_mapped_ranges({});
  }
  void TearDown() override { recomp::set_mapped_ranges({}); }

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
  for (const Case& c : cases) {
    EXPECT_EQ(guest_address_to_host(rdram, c.address), rdram + c.host_offset) << std::hex << c.address;
  }
}

TEST_F(GuestMemoryTest, MappedRangesUseMaskedEntryAlignedStartAndWrap) {
  map(40, 0, 0x00401234, 0x7FF800);  // entry 8, one 0x1000-byte page at 0x00401000
  const recomp::MappedRange& entry = recomp::mapped_range_table()[8];
  EXPECT_EQ(entry.valid, 1);
  EXPECT_EQ(entry.size, 0x1000u);
  EXPECT_EQ(entry.virtual_start, 0x00401000u);
  EXPECT_EQ(guest_address_to_host(rdram, 0x00401000), rdram + 0x7FF800);
  // Past 8 MiB the physical side wraps to the start of RAM.
  EXPECT_EQ(guest_address_to_host(rdram, 0x00401900), rdram + 0x100);
  // Outside the page: the fall-back arithmetic.
  EXPECT_EQ(guest_address_to_host(rdram, 0x00402000), rdram + static_cast<uint32_t>(0x00402000u + 0x80000000u));

  map(3, 0x6000, 0x00500000, 0x1000);  // page mask 0x6000: 0x4000-byte range
  EXPECT_EQ(recomp::mapped_range_table()[3].size, 0x4000u);
  EXPECT_EQ(guest_address_to_host(rdram, 0x00503FFC), rdram + 0x4FFC);

  recomp_context ctx{};
  ctx.r4 = 40;
  osUnmapRange_recomp(rdram, &ctx);
  EXPECT_EQ(recomp::mapped_range_table()[8].valid, 0);
  EXPECT_EQ(recomp::mapped_range_table()[8].size, 0x1000u);
  EXPECT_EQ(guest_address_to_host(rdram, 0x00401000), rdram + static_cast<uint32_t>(0x00401000u + 0x80000000u));
}

TEST_F(GuestMemoryTest, ByteOrderRule) {
  recomp::store<uint8_t>(rdram, sx(0x80000000), 0x12);
  recomp::store<uint8_t>(rdram, sx(0x80000001), 0x34);
  recomp::store<uint16_t>(rdram, sx(0x80000002), 0x5678);
  EXPECT_EQ(recomp::load<uint32_t>(rdram, sx(0x80000000)), 0x12345678u);
  EXPECT_EQ(recomp::load<int16_t>(rdram, sx(0x80000000)), 0x1234);
  EXPECT_EQ(recomp::load<int8_t>(rdram, sx(0x80000003)), 0x78);

  recomp::store<uint64_t>(rdram, sx(0x80000100), 0x0102030405060708ull);
  EXPECT_EQ(recomp::load<uint32_t>(rdram, sx(0x80000100)), 0x01020304u);
  EXPECT_EQ(guest_load_u64(rdram, sx(0x80000100)), 0x0102030405060708ull);
  recomp::store<double>(rdram, sx(0x80000108), -2.5);
  EXPECT_EQ(recomp::load<double>(rdram, sx(0x80000108)), -2.5);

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
    EXPECT_EQ(recomp::out_of_line::do_lwl(rdram, old, word + c.k), c.lwl) << c.k;
    EXPECT_EQ(do_lwr(rdram, old, word + c.k), c.lwr) << c.k;
  }
  recomp::store<uint32_t>(rdram, word + 4, 0x01020304);
  EXPECT_EQ(recomp::out_of_line::guest_load_u64(rdram, word), 0x8899AABB01020304ull);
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
    recomp::store<uint32_t>(rdram, word, 0xAABBCCDD);
    do_swl(rdram, word + c.k, old);
    EXPECT_EQ(recomp::load<uint32_t>(rdram, word), c.swl) << c.k;
    recomp::store<uint32_t>(rdram, word, 0xAABBCCDD);
    do_swr(rdram, word + c.k, old);
    EXPECT_EQ(recomp::load<uint32_t>(rdram, word), c.swr) << c.k;
    recomp::store<uint32_t>(rdram, word, 0xAABBCCDD);
    recomp::out_of_line::do_swr(rdram, word + c.k, old);
    EXPECT_EQ(recomp::load<uint32_t>(rdram, word), c.swr) << c.k;
  }
}

// Every access reaches the byte the steps give, for tables of overlapping, wrapping and
// unaligned ranges: a value stored through the primitives is read back at the
// pointer of guest_address_to_host, and the other way round.
TEST_F(GuestMemoryTest, AccessesReachTheBytesTheStepsGive) {
  std::mt19937 random(17);
  auto pick = [&](uint32_t n) { return static_cast<uint32_t>(random() % n); };
  for (int round = 0; round < 40; ++round) {
    recomp::MappedRangeTable table{};
    const int entries = 1 + pick(8);
    for (int e = 0; e < entries; ++e) {
      const uint32_t size = 0x1000u << pick(6);
      // Virtual starts away from the windows, or on them (the windows win), or
      // wrapping at 4 GiB; physical starts on pages, near the 8 MiB end, or off a page.
      const uint32_t spots[] = {
          0x00400000, 0x7FFFF000, 0xE0000000, 0xC0000000 + pick(0x100) * 0x1000, pick(0x80000) * 0x1000,
          0x80100000, 0x90000000};
      const uint32_t virtual_start = spots[pick(7)] & (0u - size);
      uint32_t physical = pick(0x800) * 0x1000;
      if (pick(4) == 0)
        physical = 0x7FF000 + pick(2) * 0x800000;
      if (pick(6) == 0)
        physical += 4 * (1 + pick(0x3FF));
      table[pick(32)] = recomp::MappedRange{1, virtual_start, physical, size};
    }
    recomp::set_mapped_ranges(table);
    for (int probe = 0; probe < 400; ++probe) {
      const recomp::MappedRange& range = table[pick(32)];
      uint32_t address;
      switch (pick(4)) {
        case 0:
          address = (pick(2) ? 0x80000000u : 0xA0000000u) + pick(0x800000);
          break;
        case 1:
          address = 0x80800000u + pick(0x1000000);  // the heap, reached by the fall-back
          break;
        default:
          address = range.valid ? range.virtual_start + pick(range.size + 0x40) - 0x20 : pick(0xFFFFFFFF);
      }
      address &= ~3u;
      const gpr reg = sx(address);
      uint8_t* steps = guest_address_to_host(rdram, reg);
      if (static_cast<uint64_t>(steps - rdram) >= recomp::kGuestCommittedSize)
        continue;  // the no-access part
      const uint32_t value = static_cast<uint32_t>(random());
      recomp::store<uint32_t>(rdram, reg, value);
      uint32_t seen;
      std::memcpy(&seen, steps, 4);
      ASSERT_EQ(seen, value) << std::hex << "address " << address << " round " << std::dec << round;
      seen = ~seen;
      std::memcpy(steps, &seen, 4);
      ASSERT_EQ(static_cast<uint32_t>(MEM_W(0, reg)), ~value) << std::hex << address;
      ASSERT_EQ(MEM_BU(1, reg), static_cast<uint8_t>(~value >> 16)) << std::hex << address;
    }
  }
}

// A range whose physical start is not on a page reaches its bytes too, for every
// access width, and one beside it on a page still is an alias.
TEST_F(GuestMemoryTest, ARangeOffAPageReachesItsBytes) {
  map(1, 0x6000, 0x00400000, 0x7FE000);  // wraps past 8 MiB
  map(2, 0, 0x00500000, 0x3008);         // off a page by 8 bytes
  recomp::store<uint32_t>(rdram, sx(0x80000000), 0x01020304);
  EXPECT_EQ(recomp::load<uint32_t>(rdram, 0x00402000), 0x01020304u);
  recomp::store<uint32_t>(rdram, 0x00500FFC, 0xA1B2C3D4);  // the last word of its page
  EXPECT_EQ(recomp::load<uint32_t>(rdram, sx(0x80004004)), 0xA1B2C3D4u);
  recomp::store<uint8_t>(rdram, sx(0x80003008), 0x5E);
  EXPECT_EQ(MEM_BU(0, 0x00500000), 0x5E);
  MEM_H(2, 0x00500010) = -2;
  EXPECT_EQ(recomp::load<int16_t>(rdram, sx(0x8000301A)), -2);
  recomp::store<uint64_t>(rdram, 0x00500100, 0x1122334455667788ull);
  EXPECT_EQ(recomp::load<uint64_t>(rdram, sx(0x80003108)), 0x1122334455667788ull);
  EXPECT_EQ(do_lwl(rdram, 0, 0x00500101), recomp::sign_extend32(0x22334400));
  // After an unmap its pages are the fall-back again (no access above 512 MiB).
  recomp_context ctx{};
  ctx.r4 = 2;
  osUnmapRange_recomp(rdram, &ctx);
  EXPECT_EQ(guest_address_to_host(rdram, 0x00500000), rdram + 0x80500000u);
}

// A child's writes stay in the child, as with private memory, and it sees what the
// parent wrote before.
TEST_F(GuestMemoryTest, AChildOfForkHasGuestMemoryOfItsOwn) {
  map(5, 0, 0xE0000000, 0x4000);
  recomp::store<uint32_t>(rdram, sx(0x80004000), 0x11111111);
  recomp::store<uint32_t>(rdram, sx(0x81000000), 0x22222222);
  const platform::testing::ChildResult result = platform::testing::run_in_child([this] {
    EXPECT_EQ(recomp::load<uint32_t>(rdram, sx(0xE0000000)), 0x11111111u);
    EXPECT_EQ(recomp::load<uint32_t>(rdram, sx(0x81000000)), 0x22222222u);
    recomp::store<uint32_t>(rdram, sx(0xE0000000), 0x33333333);
    EXPECT_EQ(recomp::load<uint32_t>(rdram, sx(0xA0004000)), 0x33333333u);
    recomp::store<uint32_t>(rdram, sx(0x81000000), 0x44444444);
  });
  EXPECT_EQ(result.exit_code, 0) << result.err;
  EXPECT_EQ(recomp::load<uint32_t>(rdram, sx(0xE0000000)), 0x11111111u);
  EXPECT_EQ(recomp::load<uint32_t>(rdram, sx(0x81000000)), 0x22222222u);
}

TEST(GuestMemoryFault, StrayAccessIsReportedWithItsGuestAddress) {
  const platform::testing::ChildResult result = platform::testing::run_in_child([] {
    uint8_t* rdram = recomp::reserve_guest_memory();
    // An uncached-segment address above 8 MiB lands in the no-access part.
    volatile uint32_t value = recomp::load<uint32_t>(rdram, sx(0xA0900000));
    (void)value;
  });
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_NE(result.err.find("Guest memory access outside mapped memory at guest address 0xA0900000"), std::string::npos)
      << result.err;
}

}  // namespace
