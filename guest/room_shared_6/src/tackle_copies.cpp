// The copies of the tackle's four steps, one of each in every room with a tackling root.

#include "room_shared_6/tackle.h"

namespace game {

GUEST_COPY_COUNTS(kTackleWindupStartCopies, kTackleWindupStartCounts);
GUEST_COPY_FAMILY(kTackleWindupStartCopies, tackle_windup_start)
GUEST_COPY_COUNTS(kTackleWindupStepCopies, kTackleWindupStepCounts);
GUEST_COPY_FAMILY(kTackleWindupStepCopies, tackle_windup_step)
GUEST_COPY_COUNTS(kTackleDashStepCopies, kTackleDashStepCounts);
GUEST_COPY_FAMILY(kTackleDashStepCopies, tackle_dash_step)
GUEST_COPY_COUNTS(kTackleRecoverStepCopies, kTackleRecoverStepCounts);
GUEST_COPY_FAMILY(kTackleRecoverStepCopies, tackle_recover_step)

}  // namespace game
