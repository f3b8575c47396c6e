/*
 * Checks the guest's byte moves, clears, searches and comparisons on one small region of guest
 * memory. Most tests fill the region with a pattern, apply the same operation to a host copy and
 * to the guest, then compare the whole region, so a stray write outside the requested range but
 * inside the region fails too. The move and the copy take source and destination in opposite
 * orders, which the last test pins down through the guest registers.
 */
#include "system_library/memory.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "guest/testing/guest_test.h"

namespace game {
namespace memory_test {
namespace {

using guest::addr_t;

constexpr addr_t kRegion = 0x80140000;
constexpr uint32_t kRegionSize = 0x200;

class MemoryTest : public guest::testing::GuestTest {
 protected:
  void fill_pattern() {
    // Neighbouring bytes differ by 7 and the sequence repeats only after 256 bytes, so data that
    // lands a few bytes off is noticed.
    for (uint32_t i = 0; i < kRegionSize; ++i)
      guest::store<uint8_t>(rdram, kRegion + i, static_cast<uint8_t>(i * 7 + 3));
  }
  std::vector<uint8_t> region() const {
    std::vector<uint8_t> bytes(kRegionSize);
    for (uint32_t i = 0; i < kRegionSize; ++i)
      bytes[i] = guest::load<uint8_t>(rdram, kRegion + i);
    return bytes;
  }
};

TEST_F(MemoryTest, MoveHandlesOverlapInBothDirectionsAtEveryAlignment) {
  // Offsets into the region. A destination just above the source needs copying from the end, one
  // just below from the start; the list also has equal addresses, a count of 0, and lengths on
  // both sides of 16.
  struct Case {
    uint32_t source, destination, count;
  } cases[] = {
      {0x40, 0x41, 100}, {0x41, 0x40, 100}, {0x40, 0x44, 100}, {0x44, 0x40, 100}, {0x41, 0x45, 101},
      {0x43, 0x47, 99},  {0x42, 0x4A, 97},  {0x40, 0x60, 15},  {0x40, 0x60, 16},  {0x41, 0x61, 17},
      {0x40, 0x48, 33},  {0x48, 0x40, 33},  {0x41, 0x100, 60}, {0x100, 0x42, 60}, {0x43, 0x53, 80},
      {0x40, 0x40, 50},  {0x40, 0x80, 0},   {0x42, 0x41, 64},  {0x45, 0x41, 96},  {0x41, 0x69, 150},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.source << " -> " << c.destination << " x " << c.count);
    fill_pattern();
    std::vector<uint8_t> expected = region();
    std::memmove(expected.data() + c.destination, expected.data() + c.source, c.count);
    // The guest routine takes the source first, unlike memmove in the line before, and returns the
    // destination.
    EXPECT_EQ(move_bytes(rdram, kRegion + c.source, kRegion + c.destination, c.count), kRegion + c.destination);
    EXPECT_EQ(region(), expected);
  }
}

// Random moves within the region, overlapping in both directions at every alignment
// and distance, against the host's memmove.
TEST_F(MemoryTest, RandomMovesMatchTheHostsMemmove) {
  std::mt19937 random(1150);
  fill_pattern();
  std::vector<uint8_t> expected = region();
  for (int i = 0; i < 4000; ++i) {
    const uint32_t count = random() % 3 == 0 ? random() % 20 : random() % 200;
    // Taking the remainder by size - count + 1 lets the range end exactly at the region's end but
    // not beyond it.
    const uint32_t source = random() % (kRegionSize - count + 1);
    // Mostly near the source, where the ranges overlap.
    uint32_t destination = random() % (kRegionSize - count + 1);
    if (random() % 2 == 0) {
      // Places the destination from count + 4 below the source to count + 4 above it: for a count
      // of 10, offsets -14 to 14, which overlap within 9. Signed 64-bit arithmetic lets the result
      // go below zero before the clamp.
      const int64_t near = int64_t{source} + static_cast<int64_t>(random() % (2 * count + 9)) - count - 4;
      destination = static_cast<uint32_t>(std::clamp<int64_t>(near, 0, kRegionSize - count));
    }
    // Repeated moves spread copies of the same bytes, and among equal bytes a wrong move would go
    // unseen.
    for (int k = 0; k < 3; ++k)
      expected[random() % kRegionSize] = static_cast<uint8_t>(random());  // fresh bytes now and then
    // The guest region is reloaded from the host copy before either side moves, so both start
    // equal.
    for (uint32_t b = 0; b < kRegionSize; ++b)
      guest::store<uint8_t>(rdram, kRegion + b, expected[b]);
    std::memmove(expected.data() + destination, expected.data() + source, count);
    ASSERT_EQ(move_bytes(rdram, kRegion + source, kRegion + destination, count), kRegion + destination);
    ASSERT_EQ(region(), expected) << std::hex << source << " -> " << destination << " x " << count;
  }
}

TEST_F(MemoryTest, ZeroClearsExactlyTheRange) {
  struct Case {
    uint32_t offset;
    int32_t count;
  } cases[] = {{0x41, 11}, {0x41, 12}, {0x40, 12}, {0x43, 45}, {0x42, 100}, {0x40, 0}, {0x40, -5}, {0x47, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.offset << " x " << std::dec << c.count);
    fill_pattern();
    std::vector<uint8_t> expected = region();
    // A count of zero or less must clear nothing. Without this test, -5 would become a huge size_t
    // for memset.
    if (c.count > 0)
      std::memset(expected.data() + c.offset, 0, static_cast<size_t>(c.count));
    zero_bytes(rdram, kRegion + c.offset, c.count);
    EXPECT_EQ(region(), expected);
  }
}

TEST_F(MemoryTest, CharacterSearchAndLength) {
  guest::write_string(rdram, kRegion, "abc\xE9z");
  EXPECT_EQ(find_char(rdram, kRegion, 'b'), kRegion + 1);
  EXPECT_EQ(find_char(rdram, kRegion, 'q'), 0u);
  // The terminator can be searched for and is found at offset 5, so a result of 0 means only that
  // the character is absent.
  EXPECT_EQ(find_char(rdram, kRegion, 0), kRegion + 5);
  EXPECT_EQ(find_char(rdram, kRegion, 0x1E9), kRegion + 3);  // only the low byte counts
  // -23 is 0xFFFFFFE9, whose low byte is again 0xE9.
  EXPECT_EQ(find_char(rdram, kRegion, -23), kRegion + 3);
  EXPECT_EQ(string_length(rdram, kRegion), 5u);
  EXPECT_EQ(string_length(rdram, kRegion + 5), 0u);
}

TEST_F(MemoryTest, CopyRunsForwardAndCompareSaysOnlyWhetherRangesDiffer) {
  guest::write_string(rdram, kRegion, "abcdef");
  // Each byte is read after the one before it was written: 'a' goes to offset 1, is read from
  // there for offset 2, and so on through offset 4.
  EXPECT_EQ(copy_bytes(rdram, kRegion + 1, kRegion, 4), kRegion + 1);
  EXPECT_EQ(guest::read_string(rdram, kRegion), "aaaaaf");  // no provision for overlap

  fill_pattern();
  for (const uint32_t count : {0u, 3u, 16u, 17u, 64u}) {
    for (const uint32_t shift : {0u, 1u, 2u}) {
      // Copying afresh on each pass also undoes the altered last byte of the pass before.
      move_bytes(rdram, kRegion, kRegion + 0x100 + shift, 0x80);
      EXPECT_EQ(compare_bytes(rdram, kRegion, kRegion + 0x100 + shift, count), 0) << count << " " << shift;
      if (count == 0)
        continue;
      // Only the last byte inside the range is changed, so a comparison that stops early fails. It
      // is first one above the original and then one below, and both must give 1.
      const addr_t last = kRegion + 0x100 + shift + count - 1;
      guest::store<uint8_t>(rdram, last, static_cast<uint8_t>(guest::load<uint8_t>(rdram, last) + 1));
      EXPECT_EQ(compare_bytes(rdram, kRegion, kRegion + 0x100 + shift, count), 1) << count << " " << shift;
      guest::store<uint8_t>(rdram, last, static_cast<uint8_t>(guest::load<uint8_t>(rdram, last) - 2));
      EXPECT_EQ(compare_bytes(rdram, kRegion, kRegion + 0x100 + shift, count), 1) << count << " " << shift;
    }
  }
}

TEST_F(MemoryTest, EntriesTakeTheirArgumentOrders) {
  guest::write_string(rdram, kRegion, "xyz");
  ctx.r4 = recomp::sign_extend32(kRegion);  // move_bytes: the source first
  ctx.r5 = recomp::sign_extend32(kRegion + 0x10);
  ctx.r6 = 4;
  // Four bytes take in the terminator. The copy below starts from this result, so the final string
  // has passed through both entries.
  EXPECT_EQ(static_cast<uint32_t>(run(0x80064650)), kRegion + 0x10);
  ctx.r4 = recomp::sign_extend32(kRegion + 0x20);  // copy_bytes: the destination first
  ctx.r5 = recomp::sign_extend32(kRegion + 0x10);
  ctx.r6 = 4;
  EXPECT_EQ(static_cast<uint32_t>(run(0x80064A74)), kRegion + 0x20);
  EXPECT_EQ(guest::read_string(rdram, kRegion + 0x20), "xyz");
}

}  // namespace
}  // namespace memory_test
}  // namespace game
