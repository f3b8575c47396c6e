#pragma once

// The matrix both fragment effects rebuild in a fragment's record every update: scaled,
// turned about z, then x, then y, and placed at the fragment's position.

#include "effect_overlays/effect_library.h"
#include "effect_overlays/fragments.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

template <class Data>
void build_fragment_matrix(guest::Rdram rdram, const FragmentFields<Data>& p) {
  guest::Frame frame(rdram);
  const FloatMatrix a = frame.alloc<FloatMatrix>(), b = frame.alloc<FloatMatrix>();
  fxlib::mtx_rotate(rdram, a.address(), p.rotation_x(), 1.0f, 0.0f, 0.0f);
  fxlib::mtx_rotate(rdram, b.address(), p.rotation_z(), 0.0f, 0.0f, 1.0f);
  fxlib::mtx_multiply(rdram, b.address(), a.address(), a.address());
  fxlib::mtx_rotate(rdram, b.address(), p.rotation_y(), 0.0f, 1.0f, 0.0f);
  fxlib::mtx_multiply(rdram, a.address(), b.address(), a.address());
  fxlib::mtx_scale(rdram, b.address(), p.scale_x(), p.scale_y(), p.scale_z());
  fxlib::mtx_multiply(rdram, b.address(), a.address(), a.address());
  fxlib::mtx_translate(rdram, b.address(), p.x(), p.y(), p.z());
  fxlib::mtx_multiply(rdram, a.address(), b.address(), a.address());
  fxlib::mtx_to_fixed(rdram, a.address(), p.matrix());
}

}  // namespace game
