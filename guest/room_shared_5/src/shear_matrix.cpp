// The shear builder, one shared source of the overlays that shear models.

#include "calls/system_library.h"
#include "room_shared_5/shear.h"
#include "system_library/matrix.h"

namespace game {

void mtx_f_shear_xz_by_y(guest::Rdram rdram, const guest::NoCopyValues&, FloatMatrix out, float factor, float x,
                         float z) {
  call::mtx_f_identity(rdram, out);
  const float p = factor * x;
  const float q = factor * z;
  out.m(1, 1) = 1.0f;
  out.m(1, 0) = p;
  out.m(1, 2) = q;
}

}  // namespace game
