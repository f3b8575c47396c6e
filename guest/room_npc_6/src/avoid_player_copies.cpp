// The copies of the avoid-player behaviour's root and handlers, registered in their rooms.

#include "room_npc_6/avoid_player.h"

namespace game {

GUEST_COPY_COUNTS(kAvoidPlayerAIMainCopies, kAvoidPlayerAIMainCounts);
GUEST_COPY_FAMILY(kAvoidPlayerAIMainCopies, AvoidPlayerAI_Main)
GUEST_COPY_COUNTS(kAvoidPlayerAiFleeStartCopies, kAvoidPlayerAiFleeStartCounts);
GUEST_COPY_FAMILY(kAvoidPlayerAiFleeStartCopies, avoid_player_ai_flee_start)
GUEST_COPY_COUNTS(kAvoidPlayerAiFleeStepCopies, kAvoidPlayerAiFleeStepCounts);
GUEST_COPY_FAMILY(kAvoidPlayerAiFleeStepCopies, avoid_player_ai_flee_step)
GUEST_COPY_COUNTS(kAvoidPlayerAiGiveUpWaitCopies, kAvoidPlayerAiGiveUpWaitCounts);
GUEST_COPY_FAMILY(kAvoidPlayerAiGiveUpWaitCopies, avoid_player_ai_give_up_wait)

}  // namespace game
