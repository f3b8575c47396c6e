// Images drawn as texture rectangles cut to a clip rectangle, and the integer logarithm.

#include "messages_items/image_blits.h"

#include "guest/resident_sections.h"

namespace game {

// In single precision, as the guest divides; a base of 0 or 1 never brings the value
// down, so it counts as one division (the guest would loop for ever).
int32_t int_log_ceil(guest::Rdram, int32_t value, uint32_t base) {
  if (base <= 1)
    return 1;
  float v = static_cast<float>(value);
  const float divisor = static_cast<float>(base);
  for (int32_t count = 1;; ++count) {
    v = v / divisor;
    if (static_cast<double>(v) <= 1.0)
      return count;
  }
}
GUEST_FUNCTION(guest::kSection2, 0x8012FE10, int_log_ceil)

}  // namespace game
