/*
 * Builds, converts, multiplies and applies 4x4 matrices in two forms: plain floats, and 16.16
 * fixed point split into integer and fraction words. In the split form, word k of each half packs
 * entry 2k in its upper 16 bits and entry 2k + 1 in its lower 16. Points are multiplied as rows,
 * so in a product the effect of a comes before that of b. Fixed identity, scale and translation
 * are packed directly, while the other fixed operations go through float temporaries on the guest
 * stack.
 */
#include "system_library/matrix.h"

#include <cmath>

#include "calls/boot_core.h"
#include "calls/system_library.h"
#include "fixed_forms.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "guest/global.h"
#include "recomp/main_section.h"

namespace game {

using guest::addr_t;

namespace {

// A float as a 16.16 number, truncated toward zero.
uint32_t to_fixed(float v) { return static_cast<uint32_t>(guest::trunc_w(v * 65536.0f)); }

// The rotation about a normalised axis, written over an identity.
void write_axis_rotation(guest::Rdram rdram, FloatMatrix m, float angle, float ax, float ay, float az) {
  guest::Frame frame(rdram);
  const Vec3f axis = frame.alloc<Vec3f>();
  axis.x() = ax;
  axis.y() = ay;
  axis.z() = az;
  call::vec3f_normalize(rdram, axis.x().address(), axis.y().address(), axis.z().address());
  const float x = axis.x(), y = axis.y(), z = axis.z();
  const float theta = angle * data::rotate_axis_radians_per_degree(rdram);
  const float s = call::sine_radians(rdram, theta), c = call::cosine_radians(rdram, theta);
  const float t = 1.0f - c;
  // Identity first, because the lines below leave the fourth row and column alone. Turning 90
  // degrees about (0, 0, 1) gives c = 0 and s = 1, so the point (1, 0, 0) becomes (0, 1, 0).
  call::mtx_f_identity(rdram, m);
  m.m(0, 0) = x * x + (1.0f - x * x) * c;
  m.m(0, 1) = x * y * t + z * s;
  m.m(0, 2) = x * z * t - y * s;
  m.m(1, 0) = x * y * t - z * s;
  m.m(1, 1) = y * y + (1.0f - y * y) * c;
  m.m(1, 2) = y * z * t + x * s;
  m.m(2, 0) = x * z * t + y * s;
  m.m(2, 1) = y * z * t - x * s;
  m.m(2, 2) = z * z + (1.0f - z * z) * c;
}

}  // namespace

void mtx_identity(guest::Rdram, FixedMatrix out) {
  for (int k = 0; k < 8; ++k) {
    // Diagonal entries 0 and 10 are the upper halves of words 0 and 5, entries 5 and 15 the lower
    // halves of words 2 and 7, hence two spellings of one.
    out.integer_word(k) = (k == 0 || k == 5) ? 0x00010000u : (k == 2 || k == 7) ? 1u : 0u;
    out.fraction_word(k) = 0;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x80067440, mtx_identity)

void mtx_f_identity(guest::Rdram, FloatMatrix out) {
  for (int i = 0; i < 16; ++i)
    out.entry(i) = i % 5 == 0 ? 1.0f : 0.0f;
}
GUEST_FUNCTION(guest::kMainSection, 0x800674A0, mtx_f_identity)

void mtx_f_to_fixed(guest::Rdram, FloatMatrix source, FixedMatrix out) {
  for (int k = 0; k < 8; ++k) {
    const uint32_t a = to_fixed(source.entry(2 * k)), b = to_fixed(source.entry(2 * k + 1));
    // 1.5 and -0.25 are 0x00018000 and 0xFFFFC000, which pack into 0x0001FFFF here and 0x8000C000
    // below. An entry must be at least -32768 and below 32768 to fit.
    out.integer_word(k) = (a & 0xFFFF0000u) | (b >> 16);
    out.fraction_word(k) = (a << 16) | (b & 0xFFFFu);
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x80067500, mtx_f_to_fixed)

void mtx_fixed_to_f(guest::Rdram, FloatMatrix out, FixedMatrix source) {
  for (int k = 0; k < 8; ++k) {
    const uint32_t i = source.integer_word(k), f = source.fraction_word(k);
    // Made signed before the conversion to float, so that 0xFFFFC000 becomes -0.25 and not a large
    // positive number.
    const auto a = static_cast<int32_t>((i & 0xFFFF0000u) | (f >> 16));
    const auto b = static_cast<int32_t>((i << 16) | (f & 0xFFFFu));
    // A float holds 24 significant bits, so large entries lose their lowest fraction bits: 256 +
    // 1/65536 comes back as 256.
    out.entry(2 * k) = static_cast<float>(a) * 0x1p-16f;
    out.entry(2 * k + 1) = static_cast<float>(b) * 0x1p-16f;
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x80067580, mtx_fixed_to_f)

void mtx_f_multiply(guest::Rdram rdram, FloatMatrix a, FloatMatrix b, FloatMatrix out) {
  guest::Frame frame(rdram);
  // With this temporary, out may be a or b: neither is overwritten until the whole product is
  // done.
  const FloatMatrix product = frame.alloc<FloatMatrix>();
  for (int i = 0; i < 4; ++i) {
    for (int j = 0; j < 4; ++j) {
      // The grouping of the sums fixes the rounding; adding in another order can change the last
      // bits.
      product.m(i, j) =
          ((a.m(i, 0) * b.m(0, j) + a.m(i, 1) * b.m(1, j)) + a.m(i, 2) * b.m(2, j)) + a.m(i, 3) * b.m(3, j);
    }
  }
  for (int i = 0; i < 16; ++i)
    out.entry(i) = product.entry(i);
}
GUEST_FUNCTION(guest::kMainSection, 0x80067600, mtx_f_multiply)

void mtx_scale(guest::Rdram, FixedMatrix out, float x, float y, float z) {
  const uint32_t vx = to_fixed(x), vy = to_fixed(y), vz = to_fixed(z);
  for (int k = 0; k < 8; ++k)
    out.integer_word(k) = 0, out.fraction_word(k) = 0;
  out.integer_word(0) = vx & 0xFFFF0000u;
  // y is entry 5, a lower half, so its integer part is shifted down: 2.5 gives 2 here and 0x8000
  // in the fraction word.
  out.integer_word(2) = vy >> 16;
  out.integer_word(5) = vz & 0xFFFF0000u;
  out.integer_word(7) = 1;
  out.fraction_word(0) = vx << 16;
  out.fraction_word(2) = vy & 0xFFFFu;
  out.fraction_word(5) = vz << 16;
}
GUEST_FUNCTION(guest::kMainSection, 0x80067700, mtx_scale)

void mtx_f_scale(guest::Rdram rdram, FloatMatrix out, float x, float y, float z) {
  call::mtx_f_identity(rdram, out);
  out.m(0, 0) = x;
  out.m(1, 1) = y;
  out.m(2, 2) = z;
}
GUEST_FUNCTION(guest::kMainSection, 0x800677C0, mtx_f_scale)

void mtx_translate(guest::Rdram, FixedMatrix out, float x, float y, float z) {
  const uint32_t vx = to_fixed(x), vy = to_fixed(y), vz = to_fixed(z);
  for (int k = 0; k < 8; ++k)
    out.integer_word(k) = 0, out.fraction_word(k) = 0;
  out.integer_word(0) = 0x00010000u;
  out.integer_word(2) = 1;
  out.integer_word(5) = 0x00010000u;
  // x and y share word 6: 10 and -1 give 0x000AFFFF. Word 7 pairs z with the constant one of the
  // last entry.
  out.integer_word(6) = (vx & 0xFFFF0000u) | (vy >> 16);
  out.integer_word(7) = (vz & 0xFFFF0000u) | 1;
  out.fraction_word(6) = (vx << 16) | (vy & 0xFFFFu);
  out.fraction_word(7) = vz << 16;
}
GUEST_FUNCTION(guest::kMainSection, 0x80067820, mtx_translate)

void mtx_f_translate(guest::Rdram rdram, FloatMatrix out, float x, float y, float z) {
  call::mtx_f_identity(rdram, out);
  out.m(3, 0) = x;
  out.m(3, 1) = y;
  out.m(3, 2) = z;
}
GUEST_FUNCTION(guest::kMainSection, 0x80067900, mtx_f_translate)

void mtx_multiply(guest::Rdram rdram, FixedMatrix a, FixedMatrix b, FixedMatrix out) {
  guest::Frame frame(rdram);
  const FloatMatrix fa = frame.alloc<FloatMatrix>(), fb = frame.alloc<FloatMatrix>(),
                    product = frame.alloc<FloatMatrix>();
  // Both inputs are read in full before out is written, so out may be either of them.
  call::mtx_fixed_to_f(rdram, fa, a);
  call::mtx_fixed_to_f(rdram, fb, b);
  call::mtx_f_multiply(rdram, fa, fb, product);
  call::mtx_f_to_fixed(rdram, product, out);
}
GUEST_FUNCTION(guest::kMainSection, 0x80067960, mtx_multiply)

void mtx_transform_point(guest::Rdram rdram, FixedMatrix m, float x, float y, float z, addr_t out_x, addr_t out_y,
                         addr_t out_z) {
  guest::Frame frame(rdram);
  const FloatMatrix fm = frame.alloc<FloatMatrix>();
  call::mtx_fixed_to_f(rdram, fm, m);
  call::mtx_f_transform_point(rdram, fm, x, y, z, out_x, out_y, out_z);
}
GUEST_FUNCTION(guest::kMainSection, 0x800679E0, mtx_transform_point)

void mtx_f_transform_point(guest::Rdram rdram, FloatMatrix m, float x, float y, float z, addr_t out_x, addr_t out_y,
                           addr_t out_z) {
  const addr_t outs[3] = {out_x, out_y, out_z};
  for (int col = 0; col < 3; ++col) {
    // The fourth column is not used and there is no perspective divide. Each result is stored
    // before the next column is read, so the outputs must not lie inside m.
    guest::store<float>(rdram, outs[col], ((x * m.m(0, col) + y * m.m(1, col)) + z * m.m(2, col)) + m.m(3, col));
  }
}
GUEST_FUNCTION(guest::kMainSection, 0x80067A70, mtx_f_transform_point)

void mtx_f_rotate_axis(guest::Rdram rdram, FloatMatrix out, float angle, float x, float y, float z) {
  write_axis_rotation(rdram, out, angle, x, y, z);
}
GUEST_FUNCTION(guest::kMainSection, 0x80067B20, mtx_f_rotate_axis)

void mtx_rotate_axis(guest::Rdram rdram, FixedMatrix out, float angle, float x, float y, float z) {
  build_fixed(rdram, out, [&](FloatMatrix temp) { write_axis_rotation(rdram, temp, angle, x, y, z); });
}
GUEST_FUNCTION(guest::kMainSection, 0x80067C80, mtx_rotate_axis)

void vec3f_normalize(guest::Rdram rdram, addr_t x, addr_t y, addr_t z) {
  const float vx = guest::load<float>(rdram, x), vy = guest::load<float>(rdram, y), vz = guest::load<float>(rdram, z);
  const float length = std::sqrt((vy * vy + vx * vx) + vz * vz);
  // A zero vector makes r infinite and the results NaN, so the caller must pass a nonzero one. For
  // (3, 0, 4) the length is 5 and the result about (0.6, 0, 0.8).
  const float r = 1.0f / length;
  guest::store<float>(rdram, x, r * vx);
  guest::store<float>(rdram, y, r * vy);
  guest::store<float>(rdram, z, r * vz);
}
GUEST_FUNCTION(guest::kMainSection, 0x8006CBC0, vec3f_normalize)

}  // namespace game
