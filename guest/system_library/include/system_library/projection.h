/*
 * Builds view-to-clip matrices in guest memory, writing to a FloatMatrix or a FixedMatrix
 * destination; the two forms of a kind otherwise take the same parameters. The perspective forms
 * also depend on constants read from game data, bundled below into one set per form.
 */
#pragma once

// Projection matrices: frustum, perspective (with its normalisation value) and
// orthographic, each as a float form and a fixed form.

#include "data/system_library.h"
#include "game_data/matrix.h"
#include "guest/data.h"
#include "guest/global.h"
#include "recomp/main_section.h"

namespace game {

// Each perspective form reads its own four doubles: the degrees-to-radians factor,
// then the threshold, numerator and conversion bound of the normalisation value.
GUEST_DATA(guest::kMainSection, 0x80099BB0, float_perspective_radians_per_degree, guest::Global<double>)
GUEST_DATA(guest::kMainSection, 0x80099BB8, float_perspective_threshold, guest::Global<double>)
GUEST_DATA(guest::kMainSection, 0x80099BC0, float_perspective_numerator, guest::Global<double>)
GUEST_DATA(guest::kMainSection, 0x80099BC8, float_perspective_bound, guest::Global<double>)
GUEST_DATA(guest::kMainSection, 0x80099BD0, fixed_perspective_radians_per_degree, guest::Global<double>)
GUEST_DATA(guest::kMainSection, 0x80099BD8, fixed_perspective_threshold, guest::Global<double>)
GUEST_DATA(guest::kMainSection, 0x80099BE0, fixed_perspective_numerator, guest::Global<double>)
GUEST_DATA(guest::kMainSection, 0x80099BE8, fixed_perspective_bound, guest::Global<double>)
struct PerspectiveConstants {
  // The members share one type and are filled by position, so a swapped pair still compiles and
  // would, for example, use the threshold as the numerator.
  guest::Global<double> radians_per_degree, threshold, numerator, bound;
};
// Being constexpr, this holds handles to the guest doubles, not their contents.
inline constexpr PerspectiveConstants kFloatPerspective{
    data::float_perspective_radians_per_degree, data::float_perspective_threshold, data::float_perspective_numerator,
    data::float_perspective_bound};
// These doubles lie 0x20 bytes after the float set (0x80099BD0 against 0x80099BB0), so editing one
// set leaves the other form unchanged.
inline constexpr PerspectiveConstants kFixedPerspective{
    data::fixed_perspective_radians_per_degree, data::fixed_perspective_threshold, data::fixed_perspective_numerator,
    data::fixed_perspective_bound};

void mtx_f_frustum(guest::Rdram rdram, FloatMatrix mf, float l, float r, float b, float t, float n, float f,
                   float scale);
void mtx_frustum(guest::Rdram rdram, FixedMatrix m, float l, float r, float b, float t, float n, float f, float scale);
// `fovy` is in degrees, hence the radians factor in the constants. `norm` is a guest address
// because the function returns nothing.
void mtx_f_perspective(guest::Rdram rdram, FloatMatrix mf, guest::addr_t norm, float fovy, float aspect, float near,
                       float far, float scale);
void mtx_perspective(guest::Rdram rdram, FixedMatrix m, guest::addr_t norm, float fovy, float aspect, float near,
                     float far, float scale);
void mtx_f_ortho(guest::Rdram rdram, FloatMatrix mf, float l, float r, float b, float t, float n, float f, float scale);
void mtx_ortho(guest::Rdram rdram, FixedMatrix m, float l, float r, float b, float t, float n, float f, float scale);

}  // namespace game
