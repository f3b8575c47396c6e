// The copies of the melee guards' roots, registered in their rooms.

#include "room_npc_6/zadidi_melee.h"

namespace game {

GUEST_COPY_COUNTS(kZadidiNappingAIMainCopies, kZadidiNappingAIMainCounts);
GUEST_COPY_FAMILY(kZadidiNappingAIMainCopies, ZadidiNappingAI_Main)
GUEST_COPY_COUNTS(kZadidiPatrolAIMainCopies, kZadidiPatrolAIMainCounts);
GUEST_COPY_FAMILY(kZadidiPatrolAIMainCopies, ZadidiPatrolAI_Main)

}  // namespace game
