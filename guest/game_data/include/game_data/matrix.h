#pragma once

// The two matrix layouts and the basic operations on them.
//
// FloatMatrix: 16 floats, row-major, m[r][c] at 16 r + 4 c; points are row vectors
// multiplied on the left, so the translation sits in row 3.
// FixedMatrix: each element a signed 16.16 number, the integer halves in words 0..7
// and the fraction halves in words 8..15; word 2 r + j holds columns 2 j (upper half)
// and 2 j + 1 (lower half) of row r.
//
// This header holds the records, constants and globals; the functions are declared in
// `system_library/matrix.h`.

#include "data/game_data.h"
#include "guest/data.h"
#include "guest/frame.h"
#include "guest/global.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"
#include "recomp/main_section.h"

namespace game {

// Radians per degree of the axis rotation (pi / 180 as the guest keeps it).
GUEST_DATA(guest::kMainSection, 0x800958C0, rotate_axis_radians_per_degree, guest::Global<float>)

// Three consecutive floats (a point or a direction).
struct Vec3f : guest::Record<Vec3f, 0xC> {
  using Record::Record;
  GUEST_FIELD(float, x, 0x0);
  GUEST_FIELD(float, y, 0x4);
  GUEST_FIELD(float, z, 0x8);

  void set(float vx, float vy, float vz) const {
    x() = vx;
    y() = vy;
    z() = vz;
  }
  void set(Vec3f from) const { set(from.x(), from.y(), from.z()); }
};

struct FloatMatrix : guest::Record<FloatMatrix, 0x40> {
  using Record::Record;
  GUEST_ARRAY(float, entry, 0x0, 16);  // entry(4 r + c)
  guest::Field<float> m(int r, int c) const { return entry(4 * r + c); }
};

struct FixedMatrix : guest::Record<FixedMatrix, 0x40> {
  using Record::Record;
  GUEST_ARRAY(uint32_t, integer_word, 0x0, 8);
  GUEST_ARRAY(uint32_t, fraction_word, 0x20, 8);

  // Element [r][c] as a float.
  float element(int r, int c) const {
    const uint32_t i = integer_word(2 * r + c / 2), f = fraction_word(2 * r + c / 2);
    const uint32_t v = c % 2 == 0 ? (i & 0xFFFF0000u) | (f >> 16) : (i << 16) | (f & 0xFFFFu);
    return static_cast<float>(static_cast<int32_t>(v)) * 0x1p-16f;
  }
};

}  // namespace game
