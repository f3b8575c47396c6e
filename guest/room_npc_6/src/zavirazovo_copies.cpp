// The copies of the Zavirazovo's root and handlers, registered in their rooms.

#include "room_npc_6/zavirazovo.h"

namespace game {

GUEST_COPY_COUNTS(kZavirazovoAIMainCopies, kZavirazovoAIMainCounts);
GUEST_COPY_FAMILY(kZavirazovoAIMainCopies, ZavirazovoAI_Main)
GUEST_COPY_COUNTS(kZavirazovoAiDiveStartCopies, kZavirazovoAiDiveStartCounts);
GUEST_COPY_FAMILY(kZavirazovoAiDiveStartCopies, zavirazovo_ai_dive_start)
GUEST_COPY_COUNTS(kZavirazovoAiDiveStepCopies, kZavirazovoAiDiveStepCounts);
GUEST_COPY_FAMILY(kZavirazovoAiDiveStepCopies, zavirazovo_ai_dive_step)
GUEST_COPY_COUNTS(kZavirazovoAiClimbStepCopies, kZavirazovoAiClimbStepCounts);
GUEST_COPY_FAMILY(kZavirazovoAiClimbStepCopies, zavirazovo_ai_climb_step)

}  // namespace game
