// The copies of the flying carrier's root and of its roam and pause steps, one of each in
// both rooms with riders.

#include "room_shared_3/flying_carrier.h"

namespace game {

GUEST_COPY_COUNTS(kFlyingCarrierAIMainCopies, kFlyingCarrierAIMainCounts);
GUEST_COPY_FAMILY(kFlyingCarrierAIMainCopies, FlyingCarrierAI_Main)
GUEST_COPY_COUNTS(kFlyingCarrierAiRoamStepCopies, kFlyingCarrierAiRoamStepCounts);
GUEST_COPY_FAMILY(kFlyingCarrierAiRoamStepCopies, flying_carrier_ai_roam_step)
GUEST_COPY_COUNTS(kFlyingCarrierAiPauseStepCopies, kFlyingCarrierAiPauseStepCounts);
GUEST_COPY_FAMILY(kFlyingCarrierAiPauseStepCopies, flying_carrier_ai_pause_step)

}  // namespace game
