// The copies of the hopping behaviour's root and of its handlers built here, one of each
// in every room that has hopping NPCs.

#include "room_npc_5/hopping_behaviour.h"

namespace game {

GUEST_COPY_COUNTS(kHoppingAIMainCopies, kHoppingAIMainCounts);
GUEST_COPY_FAMILY(kHoppingAIMainCopies, HoppingAI_Main)
GUEST_COPY_COUNTS(kHoppingAiRoamStartCopies, kHoppingAiRoamStartCounts);
GUEST_COPY_FAMILY(kHoppingAiRoamStartCopies, hopping_ai_roam_start, kHoppingAiRoamStartSize)
GUEST_COPY_COUNTS(kHoppingAiRoamStepCopies, kHoppingAiRoamStepCounts);
GUEST_COPY_FAMILY(kHoppingAiRoamStepCopies, hopping_ai_roam_step)
GUEST_COPY_COUNTS(kHoppingAiPauseStepCopies, kHoppingAiPauseStepCounts);
GUEST_COPY_FAMILY(kHoppingAiPauseStepCopies, hopping_ai_pause_step)
GUEST_COPY_COUNTS(kHoppingAiPursueStartCopies, kHoppingAiPursueStartCounts);
GUEST_COPY_FAMILY(kHoppingAiPursueStartCopies, hopping_ai_pursue_start, kHoppingAiPursueStartSize)
GUEST_COPY_COUNTS(kHoppingAiPursueStepCopies, kHoppingAiPursueStepCounts);
GUEST_COPY_FAMILY(kHoppingAiPursueStepCopies, hopping_ai_pursue_step)

}  // namespace game
