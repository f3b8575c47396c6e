// The copies of the flying no-attack behaviour's root and own handlers, registered in their rooms.

#include "room_npc_6/flying_no_attack.h"

namespace game {

GUEST_COPY_COUNTS(kFlyingNoAttackAIMainCopies, kFlyingNoAttackAIMainCounts);
GUEST_COPY_FAMILY(kFlyingNoAttackAIMainCopies, FlyingNoAttackAI_Main)
GUEST_COPY_COUNTS(kFlyingNoAttackAiPursueStepCopies, kFlyingNoAttackAiPursueStepCounts);
GUEST_COPY_FAMILY(kFlyingNoAttackAiPursueStepCopies, flying_no_attack_ai_pursue_step)
GUEST_COPY_COUNTS(kFlyingNoAttackAiGiveUpWaitCopies, kFlyingNoAttackAiGiveUpWaitCounts);
GUEST_COPY_FAMILY(kFlyingNoAttackAiGiveUpWaitCopies, flying_no_attack_ai_give_up_wait)

}  // namespace game
