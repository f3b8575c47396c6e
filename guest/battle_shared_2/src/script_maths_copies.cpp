// The copies of the script maths functions, in the battle areas that carry them.

#include "battle_shared_2/script_maths.h"

namespace game {

GUEST_COPY_FAMILY(kDampedCosineValueCopies, DampedCosineValue)
GUEST_COPY_FAMILY(kGetPointOnCircleCopies, GetPointOnCircle)
GUEST_COPY_FAMILY(kGetDistance3DCopies, GetDistance3D)

}  // namespace game
