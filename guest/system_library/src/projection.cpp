/*
 * Builds frustum, perspective and orthographic projection matrices, each in a float and a
 * fixed-point form. The write functions hold the arithmetic: the float entry points run them on
 * the caller's matrix, the fixed ones inside build_fixed on a temporary float matrix. The matrices
 * are for row vectors, so translation sits in row 3.
 */
#include "system_library/projection.h"

#include "calls/boot_core.h"
#include "calls/system_library.h"
#include "fixed_forms.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "guest/global.h"
#include "recomp/main_section.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// Scaling all 16 entries scales w along with x, y and z, so the point after the divide by w stays
// the same.
void apply_scale(FloatMatrix m, float scale) {
  for (int i = 0; i < 16; ++i)
    m.entry(i) = m.entry(i) * scale;
}

// Requires r != l, t != b and f != n, as each difference is a divisor. With n = 1 and f = 3, m(2,
// 2) is -2 and m(3, 2) is -3, so z = -1 gives -1 / 1 = -1 and z = -3 gives 3 / 3 = 1.
void write_frustum(guest::Rdram rdram, FloatMatrix m, float l, float r, float b, float t, float n, float f,
                   float scale) {
  call::mtx_f_identity(rdram, m);
  m.m(0, 0) = (n + n) / (r - l);
  m.m(1, 1) = (n + n) / (t - b);
  m.m(2, 0) = (r + l) / (r - l);
  m.m(2, 1) = (t + b) / (t - b);
  m.m(2, 2) = -(f + n) / (f - n);
  m.m(2, 3) = -1.0f;
  m.m(3, 2) = f * -2.0f * n / (f - n);
  // The identity left 1 here; it must be 0 so that w is just -z, times the scale.
  m.m(3, 3) = 0.0f;
  apply_scale(m, scale);
}

// The normalisation value: N / (near + far) as a 16-bit unsigned number, 0xFFFF for
// a sum at or below the threshold, and 1 where the low 16 bits would be 0.
uint16_t normalisation(guest::Rdram rdram, const PerspectiveConstants& k, float near, float far) {
  // The addition is done in float and only then widened, so the sum carries float rounding.
  const double sum = static_cast<double>(near + far);
  if (k.threshold(rdram) >= sum)
    return 0xFFFF;
  const double q = k.numerator(rdram) / sum;
  const double bound = k.bound(rdram);
  // A quotient at or above the bound is truncated with the bound taken off, and the top bit then
  // puts it back.
  const uint32_t whole = q >= bound ? (static_cast<uint32_t>(guest::trunc_w(q - bound)) | 0x80000000u)
                                    : static_cast<uint32_t>(guest::trunc_w(q));
  const auto low = static_cast<uint16_t>(whole);
  return low == 0 ? 1 : low;
}

void write_perspective(guest::Rdram rdram, const PerspectiveConstants& k, FloatMatrix m, guest::addr_t norm, float fovy,
                       float aspect, float near, float far, float scale) {
  // The product is formed in double and rounded to float once.
  const float angle = static_cast<float>(static_cast<double>(fovy) * k.radians_per_degree(rdram));
  // The angle spans the whole view height, so the cotangent is of its half: 90 degrees gives 1,
  // and with an aspect of 2 the x entry becomes 0.5.
  const float half = angle * 0.5f;
  const float cot = call::cosine_radians(rdram, half) / call::sine_radians(rdram, half);
  call::mtx_f_identity(rdram, m);
  m.m(0, 0) = cot / aspect;
  m.m(1, 1) = cot;
  m.m(2, 2) = (far + near) / (near - far);
  m.m(2, 3) = -1.0f;
  m.m(3, 2) = (near + near) * far / (near - far);
  m.m(3, 3) = 0.0f;
  apply_scale(m, scale);
  // A norm address of 0 means that the caller does not want the value.
  if (norm != 0)
    guest::store<uint16_t>(rdram, norm, normalisation(rdram, k, near, far));
}

// Maps the box to -1..1 with w left at 1 before scaling. For l = 0 and r = 320, x = 320 gives 320
// * 0.00625 - 1 = 1.
void write_ortho(guest::Rdram rdram, FloatMatrix m, float l, float r, float b, float t, float n, float f, float scale) {
  call::mtx_f_identity(rdram, m);
  m.m(0, 0) = 2.0f / (r - l);
  m.m(1, 1) = 2.0f / (t - b);
  m.m(2, 2) = -2.0f / (f - n);
  m.m(3, 0) = -(r + l) / (r - l);
  m.m(3, 1) = -(t + b) / (t - b);
  m.m(3, 2) = -(f + n) / (f - n);
  m.m(3, 3) = 1.0f;
  apply_scale(m, scale);
}

}  // namespace

void mtx_f_frustum(guest::Rdram rdram, FloatMatrix mf, float l, float r, float b, float t, float n, float f,
                   float scale) {
  write_frustum(rdram, mf, l, r, b, t, n, f, scale);
}
GUEST_FUNCTION(guest::kMainSection, 0x80061F30, mtx_f_frustum)

void mtx_frustum(guest::Rdram rdram, FixedMatrix m, float l, float r, float b, float t, float n, float f, float scale) {
  build_fixed(rdram, m, [&](FloatMatrix temp) { write_frustum(rdram, temp, l, r, b, t, n, f, scale); });
}
GUEST_FUNCTION(guest::kMainSection, 0x80062060, mtx_frustum)

void mtx_f_perspective(guest::Rdram rdram, FloatMatrix mf, guest::addr_t norm, float fovy, float aspect, float near,
                       float far, float scale) {
  write_perspective(rdram, kFloatPerspective, mf, norm, fovy, aspect, near, far, scale);
}
GUEST_FUNCTION(guest::kMainSection, 0x80063B90, mtx_f_perspective)

void mtx_perspective(guest::Rdram rdram, FixedMatrix m, guest::addr_t norm, float fovy, float aspect, float near,
                     float far, float scale) {
  build_fixed(rdram, m, [&](FloatMatrix temp) {
    // The norm goes straight to the caller's address; only the matrix passes through the
    // temporary.
    write_perspective(rdram, kFixedPerspective, temp, norm, fovy, aspect, near, far, scale);
  });
}
GUEST_FUNCTION(guest::kMainSection, 0x80063D40, mtx_perspective)

void mtx_f_ortho(guest::Rdram rdram, FloatMatrix mf, float l, float r, float b, float t, float n, float f,
                 float scale) {
  write_ortho(rdram, mf, l, r, b, t, n, f, scale);
}
GUEST_FUNCTION(guest::kMainSection, 0x80063910, mtx_f_ortho)

void mtx_ortho(guest::Rdram rdram, FixedMatrix m, float l, float r, float b, float t, float n, float f, float scale) {
  build_fixed(rdram, m, [&](FloatMatrix temp) { write_ortho(rdram, temp, l, r, b, t, n, f, scale); });
}
GUEST_FUNCTION(guest::kMainSection, 0x80063A40, mtx_ortho)

}  // namespace game
