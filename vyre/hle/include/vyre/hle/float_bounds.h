#pragma once

// Float-to-integer conversions for screen bounds that never reach an undefined
// conversion, whatever the guest's matrices produce.

#include <algorithm>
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

// The texture-coordinate bounds a tile keeps of the coordinates it is drawn with: the
// lowest truncated, the highest rounded up, each saturated as above.
struct TexcoordBounds {
  int32_t minS = INT32_MAX, minT = INT32_MAX, maxS = INT32_MIN, maxT = INT32_MIN;

  void extend(float s, float t) {
    minS = std::min(minS, saturatingInt(s));
    minT = std::min(minT, saturatingInt(t));
    maxS = std::max(maxS, saturatingInt(std::ceil(s)));
    maxT = std::max(maxT, saturatingInt(std::ceil(t)));
  }
};

}  // namespace Vyre
