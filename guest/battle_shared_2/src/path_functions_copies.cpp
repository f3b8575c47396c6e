// The copies of the ellipse loop and the stepped arc, in the battle areas that carry them.

#include "battle_shared_2/path_functions.h"

namespace game {

GUEST_COPY_FAMILY(kGetEllipseLoopPositionCopies, GetEllipseLoopPosition)
GUEST_COPY_FAMILY(kStepArcPathCopies, StepArcPath)

}  // namespace game
