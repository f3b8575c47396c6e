// The copies of the model orbit functions, in the battle areas that carry them.

#include "battle_shared_2/model_orbit.h"

namespace game {

GUEST_COPY_COUNTS(kGetOrbitOffsetCopies, kGetOrbitOffsetCounts);
GUEST_COPY_FAMILY(kGetOrbitOffsetCopies, GetOrbitOffset)
GUEST_COPY_COUNTS(kSaveModelCenterCopies, kSaveModelCenterCounts);
GUEST_COPY_FAMILY(kSaveModelCenterCopies, SaveModelCenter)

}  // namespace game
