// The copies of mtx_f_shear_xz_by_y, each followed by its overlay's copy of
// ShearModelAboutHeight.

#include "room_shared_5/shear.h"

namespace game {

GUEST_COPY_COUNTS(kShearBuilderCopies, kShearBuilderCounts);
GUEST_COPY_FAMILY(kShearBuilderCopies, mtx_f_shear_xz_by_y, kShearBuilderSize)

}  // namespace game
