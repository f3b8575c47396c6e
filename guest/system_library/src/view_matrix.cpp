/*
 * Builds look-at view matrices in guest memory, in float and fixed-point form. All the variants
 * rest on write_view, which fills the matrix and returns the basis it used; the axis and highlight
 * variants then derive light directions and highlight positions from that same basis. The
 * fixed-point variants do their work on a temporary float matrix inside build_fixed. Each float or
 * plain fixed form passes its own set of basis constants.
 */
#include "system_library/view_matrix.h"

#include <cmath>

#include "calls/system_library.h"
#include "fixed_forms.h"
#include "guest/arith.h"
#include "guest/frame.h"
#include "guest/global.h"
#include "recomp/main_section.h"
#include "system_library/matrix.h"

namespace game {

namespace {

struct Vec {
  float x, y, z;
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(float k, Vec v) { return {k * v.x, k * v.y, k * v.z}; }
// The grouping fixes the order of the float additions, and a different order can round
// differently.
float dot(Vec a, Vec b) { return (a.x * b.x + a.y * b.y) + a.z * b.z; }
float length(Vec v) { return std::sqrt(dot(v, v)); }
Vec cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
// k / |v| in double precision, narrowed.
float factor(double k, float len) { return static_cast<float>(k / static_cast<double>(len)); }
// The vector must not be zero: a length of 0 gives an infinite factor, and infinity times 0 makes
// the components NaN.
Vec scaled_to(double k, Vec v) { return factor(k, length(v)) * v; }

struct Basis {
  Vec right, up, look;
};

// The eye must differ from the target, and up must not be parallel to the line between them, or a
// zero vector gets scaled. Otherwise up needs neither unit length nor a right angle to the view.
Basis write_view(guest::Rdram rdram, const BasisConstants& k, FloatMatrix m, Vec eye, Vec at, Vec up) {
  call::mtx_f_identity(rdram, m);
  Basis b;
  b.look = scaled_to(k.look(rdram), at - eye);
  // Look comes first, right is made perpendicular to it and the given up, and the final up is
  // rebuilt from those two, so the three end up mutually perpendicular.
  b.right = scaled_to(k.side(rdram), cross(up, b.look));
  b.up = scaled_to(k.side(rdram), cross(b.look, b.right));
  const Vec columns[3] = {b.right, b.up, b.look};
  for (int c = 0; c < 3; ++c) {
    m.m(0, c) = columns[c].x;
    m.m(1, c) = columns[c].y;
    m.m(2, c) = columns[c].z;
    m.m(c, 3) = 0.0f;
    // The basis vectors are the columns and row 3 is the translation that moves the eye to the
    // origin: an eye at (0, 0, 10) with a look column of (0, 0, 1) gives -10 here.
    m.m(3, c) = -dot(eye, columns[c]);
  }
  m.m(3, 3) = 1.0f;
  return b;
}

// Converts a component to a signed byte in 1/128 steps: 0.5 gives 64 and -1 gives -128. 1 would
// give 128, which does not fit, so everything from 127 up is held at 127.
int8_t axis_byte(float v) {
  const float p = v * 128.0f;
  return p < 127.0f ? static_cast<int8_t>(guest::trunc_w(p) & 0xFF) : int8_t{127};
}

void write_axis_light(ViewAxisLight light, uint8_t color, Vec axis) {
  for (int i = 0; i < 3; ++i) {
    // Only the middle colour component is set, and both copies of the colour get the same values.
    light.color(i) = i == 1 ? color : 0;
    light.color_copy(i) = i == 1 ? color : 0;
  }
  light.pad() = 0;
  light.pad_copy() = 0;
  light.direction(0) = axis_byte(axis.x);
  light.direction(1) = axis_byte(axis.y);
  light.direction(2) = axis_byte(axis.z);
}

void write_axis_lights(ViewAxisLights lights, const Basis& b) {
  // The two lights differ in colour as well as direction: the right axis has an all-zero colour,
  // the up axis 0x80 in the middle component.
  write_axis_light(lights.right(), 0, b.right);
  write_axis_light(lights.up(), 0x80, b.up);
}

// The highlight position of one light direction on a width x height texture.
void highlight_position(double scale, double guard, const Basis& b, Vec light, int32_t width, int32_t height,
                        guest::Field<int32_t> x, guest::Field<int32_t> y) {
  // The half vector between the view direction and the light; it shrinks towards zero as the two
  // come to point opposite ways.
  const Vec half = b.look + scaled_to(scale, light);
  const float h = length(half);
  // The guard keeps a near-zero length out of the division below.
  if (static_cast<double>(h) > guard) {
    const Vec unit = factor(scale, h) * half;
    const float d_right = dot(unit, b.right), d_up = dot(unit, b.up);
    // With a width of 32, a dot product of 0 gives 128, 0.5 gives 160 and -1 gives 64; the
    // fraction is truncated towards zero.
    x = guest::trunc_w(static_cast<float>(width * 4) + 2.0f * (static_cast<float>(width) * d_right));
    y = guest::trunc_w(static_cast<float>(height * 4) + 2.0f * (static_cast<float>(height) * d_up));
  } else {
    // Without a usable half vector the position depends on the size alone: a width of 32 gives 64.
    x = width * 2;
    y = height * 2;
  }
}

}  // namespace

void mtx_f_look_at(guest::Rdram rdram, FloatMatrix mf, float x_eye, float y_eye, float z_eye, float x_at, float y_at,
                   float z_at, float x_up, float y_up, float z_up) {
  // The returned basis is not needed here, as this form writes only the matrix.
  write_view(rdram, kLookAt, mf, {x_eye, y_eye, z_eye}, {x_at, y_at, z_at}, {x_up, y_up, z_up});
}
GUEST_FUNCTION(guest::kMainSection, 0x800621B0, mtx_f_look_at)

void mtx_look_at(guest::Rdram rdram, FixedMatrix m, float x_eye, float y_eye, float z_eye, float x_at, float y_at,
                 float z_at, float x_up, float y_up, float z_up) {
  build_fixed(rdram, m, [&](FloatMatrix temp) {
    write_view(rdram, kFixedLookAt, temp, {x_eye, y_eye, z_eye}, {x_at, y_at, z_at}, {x_up, y_up, z_up});
  });
}
GUEST_FUNCTION(guest::kMainSection, 0x80062530, mtx_look_at)

void mtx_f_look_at_axes(guest::Rdram rdram, FloatMatrix mf, ViewAxisLights lights, float x_eye, float y_eye,
                        float z_eye, float x_at, float y_at, float z_at, float x_up, float y_up, float z_up) {
  const Basis b = write_view(rdram, kAxesLookAt, mf, {x_eye, y_eye, z_eye}, {x_at, y_at, z_at}, {x_up, y_up, z_up});
  write_axis_lights(lights, b);
}
GUEST_FUNCTION(guest::kMainSection, 0x80063320, mtx_f_look_at_axes)

void mtx_look_at_axes(guest::Rdram rdram, FixedMatrix m, ViewAxisLights lights, float x_eye, float y_eye, float z_eye,
                      float x_at, float y_at, float z_at, float x_up, float y_up, float z_up) {
  build_fixed(rdram, m, [&](FloatMatrix temp) {
    // Goes through the registered function's call entry, so the lights are written as in the float
    // form and only the matrix is converted.
    call::mtx_f_look_at_axes(rdram, temp, lights, x_eye, y_eye, z_eye, x_at, y_at, z_at, x_up, y_up, z_up);
  });
}
GUEST_FUNCTION(guest::kMainSection, 0x80063898, mtx_look_at_axes)

void mtx_f_look_at_highlight(guest::Rdram rdram, FloatMatrix mf, ViewAxisLights lights, HighlightCoords highlight,
                             float x_eye, float y_eye, float z_eye, float x_at, float y_at, float z_at, float x_up,
                             float y_up, float z_up, float x_l1, float y_l1, float z_l1, float x_l2, float y_l2,
                             float z_l2, int32_t width, int32_t height) {
  const Basis b =
      write_view(rdram, kHighlightLookAt, mf, {x_eye, y_eye, z_eye}, {x_at, y_at, z_at}, {x_up, y_up, z_up});
  write_axis_lights(lights, b);
  // The first light is scaled by the same constant as the right and up axes, while the second has
  // a scale and a guard of its own.
  highlight_position(kHighlightLookAt.side(rdram), data::first_light_guard(rdram), b, {x_l1, y_l1, z_l1}, width, height,
                     highlight.x1(), highlight.y1());
  highlight_position(data::second_light_scale(rdram), data::second_light_guard(rdram), b, {x_l2, y_l2, z_l2}, width,
                     height, highlight.x2(), highlight.y2());
}
GUEST_FUNCTION(guest::kMainSection, 0x800628C0, mtx_f_look_at_highlight)

void mtx_look_at_highlight(guest::Rdram rdram, FixedMatrix m, ViewAxisLights lights, HighlightCoords highlight,
                           float x_eye, float y_eye, float z_eye, float x_at, float y_at, float z_at, float x_up,
                           float y_up, float z_up, float x_l1, float y_l1, float z_l1, float x_l2, float y_l2,
                           float z_l2, int32_t width, int32_t height) {
  build_fixed(rdram, m, [&](FloatMatrix temp) {
    call::mtx_f_look_at_highlight(rdram, temp, lights, highlight, x_eye, y_eye, z_eye, x_at, y_at, z_at, x_up, y_up,
                                  z_up, x_l1, y_l1, z_l1, x_l2, y_l2, z_l2, width, height);
  });
}
GUEST_FUNCTION(guest::kMainSection, 0x80063244, mtx_look_at_highlight)

}  // namespace game
