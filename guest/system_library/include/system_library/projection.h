#pragma once

// Projection matrices: frustum, perspective (with its normalisation value) and
// orthographic, each as a float form and a fixed form.

#include "system_library/matrix.h"

namespace game {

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
