// The copies of the shared AI state handlers, each in the rooms whose behaviours use it.

#include "room_shared_8/ai_states.h"

namespace game {

GUEST_COPY_COUNTS(kAiPursueStartCopies, kAiPursueStartCounts);
GUEST_COPY_FAMILY(kAiPursueStartCopies, ai_pursue_start, kAiPursueStartSize)
GUEST_COPY_COUNTS(kAiAlertHopStepCopies, kAiAlertHopStepCounts);
GUEST_COPY_FAMILY(kAiAlertHopStepCopies, ai_alert_hop_step, kAiAlertHopStepSize)
GUEST_COPY_COUNTS(kAiCountdownToRoamCopies, kAiCountdownToRoamCounts);
GUEST_COPY_FAMILY(kAiCountdownToRoamCopies, ai_countdown_to_roam, kAiCountdownToRoamSize)

}  // namespace game
