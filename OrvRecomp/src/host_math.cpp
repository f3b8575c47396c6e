/*
 * Converts floating-point values to integers in two steps, first rounding to an integral value and
 * then changing the type, and maps a two-bit rounding mode to the host's. The cvt functions follow
 * the mode set by set_host_rounding_mode; the trunc, round, ceil and floor functions ignore it.
 */
#include "OrvRecomp/host_math.h"

#include <cfenv>
#include <cmath>

#include "recomp/float_to_int.h"

namespace {

// Nearest with ties to even, whatever the current rounding mode.
template <class F>
F round_ties_even(F value) {
  const F rounded = std::round(value);  // ties away from zero
  // An exact tie is halved, rounded and doubled, which lands on an even number: 2.5 gives 1.25, 1,
  // then 2, and 3.5 gives 1.75, 2, then 4. NaN and infinity fail the test and pass through
  // std::round unchanged.
  if (std::fabs(value - std::trunc(value)) == F(0.5))
    return F(2) * std::round(value / F(2));
  return rounded;
}

// The input is already integral, so no rounding is left to do here.
template <class I, class F>
I convert(F rounded) {
  return recomp::float_to_int<I>(rounded);
}

// The index is the guest's mode number, in the order of the MIPS FP control register.
constexpr int kHostModes[4] = {FE_TONEAREST, FE_TOWARDZERO, FE_UPWARD, FE_DOWNWARD};

}  // namespace

extern "C" {

// nearbyint uses the thread's current rounding mode.
int32_t orv_cvt_w_s(float value) { return convert<int32_t>(std::nearbyint(value)); }
int32_t orv_cvt_w_d(double value) { return convert<int32_t>(std::nearbyint(value)); }
int64_t orv_cvt_l_s(float value) { return convert<int64_t>(std::nearbyint(value)); }
int64_t orv_cvt_l_d(double value) { return convert<int64_t>(std::nearbyint(value)); }
int32_t orv_trunc_w_s(float value) { return convert<int32_t>(std::trunc(value)); }
int32_t orv_trunc_w_d(double value) { return convert<int32_t>(std::trunc(value)); }
int64_t orv_trunc_l_s(float value) { return convert<int64_t>(std::trunc(value)); }
int64_t orv_trunc_l_d(double value) { return convert<int64_t>(std::trunc(value)); }
int32_t orv_round_w_s(float value) { return convert<int32_t>(round_ties_even(value)); }
int32_t orv_round_w_d(double value) { return convert<int32_t>(round_ties_even(value)); }
int64_t orv_round_l_s(float value) { return convert<int64_t>(round_ties_even(value)); }
int64_t orv_round_l_d(double value) { return convert<int64_t>(round_ties_even(value)); }
int32_t orv_ceil_w_s(float value) { return convert<int32_t>(std::ceil(value)); }
int32_t orv_ceil_w_d(double value) { return convert<int32_t>(std::ceil(value)); }
int64_t orv_ceil_l_s(float value) { return convert<int64_t>(std::ceil(value)); }
int64_t orv_ceil_l_d(double value) { return convert<int64_t>(std::ceil(value)); }
int32_t orv_floor_w_s(float value) { return convert<int32_t>(std::floor(value)); }
int32_t orv_floor_w_d(double value) { return convert<int32_t>(std::floor(value)); }
int64_t orv_floor_l_s(float value) { return convert<int64_t>(std::floor(value)); }
int64_t orv_floor_l_d(double value) { return convert<int64_t>(std::floor(value)); }

uint32_t read_host_rounding_mode(void) {
  const int mode = std::fegetround();
  for (uint32_t i = 0; i < 4; ++i) {
    if (kHostModes[i] == mode)
      return i;
  }
  // A host mode outside the table reads as nearest.
  return 0;
}

// The mask keeps the index inside the table, so 5 acts as 1.
void set_host_rounding_mode(uint32_t mode) { std::fesetround(kHostModes[mode & 3]); }
}
