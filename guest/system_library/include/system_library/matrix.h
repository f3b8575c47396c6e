/*
 * Declares builders, products and conversions for 4x4 transforms held in guest memory, mostly as
 * pairs, one for FixedMatrix and one for FloatMatrix. The two conversion functions join the pairs,
 * so a caller can compose in one form and hand over the other. Nothing is returned: results go
 * through record or address parameters.
 */
#pragma once

// The functions over the records of game_data/matrix.h.

#include "game_data/matrix.h"
#include "guest/frame.h"
#include "recomp/guest_function.h"
#include "recomp/guest_record.h"

namespace game {

void mtx_identity(guest::Rdram rdram, FixedMatrix out);
void mtx_f_identity(guest::Rdram rdram, FloatMatrix out);
void mtx_f_to_fixed(guest::Rdram rdram, FloatMatrix source, FixedMatrix out);
// The destination comes first here, while mtx_f_to_fixed takes it last.
void mtx_fixed_to_f(guest::Rdram rdram, FloatMatrix out, FixedMatrix source);
// All three matrices share one type, so a misplaced `out` still compiles.
void mtx_f_multiply(guest::Rdram rdram, FloatMatrix a, FloatMatrix b, FloatMatrix out);
void mtx_scale(guest::Rdram rdram, FixedMatrix out, float x, float y, float z);
void mtx_f_scale(guest::Rdram rdram, FloatMatrix out, float x, float y, float z);
void mtx_translate(guest::Rdram rdram, FixedMatrix out, float x, float y, float z);
void mtx_f_translate(guest::Rdram rdram, FloatMatrix out, float x, float y, float z);
void mtx_multiply(guest::Rdram rdram, FixedMatrix a, FixedMatrix b, FixedMatrix out);
// The point arrives by value, so the output addresses may be where its coordinates were loaded
// from.
void mtx_transform_point(guest::Rdram rdram, FixedMatrix m, float x, float y, float z, guest::addr_t out_x,
                         guest::addr_t out_y, guest::addr_t out_z);
void mtx_f_transform_point(guest::Rdram rdram, FloatMatrix m, float x, float y, float z, guest::addr_t out_x,
                           guest::addr_t out_y, guest::addr_t out_z);
void mtx_f_rotate_axis(guest::Rdram rdram, FloatMatrix out, float angle, float x, float y, float z);
void mtx_rotate_axis(guest::Rdram rdram, FixedMatrix out, float angle, float x, float y, float z);
void vec3f_normalize(guest::Rdram rdram, guest::addr_t x, guest::addr_t y, guest::addr_t z);

}  // namespace game
