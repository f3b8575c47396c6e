#pragma once

// The guest FPU's conversion of a rounded float to an integer, for every layer that
// runs guest code: the guest-code toolkit and the mod code recompiler.

#include <limits>

namespace recomp {

// NaN and values outside the target's range give the largest positive value, as the
// guest FPU does with its invalid-operation trap disabled.
template <class I, class F>
constexpr I float_to_int(F rounded) {
  constexpr F limit = static_cast<F>(std::numeric_limits<I>::max()) + F(1);  // 2^31 or 2^63, exact
  if (!(rounded >= -limit && rounded < limit))
    return std::numeric_limits<I>::max();
  return static_cast<I>(rounded);
}

}  // namespace recomp
