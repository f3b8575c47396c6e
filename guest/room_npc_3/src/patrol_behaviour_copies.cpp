// The copies of the patrol behaviour's root and handlers and of the spear carrier's
// loiter built here, registered in their rooms.

#include "room_npc_3/patrol_behaviour.h"
#include "room_npc_3/spear_loiter.h"

namespace game {

// Ties each table of room copies to the one body that serves its rows, with a counts line and a
// family line per table. The bodies are the patrol's root, handlers it runs and RaderAzuAI_Loiter.
// The handlers hand over to one another through the script's state word, so one body can serve a
// room whatever addresses its copies have.
GUEST_COPY_COUNTS(kPatrolNoAttackAIMainCopies, kPatrolNoAttackAIMainCounts);
// A row here carries handler addresses, which must be copies of the row's own section. Section 308
// has two roots, each with its own set.
GUEST_COPY_FAMILY(kPatrolNoAttackAIMainCopies, PatrolNoAttackAI_Main)
GUEST_COPY_COUNTS(kPatrolAiWalkStartCopies, kPatrolAiWalkStartCounts);
GUEST_COPY_FAMILY(kPatrolAiWalkStartCopies, patrol_ai_walk_start)
GUEST_COPY_COUNTS(kPatrolAiWalkStepCopies, kPatrolAiWalkStepCounts);
GUEST_COPY_FAMILY(kPatrolAiWalkStepCopies, patrol_ai_walk_step)
GUEST_COPY_COUNTS(kPatrolAiPauseStepCopies, kPatrolAiPauseStepCounts);
GUEST_COPY_FAMILY(kPatrolAiPauseStepCopies, patrol_ai_pause_step)
GUEST_COPY_COUNTS(kPatrolAiNextPointCopies, kPatrolAiNextPointCounts);
GUEST_COPY_FAMILY(kPatrolAiNextPointCopies, patrol_ai_next_point)
GUEST_COPY_COUNTS(kPatrolAiRejoinRouteCopies, kPatrolAiRejoinRouteCounts);
GUEST_COPY_FAMILY(kPatrolAiRejoinRouteCopies, patrol_ai_rejoin_route)
GUEST_COPY_COUNTS(kAiPursueStepCopies, kAiPursueStepCounts);
GUEST_COPY_FAMILY(kAiPursueStepCopies, ai_pursue_step)
GUEST_COPY_COUNTS(kAiAlertHopStartCopies, kAiAlertHopStartCounts);
GUEST_COPY_FAMILY(kAiAlertHopStartCopies, ai_alert_hop_start)
GUEST_COPY_COUNTS(kAiGiveUpWaitCopies, kAiGiveUpWaitCounts);
GUEST_COPY_FAMILY(kAiGiveUpWaitCopies, ai_give_up_wait)
GUEST_COPY_COUNTS(kRaderAzuAILoiterCopies, kRaderAzuAILoiterCounts);
GUEST_COPY_FAMILY(kRaderAzuAILoiterCopies, RaderAzuAI_Loiter)

}  // namespace game
