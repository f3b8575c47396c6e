#pragma once

// Integer division and float-to-integer conversion as the guest CPU does them,
// without host undefined behaviour.

#include <cmath>
#include <cstdint>
#include <limits>

#include "recomp/float_to_int.h"
#include "recomp/guest_memory.h"
#include "recomp/traps.h"

namespace guest {

// Signed 32-bit addition and subtraction as the guest's addu and subu do them: the
// result wraps, where host arithmetic on int32_t would overflow.
constexpr int32_t add32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t sub32(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

template <class T>
struct DivResult {
  T quotient;   // lo
  T remainder;  // hi
};

// Division without traps: a zero divisor leaves the dividend as the remainder and a
// quotient of -1 (non-negative dividend) or 1; the most negative value divided by -1
// is itself with remainder 0.
template <class T>
constexpr DivResult<T> divide(T a, T b) {
  if (b == 0) {
    if constexpr (std::is_signed_v<T>)
      return {a >= 0 ? T(-1) : T(1), a};
    else
      return {std::numeric_limits<T>::max(), a};
  }
  if constexpr (std::is_signed_v<T>) {
    if (a == std::numeric_limits<T>::min() && b == T(-1))
      return {a, 0};
  }
  return {static_cast<T>(a / b), static_cast<T>(a % b)};
}

// Division as compiled code checks it: a zero divisor reaches the break at
// `zero_break`; with a non-zero `overflow_break`, so does min / -1 at that address.
template <class T>
DivResult<T> divide_or_break(T a, T b, addr_t zero_break, addr_t overflow_break = 0) {
  if (b == 0)
    do_break(zero_break);
  if constexpr (std::is_signed_v<T>) {
    if (overflow_break != 0 && b == T(-1) && a == std::numeric_limits<T>::min())
      do_break(overflow_break);
  }
  return divide(a, b);
}

// Float to integer as the guest FPU converts (recomp/float_to_int.h).
using recomp::float_to_int;

template <class F>
int32_t trunc_w(F value) {
  return float_to_int<int32_t>(std::trunc(value));
}
template <class F>
int32_t round_w(F value) {
  return float_to_int<int32_t>(std::nearbyint(value));
}  // nearest, ties to even
template <class F>
int32_t floor_w(F value) {
  return float_to_int<int32_t>(std::floor(value));
}
template <class F>
int32_t ceil_w(F value) {
  return float_to_int<int32_t>(std::ceil(value));
}
// The conversion in the current rounding mode, which the game leaves at nearest.
template <class F>
int32_t cvt_w(F value) {
  return round_w(value);
}
template <class F>
int64_t trunc_l(F value) {
  return float_to_int<int64_t>(std::trunc(value));
}
template <class F>
int64_t cvt_l(F value) {
  return float_to_int<int64_t>(std::nearbyint(value));
}

}  // namespace guest
