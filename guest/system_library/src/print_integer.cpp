/*
 * Turns the integer in a print field into octal, decimal or hexadecimal digits and works out how
 * many zeros go in front of them. The digits are made last to first in a temporary guest buffer
 * and then copied to the field's text, while the field's own value is divided down to 0. No sign
 * or prefix is written here, but the prefix count must already be set, because the zero fill
 * subtracts it.
 */
#include "calls/system_library.h"
#include "data/system_library.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "recomp/main_section.h"
#include "system_library/division.h"
#include "system_library/memory.h"
#include "system_library/print.h"

namespace game {

using guest::addr_t;

namespace {
inline constexpr uint32_t kDigitRoom = 24;
}  // namespace

void format_integer_digits(guest::Rdram rdram, PrintField field, int32_t conversion) {
  const addr_t digits = conversion == 'X' ? data::kUpperDigits : data::kLowerDigits;
  const uint64_t base = conversion == 'o' ? 8 : (conversion == 'x' || conversion == 'X') ? 16 : 10;
  guest::Frame frame(rdram);
  const addr_t buffer = frame.bytes(kDigitRoom);
  const LongQuotient step = frame.alloc<LongQuotient>();
  const auto put_digit = [&](addr_t& position, uint64_t digit) {
    guest::store<uint8_t>(rdram, --position, guest::load<uint8_t>(rdram, digits + static_cast<addr_t>(digit)));
  };

  auto value = static_cast<uint64_t>(field.value().get());
  // Negating as unsigned also covers the lowest 64-bit value, whose magnitude does not fit a
  // signed number.
  if ((conversion == 'd' || conversion == 'i') && static_cast<int64_t>(value) < 0)
    value = 0 - value;
  // Starts one past the end, since put_digit steps back before it stores. 255 in base 16 stores
  // 'f' twice and gives a count of 2; value 0 with precision 0 stores nothing.
  addr_t position = buffer + kDigitRoom;
  // One unsigned step first, so that every remaining value fits the signed range.
  if (value != 0 || field.precision() != 0)
    put_digit(position, call::remainder_u64(rdram, value, base));
  value = call::divide_u64(rdram, value, base);
  field.value() = static_cast<int64_t>(value);
  while (static_cast<int64_t>(value) > 0 && position > buffer) {
    call::divide_long_with_remainder(rdram, step, static_cast<int64_t>(value), static_cast<int64_t>(base));
    put_digit(position, static_cast<uint64_t>(step.remainder().get()));
    value = static_cast<uint64_t>(step.quotient().get());
    field.value() = static_cast<int64_t>(value);
  }
  const auto count = static_cast<int32_t>(buffer + kDigitRoom - position);
  field.first_count() = count;
  call::copy_bytes(rdram, field.text(), position, static_cast<uint32_t>(count));

  const int32_t precision = field.precision();
  if (count < precision)
    field.leading_zeros() = precision - count;
  // A negative precision lets the zero flag fill the width, unless the minus flag is also set.
  // Width 8 with 1 prefix character and 3 digits gives 4 zeros.
  if (precision < 0 && (field.flags() & (kPrintZero | kPrintMinus)) == kPrintZero) {
    const int32_t fill =
        guest::sub32(field.width(), guest::add32(guest::add32(field.prefix_count(), field.leading_zeros()), count));
    if (fill > 0)
      field.leading_zeros() += fill;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x8006B980, format_integer_digits)

}  // namespace game
