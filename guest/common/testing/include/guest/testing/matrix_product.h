#pragma once

// The product of two 4x4 single-precision matrices as the guest's matrix code forms it,
// for tests to compare with: m[r][c] at 4 r + c, element [i][j] summed over k in order,
// each product and sum rounded to single precision.

#include <array>

namespace guest::testing {

inline std::array<float, 16> multiply(const std::array<float, 16>& a, const std::array<float, 16>& b) {
  std::array<float, 16> out{};
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      float sum = a[4 * i] * b[j];
      for (int k = 1; k < 4; ++k)
        sum = sum + a[4 * i + k] * b[4 * k + j];
      out[4 * i + j] = sum;
    }
  }
  return out;
}

}  // namespace guest::testing
