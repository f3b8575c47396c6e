/*
 * Checks guest integer division and float-to-integer conversion against literal results, chiefly
 * at operands where the plain C++ operation is undefined.
 */
#include "guest/arith.h"

#include <gtest/gtest.h>

#include <limits>

namespace arith_test {
namespace {

TEST(GuestArith, DivisionEdgeValues) {
  constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
  // A zero divisor gives quotient -1 for a dividend of zero or more and 1 for a negative one, with
  // the dividend as remainder.
  struct Case {
    int32_t a, b, quotient, remainder;
  } cases[] = {
      {7, 2, 3, 1}, {-7, 2, -3, -1}, {7, 0, -1, 7}, {-7, 0, 1, -7}, {0, 0, -1, 0}, {kMin, -1, kMin, 0},
  };
  for (const Case& c : cases) {
    const auto r = guest::divide(c.a, c.b);
    EXPECT_EQ(r.quotient, c.quotient) << c.a << "/" << c.b;
    EXPECT_EQ(r.remainder, c.remainder) << c.a << "/" << c.b;
  }
  EXPECT_EQ(guest::divide(7u, 0u).quotient, 0xFFFFFFFFu);
  EXPECT_EQ(guest::divide(7u, 0u).remainder, 7u);
  // The true quotient, 2^63, does not fit, so the minimum comes back unchanged, as in the 32-bit
  // row.
  EXPECT_EQ(guest::divide(std::numeric_limits<int64_t>::min(), int64_t{-1}).quotient,
            std::numeric_limits<int64_t>::min());
}

TEST(GuestArith, FloatToIntegerConversions) {
  // Rounding sends ties to the even neighbour: 2.5 gives 2, 3.5 gives 4. NaN and out-of-range
  // values give 0x7FFFFFFF even when negative, while -2^31 still fits and converts exactly.
  struct Case {
    float value;
    int32_t trunc, round, floor, ceil;
  } cases[] = {
      {2.5f, 2, 2, 2, 3},
      {3.5f, 3, 4, 3, 4},
      {-2.5f, -2, -2, -3, -2},
      {-0.75f, 0, -1, -1, 0},
      {2147483648.0f, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF},
      {-2147483648.0f, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min(),
       std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min()},
      {std::numeric_limits<float>::quiet_NaN(), 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF},
      {-std::numeric_limits<float>::infinity(), 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(guest::trunc_w(c.value), c.trunc) << c.value;
    EXPECT_EQ(guest::round_w(c.value), c.round) << c.value;
    EXPECT_EQ(guest::floor_w(c.value), c.floor) << c.value;
    EXPECT_EQ(guest::ceil_w(c.value), c.ceil) << c.value;
  }
  EXPECT_EQ(guest::trunc_w(-2147483904.0), 0x7FFFFFFF);  // just below the range, as a double
  EXPECT_EQ(guest::trunc_l(1e19), std::numeric_limits<int64_t>::max());
  // A tie again: -4 is the even neighbour, where truncation would give -3.
  EXPECT_EQ(guest::cvt_l(-3.5), -4);
}

}  // namespace
}  // namespace arith_test
