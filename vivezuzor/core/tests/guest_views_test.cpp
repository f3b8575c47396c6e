// The guest views every layer above the runtime's core reads guest memory through: a
// record's fields at their offsets in the guest's byte order, strings to their end or
// their limit, the ranges that are guest memory, and a declared function's row with the
// entry that takes its arguments by the calling convention.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "recomp/guest_declaration.h"
#include "recomp/guest_memory.h"
#include "recomp/guest_record.h"
#include "recomp/main_section.h"
#include "recomp/memory.h"

namespace {

using guest::addr_t;
using guest::Rdram;

// The memory is reserved on the first call and shared by the tests, so bytes one test stores are
// still there for the next.
uint8_t* guest_memory() {
  static uint8_t* rdram = recomp::reserve_guest_memory();
  return rdram;
}

// Reads through copy_from_guest rather than straight from the host pointer, so the bytes come back
// in guest address order and can be compared with a literal list.
std::vector<uint8_t> guest_bytes(Rdram rdram, addr_t address, size_t count) {
  std::vector<uint8_t> bytes(count);
  recomp::copy_from_guest(rdram, recomp::sign_extend32(address), bytes.data(), count);
  return bytes;
}

// The field sits at 2 of 4 bytes, so inside Sample, at 0x10, it lands at 0x12. That shows whether
// the two offsets are added.
struct Inner : guest::Record<Inner, 0x4> {
  using Record::Record;
  GUEST_FIELD(uint16_t, half, 0x2);
};

// No field covers 0x6 or 0x18 to 0x1F. Those bytes must stay zero, which exposes a store that is
// too wide or misplaced.
struct Sample : guest::Record<Sample, 0x20> {
  using Record::Record;
  GUEST_FIELD(uint32_t, word, 0x0);
  GUEST_FIELD(int16_t, half, 0x4);
  GUEST_FIELD(int8_t, byte, 0x7);
  GUEST_FIELD(float, scale, 0x8);
  GUEST_ARRAY(uint8_t, flags, 0xC, 4);
  GUEST_SUBRECORD(Inner, inner, 0x10);
  GUEST_POINTER(Sample, next, 0x14);
};

// The mapped ranges are state shared across tests, so they are emptied before and after each one;
// a range left behind would change what guest::mapped answers elsewhere.
class GuestViewsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rdram = guest_memory();
    ASSERT_NE(rdram, nullptr);
    recomp::set_mapped_ranges({});
  }
  void TearDown() override { recomp::set_mapped_ranges({}); }

  Rdram rdram = nullptr;
};

TEST_F(GuestViewsTest, RecordFieldsSitAtTheirOffsetsInTheGuestsByteOrder) {
  constexpr addr_t kAt = 0x80100000, kNext = 0x80100040;
  // The whole record is cleared first because the comparison below covers all 0x20 bytes, gaps
  // included.
  for (uint32_t i = 0; i < Sample::kSize; ++i)
    guest::store<uint8_t>(rdram, kAt + i, 0);
  const Sample sample(rdram, kAt);
  sample.word() = 0x11223344u;
  sample.half() = -2;
  sample.byte() = -3;
  sample.scale() = 1.5f;  // 0x3FC00000
  sample.flags(2) = 0xAB;
  sample.inner().half() = 0xCDEF;
  sample.next_ptr() = kNext;
  // By offset: word at 0x0, -2 as FF FE at 0x4, a gap at 0x6, -3 as FD at 0x7, the float at 0x8,
  // flags(2) at 0xE, the inner half at 0x12 and the pointer at 0x14.
  const std::vector<uint8_t> expected = {0x11, 0x22, 0x33, 0x44, 0xFF, 0xFE, 0x00, 0xFD, 0x3F, 0xC0, 0x00,
                                         0x00, 0x00, 0x00, 0xAB, 0x00, 0x00, 0x00, 0xCD, 0xEF, 0x80, 0x10,
                                         0x00, 0x40, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};
  EXPECT_EQ(guest_bytes(rdram, kAt, Sample::kSize), expected);
  EXPECT_EQ(sample.next().address(), kNext);
  // An index moves by whole records: 2 * 0x20 gives 0x80100040.
  EXPECT_EQ(sample.at(2).address(), kAt + 2 * Sample::kSize);
  sample.word() += 0x10;
  // Compound assignment has to read, change and store through the view: 0xAB | 0x04 is 0xAF,
  // checked below at the raw address 0xC + 2.
  sample.flags(2) |= 0x04;
  EXPECT_EQ(sample.word().get(), 0x11223354u);
  EXPECT_EQ(guest::load<uint8_t>(rdram, kAt + 0xE), 0xAF);
  // Follows the pointer stored at 0x14, the next field, so it must agree with sample.next().
  EXPECT_EQ(guest::follow<Sample>(rdram, kAt + 0x14).address(), kNext);
}

TEST_F(GuestViewsTest, StringsEndAtTheirZeroOrAtTheLimit) {
  constexpr addr_t kAt = 0x80100100;
  guest::write_string(rdram, kAt, "road");
  EXPECT_EQ(guest_bytes(rdram, kAt, 5), (std::vector<uint8_t>{'r', 'o', 'a', 'd', 0}));
  EXPECT_EQ(guest::read_string(rdram, kAt), "road");
  EXPECT_EQ(guest::read_string(rdram, kAt, 2), "ro");
  guest::write_string(rdram, kAt, "");
  EXPECT_EQ(guest::read_string(rdram, kAt), "");
  EXPECT_EQ(guest::load<uint8_t>(rdram, kAt + 1), 'o');  // only the terminator is written
}

TEST_F(GuestViewsTest, MappedHoldsForGuestMemoryAndNotForEmptyWrappingOrUnmappedRanges) {
  // The edge cases differ by one step: 0xA07FFFFC + 4 ends exactly at 0xA0800000 and holds, while
  // + 8 runs past it. 0xFFFFFFF0 + 0x20 wraps to 0x10, so a check on the end address alone could
  // accept it.
  const struct {
    addr_t address;
    uint32_t size;
    bool mapped;
  } cases[] = {
      {0x80000000, 4, true},  {0x80000000, 0, false}, {0x9FFFFFFC, 4, true},      // the read-write part
      {0xA07FFFFC, 4, true},  {0xA07FFFFC, 8, false}, {0xFFFFFFF0, 0x20, false},  // past a window, wrapping
      {0x00401000, 4, false},                                                     // no range maps it yet
  };
  for (const auto& c : cases)
    EXPECT_EQ(guest::mapped(c.address, c.size), c.mapped) << std::hex << c.address << " + " << c.size;
  recomp::MappedRangeTable table{};
  // The range covers 0x00401000 to 0x00401FFF, so size 0x1000 just fits and 0x1001 is one byte too
  // long.
  table[0] = recomp::MappedRange{1, 0x00401000, 0x00200000, 0x1000};
  recomp::set_mapped_ranges(table);
  EXPECT_TRUE(guest::mapped(0x00401000, 0x1000));
  EXPECT_FALSE(guest::mapped(0x00401000, 0x1001));
}

// Lets the test see which context was current during the call, as weighted_sum has no context
// parameter.
recomp_context* seen_context = nullptr;

// Each argument has its own weight, so swapping two unequal arguments changes the sum.
int32_t weighted_sum(Rdram, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e) {
  seen_context = guest::current_context();
  return a + 2 * b + 3 * c + 4 * d + 5 * e;
}

// Turns 0x0000FFFF into 0xFFFF0000, whose set top bit makes the sign extension of an unsigned
// result visible.
uint32_t native_word(Rdram, uint32_t word) { return word ^ 0xFFFFFFFFu; }

GUEST_FUNCTION(guest::kMainSection, 0x80001000, weighted_sum)
GUEST_NATIVE(guest::kMainSection, 0x80001100, native_word)

const guest::FunctionRow* row_of(const char* name) {
  // Names are compared by content, and a name without a row gives null, which the test asserts
  // against before using the row.
  for (const guest::FunctionRow& row : guest::declared_functions()) {
    if (std::strcmp(row.name, name) == 0)
      return &row;
  }
  return nullptr;
}

TEST_F(GuestViewsTest, ADeclarationRecordsItsRowAndItsEntryTakesTheArgumentsByTheConvention) {
  const guest::FunctionRow* sum = row_of("weighted_sum");
  const guest::FunctionRow* native = row_of("native_word");
  ASSERT_NE(sum, nullptr);
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(sum->section, guest::kMainSection.value);
  EXPECT_EQ(sum->address, 0x80001000u);
  EXPECT_EQ(sum->size, guest::kSizeFromLayout);
  EXPECT_EQ(native->address, 0x80001100u);
  EXPECT_EQ(native->size, 0u);  // a native has no guest code of its own

  // Four arguments in a0..a3, the fifth in the caller's stack word at sp + 16; the
  // result in v0, sign-extended.
  constexpr addr_t kStack = 0x80200000;
  recomp_context ctx{};
  ctx.r4 = 1, ctx.r5 = 2, ctx.r6 = 3, ctx.r7 = recomp::sign_extend32(0xFFFFFFFFu);
  ctx.r29 = recomp::sign_extend32(kStack);
  // The offset 16 skips the four words the convention sets aside for a0..a3.
  guest::store<int32_t>(rdram, kStack + 16, -100);
  sum->function(rdram, &ctx);
  // The sum is -494, so v0 must hold 0xFFFFFFFFFFFFFE12; a zero-extended result would fail.
  EXPECT_EQ(ctx.r2, recomp::sign_extend32(static_cast<uint32_t>(1 + 4 + 9 - 4 - 500)));
  EXPECT_EQ(seen_context, &ctx);
  EXPECT_EQ(guest::current_context(), nullptr);  // the entry's scope ends with it
  ctx.r4 = 0x0000FFFF;
  native->function(rdram, &ctx);
  EXPECT_EQ(ctx.r2, recomp::sign_extend32(0xFFFF0000u));
}

}  // namespace
