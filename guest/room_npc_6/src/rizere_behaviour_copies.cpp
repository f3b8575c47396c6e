// The copies of the Riz Eres' root and give-up handlers built here, registered in their rooms.

#include "room_npc_6/rizere_behaviour.h"

namespace game {

// Registers the copies of two root handlers and four give-up handlers, and holds no behaviour of
// its own. Each handler takes a pair of lines, the first giving the counts for a table of copies
// and the second the function that serves it, so both lines of a pair must name the same table.
GUEST_COPY_COUNTS(kRizEreWanderAIMainCopies, kRizEreWanderAIMainCounts);
GUEST_COPY_FAMILY(kRizEreWanderAIMainCopies, RizEreWanderAI_Main)
GUEST_COPY_COUNTS(kRizErePatrolAIMainCopies, kRizErePatrolAIMainCounts);
GUEST_COPY_FAMILY(kRizErePatrolAIMainCopies, RizErePatrolAI_Main)
GUEST_COPY_COUNTS(kRizereAiGiveUpStartCopies, kRizereAiGiveUpStartCounts);
GUEST_COPY_FAMILY(kRizereAiGiveUpStartCopies, rizere_ai_give_up_start)
GUEST_COPY_COUNTS(kRizereAiGiveUpFirstRunStepCopies, kRizereAiGiveUpFirstRunStepCounts);
GUEST_COPY_FAMILY(kRizereAiGiveUpFirstRunStepCopies, rizere_ai_give_up_first_run_step)
GUEST_COPY_COUNTS(kRizereAiGiveUpSecondRunStepCopies, kRizereAiGiveUpSecondRunStepCounts);
GUEST_COPY_FAMILY(kRizereAiGiveUpSecondRunStepCopies, rizere_ai_give_up_second_run_step)
GUEST_COPY_COUNTS(kRizereAiGiveUpRestStepCopies, kRizereAiGiveUpRestStepCounts);
GUEST_COPY_FAMILY(kRizereAiGiveUpRestStepCopies, rizere_ai_give_up_rest_step)

}  // namespace game
