// The copies of the rider's root, one in each room with flying carriers.

#include "room_shared_3/rider_tackle.h"

namespace game {

GUEST_COPY_COUNTS(kRiderTackleAIMainCopies, kRiderTackleAIMainCounts);
GUEST_COPY_FAMILY(kRiderTackleAIMainCopies, RiderTackleAI_Main, kRiderTackleAIMainSize)

}  // namespace game
