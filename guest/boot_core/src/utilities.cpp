#include "boot_core/utilities.h"

#include "guest/frame.h"
#include "guest/global.h"
#include "guest/main_section.h"
#include "system_library/division.h"
#include "system_library/string_lz.h"

namespace game {

// A base of 0 stops at the remainder routine's break, as in the guest; a base of 1
// fills all 39 positions; a negative base indexes the table with negative digits.
guest::addr_t int_to_string(guest::Rdram rdram, int32_t value, guest::addr_t buffer, int32_t base) {
  guest::Frame frame(rdram);
  const guest::addr_t text = frame.bytes(40);
  guest::store<uint8_t>(rdram, text + 39, 0);
  int64_t n = value;
  const bool negative = n < 0;
  if (negative)
    n = -n;
  guest::addr_t position = text + 38;
  for (;; --position) {
    const int64_t digit = remainder_s64(rdram, n, base);
    guest::store<uint8_t>(rdram, position,
                          guest::load<uint8_t>(rdram, kDigitCharacters + static_cast<guest::addr_t>(digit)));
    n = divide_s64(rdram, n, base);
    if (n == 0 || position == text)
      break;
  }
  if (negative)
    guest::store<uint8_t>(rdram, --position, '-');
  return copy_string(rdram, buffer, position);
}
GUEST_FUNCTION(guest::kMainSection, 0x800294C4, int_to_string)

void transform_point_homogeneous(guest::Rdram rdram, FloatMatrix m, float x, float y, float z, float,
                                 guest::addr_t out_x, guest::addr_t out_y, guest::addr_t out_z, guest::addr_t out_w) {
  const guest::addr_t outs[4] = {out_x, out_y, out_z, out_w};
  for (int col = 0; col < 4; ++col) {
    guest::store<float>(rdram, outs[col], ((x * m.m(0, col) + y * m.m(1, col)) + z * m.m(2, col)) + m.m(3, col));
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x80029620, transform_point_homogeneous)

}  // namespace game
