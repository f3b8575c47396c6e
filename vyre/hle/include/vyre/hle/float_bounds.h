#pragma once

// Float-to-integer conversions for screen bounds that never reach an undefined
// conversion, whatever the guest's matrices produce.

#include <climits>
#include <cmath>
#include <cstdint>

namespace Vyre {

// Float to int32 for screen bounds: truncates, saturates at the int32 range, and maps a
// value that is not a number to 0, so no input reaches an undefined conversion.
inline int32_t saturatingInt(double value) {
  if (std::isnan(value)) {
    return 0;
  }
  if (value >= 2147483647.0) {
    return INT32_MAX;
  }
  if (value <= -2147483648.0) {
    return INT32_MIN;
  }
  return static_cast<int32_t>(value);
}

}  // namespace Vyre
