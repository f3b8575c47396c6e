// The copies of the flying behaviour's root and of its handlers built here, one of each
// in every room that has flying NPCs.

#include "room_npc_2/flying_behaviour.h"

namespace game {

// Ties each body to the table of its copies, the row counts declared first and then the family
// with its size, so that one function answers at the address of each listed copy. The roam step,
// the pause start and the pursue step, which the root also calls, are not among these families.
GUEST_COPY_COUNTS(kFlyingAIMainCopies, kFlyingAIMainCounts);
GUEST_COPY_FAMILY(kFlyingAIMainCopies, FlyingAI_Main, kFlyingAIMainSize)
GUEST_COPY_COUNTS(kFlyingAiInitCopies, kFlyingAiInitCounts);
GUEST_COPY_FAMILY(kFlyingAiInitCopies, flying_ai_init, kFlyingAiInitSize)
GUEST_COPY_COUNTS(kFlyingAiRoamStartCopies, kFlyingAiRoamStartCounts);
// This body takes values from its row: the address of the divisor for a territory's speed
// override.
GUEST_COPY_FAMILY(kFlyingAiRoamStartCopies, flying_ai_roam_start, kFlyingAiRoamStartSize)
GUEST_COPY_COUNTS(kFlyingAiPauseStepCopies, kFlyingAiPauseStepCounts);
GUEST_COPY_FAMILY(kFlyingAiPauseStepCopies, flying_ai_pause_step, kFlyingAiPauseStepSize)
GUEST_COPY_COUNTS(kAiFacePlayerStartCopies, kAiFacePlayerStartCounts);
GUEST_COPY_FAMILY(kAiFacePlayerStartCopies, ai_face_player_start, kAiFacePlayerStartSize)
GUEST_COPY_COUNTS(kFlyingAiAlertBobStepCopies, kFlyingAiAlertBobStepCounts);
// Each row supplies the address of the bob table that the body reads.
GUEST_COPY_FAMILY(kFlyingAiAlertBobStepCopies, flying_ai_alert_bob_step, kFlyingAiAlertBobStepSize)
GUEST_COPY_COUNTS(kFlyingAiPursueStartCopies, kFlyingAiPursueStartCounts);
GUEST_COPY_FAMILY(kFlyingAiPursueStartCopies, flying_ai_pursue_start, kFlyingAiPursueStartSize)
GUEST_COPY_COUNTS(kAiPursueDelayStepCopies, kAiPursueDelayStepCounts);
GUEST_COPY_FAMILY(kAiPursueDelayStepCopies, ai_pursue_delay_step, kAiPursueDelayStepSize)

}  // namespace game
