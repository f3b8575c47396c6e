#pragma once

// The fixed forms of the matrix builders: `build` writes the float matrix into a
// temporary on the guest stack, which is then converted into `out` with mtx_f_to_fixed.

#include "calls/system_library.h"
#include "guest/frame.h"
#include "system_library/matrix.h"

namespace game {

template <class Build>
void build_fixed(guest::Rdram rdram, FixedMatrix out, Build&& build) {
  guest::Frame frame(rdram);
  const FloatMatrix temp = frame.alloc<FloatMatrix>();
  build(temp);
  call::mtx_f_to_fixed(rdram, temp, out);
}

}  // namespace game
