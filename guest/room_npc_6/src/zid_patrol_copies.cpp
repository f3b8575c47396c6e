// The copies of the floating patroller's root and own handlers, registered in their rooms.

#include "room_npc_6/zid_patrol.h"

namespace game {

GUEST_COPY_COUNTS(kZidPatrolAIMainCopies, kZidPatrolAIMainCounts);
GUEST_COPY_FAMILY(kZidPatrolAIMainCopies, ZidPatrolAI_Main)
GUEST_COPY_COUNTS(kZidAiWalkStepCopies, kZidAiWalkStepCounts);
GUEST_COPY_FAMILY(kZidAiWalkStepCopies, zid_ai_walk_step)
GUEST_COPY_COUNTS(kZidAiPauseStepCopies, kZidAiPauseStepCounts);
GUEST_COPY_FAMILY(kZidAiPauseStepCopies, zid_ai_pause_step)

}  // namespace game
