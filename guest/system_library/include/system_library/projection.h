#pragma once

// Projection matrices: frustum, perspective (with its normalisation value) and
// orthographic, each as a float form and a fixed form.

#include "game_data/matrix.h"
#include "guest/global.h"

namespace game {

// Each perspective form reads its own four doubles: the degrees-to-radians factor,
// then the threshold, numerator and conversion bound of the normalisation value.
struct PerspectiveConstants {
  guest::Global<double> radians_per_degree, threshold, numerator, bound;
};
inline constexpr PerspectiveConstants kFloatPerspective{{0x80099BB0}, {0x80099BB8}, {0x80099BC0}, {0x80099BC8}};
inline constexpr PerspectiveConstants kFixedPerspective{{0x80099BD0}, {0x80099BD8}, {0x80099BE0}, {0x80099BE8}};

void mtx_f_frustum(guest::Rdram rdram, FloatMatrix mf, float l, float r, float b, float t, float n, float f,
                   float scale);
void mtx_frustum(guest::Rdram rdram, FixedMatrix m, float l, float r, float b, float t, float n, float f, float scale);
void mtx_f_perspective(guest::Rdram rdram, FloatMatrix mf, guest::addr_t norm, float fovy, float aspect, float near,
                       float far, float scale);
void mtx_perspective(guest::Rdram rdram, FixedMatrix m, guest::addr_t norm, float fovy, float aspect, float near,
                     float far, float scale);
void mtx_f_ortho(guest::Rdram rdram, FloatMatrix mf, float l, float r, float b, float t, float n, float f, float scale);
void mtx_ortho(guest::Rdram rdram, FixedMatrix m, float l, float r, float b, float t, float n, float f, float scale);

}  // namespace game
