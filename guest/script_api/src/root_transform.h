#pragma once

// The transform of the script-placed drawables (virtual entities and animated model
// slots): S x Rz x Rx x Ry x T in that grouping, built in float matrices on the frame and
// converted to 16.16, so a point is scaled, then turned about z, x and y (degrees), then
// moved.

#include "calls/system_library.h"
#include "game_data/matrix.h"
#include "guest/frame.h"

namespace game {

inline void build_root_transform(guest::Rdram rdram, Vec3f position, Vec3f angles, Vec3f scaling, FixedMatrix out) {
  guest::Frame frame(rdram);
  const FloatMatrix translate = frame.alloc<FloatMatrix>(), rx = frame.alloc<FloatMatrix>();
  const FloatMatrix ry = frame.alloc<FloatMatrix>(), rz = frame.alloc<FloatMatrix>();
  const FloatMatrix scale = frame.alloc<FloatMatrix>(), product = frame.alloc<FloatMatrix>();
  call::mtx_f_translate(rdram, translate, position.x(), position.y(), position.z());
  call::mtx_f_rotate_axis(rdram, rx, angles.x(), 1.0f, 0.0f, 0.0f);
  call::mtx_f_rotate_axis(rdram, ry, angles.y(), 0.0f, 1.0f, 0.0f);
  call::mtx_f_rotate_axis(rdram, rz, angles.z(), 0.0f, 0.0f, 1.0f);
  call::mtx_f_scale(rdram, scale, scaling.x(), scaling.y(), scaling.z());
  call::mtx_f_multiply(rdram, rz, rx, product);
  call::mtx_f_multiply(rdram, product, ry, product);
  call::mtx_f_multiply(rdram, scale, product, product);
  call::mtx_f_multiply(rdram, product, translate, product);
  call::mtx_f_to_fixed(rdram, product, out);
}

}  // namespace game
