/*
 * Tests the guest's integer division: 64-bit quotient and remainder routines called through their
 * entries with register pairs, the routines that store quotient and remainder in a record, and the
 * breaks taken on a zero divisor or an overflow. The fixture's run_wide splits the operands over
 * registers and joins the result again. The break cases run in child processes, because their
 * outcome is an exit code and a printed message.
 */
#include "system_library/division.h"

#include <gtest/gtest.h>

#include <limits>

#include "guest/testing/guest_test.h"
#include "platform/testing/child_process.h"

namespace game {
namespace division_test {
namespace {

using guest::addr_t;

constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr addr_t kRecord = 0x80190000;

class DivisionTest : public guest::testing::GuestTest {
 protected:
  // Calls a 64-bit routine through its entry: dividend in a0:a1, divisor in a2:a3.
  uint64_t run_wide(addr_t routine, uint64_t dividend, uint64_t divisor) {
    // Registers are 64 bits wide and hold 32-bit values sign-extended, so each half is extended
    // separately.
    ctx.r4 = recomp::sign_extend32(static_cast<uint32_t>(dividend >> 32));
    ctx.r5 = recomp::sign_extend32(static_cast<uint32_t>(dividend));
    ctx.r6 = recomp::sign_extend32(static_cast<uint32_t>(divisor >> 32));
    ctx.r7 = recomp::sign_extend32(static_cast<uint32_t>(divisor));
    run(routine);
    // The casts drop the sign extension; otherwise a low half with its top bit set would fill the
    // high half with ones.
    return uint64_t{static_cast<uint32_t>(ctx.r2)} << 32 | static_cast<uint32_t>(ctx.r3);
  }
};

TEST_F(DivisionTest, SixtyFourBitRoutinesThroughTheirEntries) {
  struct Case {
    // Quotients truncate towards zero and the remainder takes the dividend's sign, so -7 / 2 is -3
    // with -1 left over. The smallest value divided by -1 wraps back to itself with remainder 0.
    int64_t a, b, quotient, remainder;
  } signed_cases[] = {
      {-7, 2, -3, -1},
      {7, -2, -3, 1},
      {-7, -2, 3, -1},
      {kMin, -1, kMin, 0},
      {kMax, kMax, 1, 0},
      {0, 5, 0, 0},
      {kMin, 10, -922337203685477580, -8},
      {0x123456789ABCDEF, 0x10000, 0x123456789AB, 0xCDEF},
  };
  for (const Case& c : signed_cases) {
    EXPECT_EQ(static_cast<int64_t>(run_wide(0x8006D800, static_cast<uint64_t>(c.a), static_cast<uint64_t>(c.b))),
              c.quotient)
        << c.a << "/" << c.b;
    EXPECT_EQ(static_cast<int64_t>(run_wide(0x8006DDC0, static_cast<uint64_t>(c.a), static_cast<uint64_t>(c.b))),
              c.remainder)
        << c.a << "%" << c.b;
  }
  struct UnsignedCase {
    // These operands have the top bit set where signed division would go wrong: 2^63 / 3 must give
    // a positive quotient with remainder 2.
    uint64_t a, b, quotient, remainder;
  } unsigned_cases[] = {
      {~0ull, 8, ~0ull >> 3, 7}, {~0ull, ~0ull, 1, 0}, {1ull << 63, 3, 3074457345618258602ull, 2}, {5, 7, 0, 5}};
  for (const UnsignedCase& c : unsigned_cases) {
    EXPECT_EQ(run_wide(0x8006E310, c.a, c.b), c.quotient) << c.a << "/" << c.b;
    EXPECT_EQ(run_wide(0x8006E870, c.a, c.b), c.remainder) << c.a << "%" << c.b;
  }
}

TEST_F(DivisionTest, QuotientRecordsCorrectANegativeQuotientWithAPositiveRemainder) {
  const IntQuotient q(rdram, kRecord);
  struct Case {
    // A negative quotient with a positive remainder is raised by 1 and the divisor is taken off
    // the remainder: 7 / -2 truncates to -3 and 1, then becomes -2 and 1 + 2 = 3. -7 / 2 keeps -3
    // and -1, as its remainder is not positive.
    int32_t a, b, quotient, remainder;
  } cases[] = {{7, 2, 3, 1}, {-7, 2, -3, -1}, {7, -2, -2, 3}, {123456789, 10, 12345678, 9}, {0, -3, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(divide_int_with_remainder(rdram, q, c.a, c.b).address(), kRecord);
    EXPECT_EQ(q.quotient(), c.quotient) << c.a << "/" << c.b;
    EXPECT_EQ(q.remainder(), c.remainder) << c.a << "/" << c.b;
  }

  // The long form through its entry: record in a0, dividend in a2:a3, divisor at sp+16.
  const LongQuotient l(rdram, kRecord);
  ctx.r4 = recomp::sign_extend32(kRecord);
  // The 64-bit dividend takes the even-aligned pair a2:a3, high word first, which leaves a1 unused
  // and pushes the divisor onto the stack.
  ctx.r6 = 0;
  ctx.r7 = 100;
  guest::store<int64_t>(rdram, kStackTop + 16, -7);
  EXPECT_EQ(static_cast<uint32_t>(run(0x8006D6A4)), kRecord);
  EXPECT_EQ(l.quotient(), -13);
  EXPECT_EQ(l.remainder(), 9);  // 100 / -7 truncates to -14, remainder 2; then -13 and 2 - (-7)
  EXPECT_EQ(guest::load<uint32_t>(rdram, kRecord), 0xFFFFFFFFu);  // big-endian: the high word first
  // The remainder is the record's second 64-bit value, at offset 8, so its low word sits at offset
  // 12.
  EXPECT_EQ(guest::load<uint32_t>(rdram, kRecord + 12), 9u);
}

TEST_F(DivisionTest, ZeroDivisorsAndOverflowStopAtTheirBreaks) {
  struct Case {
    addr_t routine;
    bool int_record;
    int32_t numerator;
    // The break's address tells the causes apart: the 32-bit record routine stops at one for a
    // zero divisor and at another for overflow.
    uint32_t break_address;
  } cases[] = {
      {0x8006D800, false, 1, 0x8006D9AC}, {0x8006DDC0, false, 1, 0x8006DEBC},
      {0x8006E310, false, 1, 0x8006E474}, {0x8006E870, false, 1, 0x8006E91C},
      {0x8006D620, true, 1, 0x8006D62C},  {0x8006D620, true, std::numeric_limits<int32_t>::min(), 0x8006D644},
  };
  for (const Case& c : cases) {
    const auto child = platform::testing::run_in_child([&] {
      if (c.int_record) {
        ctx.r4 = recomp::sign_extend32(kRecord);
        ctx.r5 = recomp::sign_extend32(static_cast<uint32_t>(c.numerator));
        // A numerator of 1 is paired with a divisor of 0; the smallest int is paired with -1,
        // whose quotient 2^31 does not fit in 32 bits.
        ctx.r6 = c.numerator == 1 ? 0 : recomp::sign_extend32(0xFFFFFFFFu);
        run(c.routine);
      } else {
        run_wide(c.routine, 1, 0);
      }
    });
    EXPECT_EQ(child.exit_code, 1) << std::hex << c.routine;
    char expected[64];
    std::snprintf(expected, sizeof expected, "Encountered break at original vram 0x%08X\n", c.break_address);
    EXPECT_EQ(child.out, expected);
  }
}

}  // namespace
}  // namespace division_test
}  // namespace game
