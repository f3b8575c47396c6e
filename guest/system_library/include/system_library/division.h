#pragma once

// Division routines of the library: quotient-and-remainder records and the 64-bit
// division and remainder routines. A zero divisor stops at the routine's break.

#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

struct IntQuotient : guest::Record<IntQuotient, 0x8> {
  using Record::Record;
  GUEST_FIELD(int32_t, quotient, 0x0);
  GUEST_FIELD(int32_t, remainder, 0x4);
};

struct LongQuotient : guest::Record<LongQuotient, 0x10> {
  using Record::Record;
  GUEST_FIELD(int64_t, quotient, 0x0);
  GUEST_FIELD(int64_t, remainder, 0x8);
};

IntQuotient divide_int_with_remainder(guest::Rdram rdram, IntQuotient out, int32_t numerator, int32_t denominator);
LongQuotient divide_long_with_remainder(guest::Rdram rdram, LongQuotient out, int64_t dividend, int64_t divisor);
int64_t divide_s64(guest::Rdram rdram, int64_t dividend, int64_t divisor);
int64_t remainder_s64(guest::Rdram rdram, int64_t dividend, int64_t divisor);
uint64_t divide_u64(guest::Rdram rdram, uint64_t dividend, uint64_t divisor);
uint64_t remainder_u64(guest::Rdram rdram, uint64_t dividend, uint64_t divisor);

}  // namespace game
