// The copies of the formation priority hand-over, one in each of its three battle areas.

#include "battle_shared_2/formation_priority.h"

namespace game {

GUEST_COPY_COUNTS(kAdjustFormationPriorityCopies, kAdjustFormationPriorityCounts);
GUEST_COPY_FAMILY(kAdjustFormationPriorityCopies, AdjustFormationPriority)

}  // namespace game
