/*
 * Divides 32-bit and 64-bit integers for the guest, giving the quotient, the remainder or both.
 * Every division ends in guest::divide_or_break, which is handed guest code addresses along with
 * the operands; nothing here tests the divisor for zero first. The two forms that return both
 * results divide once, derive the remainder from the quotient and fill a record the caller
 * supplies.
 */
#include "system_library/division.h"

#include "calls/system_library.h"
#include "guest/arith.h"
#include "recomp/main_section.h"

namespace game {

IntQuotient divide_int_with_remainder(guest::Rdram, IntQuotient out, int32_t numerator, int32_t denominator) {
  int32_t quotient = guest::divide_or_break(numerator, denominator, 0x8006D62C, 0x8006D644).quotient;
  // The remainder is what the product leaves: 17 by 5 has quotient 3, so 17 - 15 = 2. Unsigned
  // arithmetic wraps where a signed overflow would be undefined.
  int32_t remainder = static_cast<int32_t>(static_cast<uint32_t>(numerator) -
                                           static_cast<uint32_t>(quotient) * static_cast<uint32_t>(denominator));
  if (quotient < 0 && remainder > 0) {
    quotient += 1;
    remainder -= denominator;
  }
  out.quotient() = quotient;
  out.remainder() = remainder;
  return out;
}
GUEST_FUNCTION(guest::kMainSection, 0x8006D620, divide_int_with_remainder)

LongQuotient divide_long_with_remainder(guest::Rdram rdram, LongQuotient out, int64_t dividend, int64_t divisor) {
  int64_t quotient = call::divide_s64(rdram, dividend, divisor);
  int64_t remainder = static_cast<int64_t>(static_cast<uint64_t>(dividend) -
                                           static_cast<uint64_t>(quotient) * static_cast<uint64_t>(divisor));
  if (quotient < 0 && remainder > 0) {
    quotient += 1;
    remainder = static_cast<int64_t>(static_cast<uint64_t>(remainder) - static_cast<uint64_t>(divisor));
  }
  out.quotient() = quotient;
  out.remainder() = remainder;
  return out;
}
GUEST_FUNCTION(guest::kMainSection, 0x8006D6A4, divide_long_with_remainder)

int64_t divide_s64(guest::Rdram, int64_t dividend, int64_t divisor) {
  return guest::divide_or_break(dividend, divisor, 0x8006D9AC).quotient;
}
GUEST_FUNCTION(guest::kMainSection, 0x8006D800, divide_s64)

int64_t remainder_s64(guest::Rdram, int64_t dividend, int64_t divisor) {
  return guest::divide_or_break(dividend, divisor, 0x8006DEBC).remainder;
}
GUEST_FUNCTION(guest::kMainSection, 0x8006DDC0, remainder_s64)

uint64_t divide_u64(guest::Rdram, uint64_t dividend, uint64_t divisor) {
  // The unsigned operand types matter: with all 64 bits set the dividend is 2^64 - 1 here, but -1
  // in divide_s64.
  return guest::divide_or_break(dividend, divisor, 0x8006E474).quotient;
}
GUEST_FUNCTION(guest::kMainSection, 0x8006E310, divide_u64)

uint64_t remainder_u64(guest::Rdram, uint64_t dividend, uint64_t divisor) {
  return guest::divide_or_break(dividend, divisor, 0x8006E91C).remainder;
}
GUEST_FUNCTION(guest::kMainSection, 0x8006E870, remainder_u64)

}  // namespace game
