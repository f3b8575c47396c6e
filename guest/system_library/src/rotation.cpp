/*
 * Builds rotation matrices from three angles in degrees, in float and fixed-point form. One family
 * adds a uniform scale and a translation, the other is a pure rotation; both take their 3x3 part
 * from rotation(). The fixed forms run the same writers inside build_fixed on a temporary float
 * matrix.
 */
#include "system_library/rotation.h"

#include "calls/boot_core.h"
#include "calls/system_library.h"
#include "fixed_forms.h"
#include "guest/frame.h"
#include "guest/global.h"
#include "recomp/main_section.h"
#include "system_library/matrix.h"

namespace game {

namespace {

// R = Rx Ry Rz for row vectors.
struct Rotation {
  // Indexed by row, then column; row i is where axis i ends up.
  float r[3][3];
};

// The degree factor is a parameter because the two families read it from different globals. With
// rz = 90 and the other angles 0, row 0 becomes (0, 1, 0) up to rounding, so the x axis turns onto
// y.
Rotation rotation(guest::Rdram rdram, guest::Global<float> radians_per_degree, float rx, float ry, float rz) {
  const float k = radians_per_degree(rdram);
  const float x = rx * k, y = ry * k, z = rz * k;
  const float sx = call::sine_radians(rdram, x), cx = call::cosine_radians(rdram, x);
  const float sy = call::sine_radians(rdram, y), cy = call::cosine_radians(rdram, y);
  const float sz = call::sine_radians(rdram, z), cz = call::cosine_radians(rdram, z);
  return {{{cy * cz, cy * sz, -sy},
           {sx * sy * cz - cx * sz, sx * sy * sz + cx * cz, sx * cy},
           {cx * sy * cz + sx * sz, cx * sy * sz - sx * cz, cx * cy}}};
}

// Sets all 16 entries itself, so it needs no identity first. The scale touches only the 3x3 part;
// the translation is stored unscaled.
void write_euler(guest::Rdram rdram, FloatMatrix m, float rx, float ry, float rz, float scale, float tx, float ty,
                 float tz) {
  const Rotation rot = rotation(rdram, data::euler_radians_per_degree, rx, ry, rz);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c)
      m.m(r, c) = rot.r[r][c] * scale;
    m.m(r, 3) = 0.0f;
  }
  m.m(3, 0) = tx;
  m.m(3, 1) = ty;
  m.m(3, 2) = tz;
  m.m(3, 3) = 1.0f;
}

void write_xyz(guest::Rdram rdram, FloatMatrix m, float rx, float ry, float rz) {
  const Rotation rot = rotation(rdram, data::xyz_radians_per_degree, rx, ry, rz);
  // The loop below fills only the 3x3 part, so row 3 and column 3 come from this identity.
  call::mtx_f_identity(rdram, m);
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c)
      m.m(r, c) = rot.r[r][c];
  }
}

}  // namespace

void mtx_f_rotate_euler(guest::Rdram rdram, FloatMatrix mf, float rx, float ry, float rz, float scale, float tx,
                        float ty, float tz) {
  write_euler(rdram, mf, rx, ry, rz, scale, tx, ty, tz);
}
GUEST_FUNCTION(guest::kMainSection, 0x80063F10, mtx_f_rotate_euler)

void mtx_rotate_euler(guest::Rdram rdram, FixedMatrix m, float rx, float ry, float rz, float scale, float tx, float ty,
                      float tz) {
  build_fixed(rdram, m, [&](FloatMatrix temp) { write_euler(rdram, temp, rx, ry, rz, scale, tx, ty, tz); });
}
GUEST_FUNCTION(guest::kMainSection, 0x800640E8, mtx_rotate_euler)

void mtx_f_rotate_xyz(guest::Rdram rdram, FloatMatrix mf, float rx, float ry, float rz) {
  write_xyz(rdram, mf, rx, ry, rz);
}
GUEST_FUNCTION(guest::kMainSection, 0x800642D0, mtx_f_rotate_xyz)

void mtx_rotate_xyz(guest::Rdram rdram, FixedMatrix m, float rx, float ry, float rz) {
  build_fixed(rdram, m, [&](FloatMatrix temp) { write_xyz(rdram, temp, rx, ry, rz); });
}
GUEST_FUNCTION(guest::kMainSection, 0x80064458, mtx_rotate_xyz)

}  // namespace game
