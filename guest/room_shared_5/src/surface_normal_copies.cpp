// The copies of the surface-normal functions, one of each in every room that carries
// them.

#include "room_shared_5/surface_normal.h"

namespace game {

GUEST_COPY_COUNTS(kDisplayListTriangleNormalCopies, kDisplayListTriangleNormalCounts);
GUEST_COPY_FAMILY(kDisplayListTriangleNormalCopies, display_list_triangle_normal, kDisplayListTriangleNormalSize)
GUEST_COPY_COUNTS(kGetModelSurfaceNormalCopies, kGetModelSurfaceNormalCounts);
GUEST_COPY_FAMILY(kGetModelSurfaceNormalCopies, GetModelSurfaceNormal, kGetModelSurfaceNormalSize)

}  // namespace game
