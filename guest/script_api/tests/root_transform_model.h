#pragma once

// An independent model of the script-placed drawables' transform, and a reader of the
// 16.16 matrices they hand to the draws.

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "recomp/guest_memory.h"

namespace game::testing {

using Point = std::array<double, 3>;
using FixedRows = std::array<std::array<double, 4>, 4>;

// Scale, then turn about z, x and y (counter-clockwise seen down each axis), then move.
inline Point transform_point(Point p, const double s[3], const double a[3], const double t[3]) {
  for (int i = 0; i < 3; ++i)
    p[i] *= s[i];
  const auto turn = [&p](int u, int v, double degrees) {
    const double r = degrees * std::numbers::pi / 180.0, c = std::cos(r), sn = std::sin(r);
    const double pu = p[u], pv = p[v];
    p[u] = pu * c - pv * sn;
    p[v] = pu * sn + pv * c;
  };
  turn(0, 1, a[2]);  // z: x toward y
  turn(1, 2, a[0]);  // x: y toward z
  turn(2, 0, a[1]);  // y: z toward x
  for (int i = 0; i < 3; ++i)
    p[i] += t[i];
  return p;
}

// Integer halves in words 0..7, fractions in 8..15; word 2 r + j holds columns 2 j
// (upper half) and 2 j + 1 (lower half) of row r.
inline FixedRows decode_fixed(guest::Rdram rdram, guest::addr_t matrix) {
  FixedRows m{};
  for (uint32_t r = 0; r < 4; ++r)
    for (uint32_t c = 0; c < 4; ++c) {
      const uint32_t word = 2 * r + c / 2, shift = c % 2 == 0 ? 16 : 0;
      const auto whole = static_cast<int16_t>(guest::load<uint32_t>(rdram, matrix + 4 * word) >> shift);
      const auto part = static_cast<uint16_t>(guest::load<uint32_t>(rdram, matrix + 0x20 + 4 * word) >> shift);
      m[r][c] = (static_cast<double>(whole) * 65536.0 + part) / 65536.0;
    }
  return m;
}

// A point as a row vector times the matrix.
inline Point apply_fixed(const FixedRows& m, Point p) {
  Point out{};
  for (int c = 0; c < 3; ++c) {
    out[c] = m[3][c];
    for (int r = 0; r < 3; ++r)
      out[c] += p[r] * m[r][c];
  }
  return out;
}

}  // namespace game::testing
