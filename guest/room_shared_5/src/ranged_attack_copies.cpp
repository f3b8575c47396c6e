// The copies of the ranged attacker's aim routine and attack states, one of each in every
// room that has ranged attackers.

#include "room_shared_5/ranged_attack.h"

namespace game {

GUEST_COPY_COUNTS(kRangedAiPickProjectileCopies, kRangedAiPickProjectileCounts);
GUEST_COPY_FAMILY(kRangedAiPickProjectileCopies, ranged_ai_pick_projectile, kRangedAiPickProjectileSize)
GUEST_COPY_COUNTS(kRangedAiWindupStartCopies, kRangedAiWindupStartCounts);
GUEST_COPY_FAMILY(kRangedAiWindupStartCopies, ranged_ai_windup_start, kRangedAiWindupStartSize)
GUEST_COPY_COUNTS(kRangedAiWindupStepCopies, kRangedAiWindupStepCounts);
GUEST_COPY_FAMILY(kRangedAiWindupStepCopies, ranged_ai_windup_step, kRangedAiWindupStepSize)
GUEST_COPY_COUNTS(kRangedAiRecoverStartCopies, kRangedAiRecoverStartCounts);
GUEST_COPY_FAMILY(kRangedAiRecoverStartCopies, ranged_ai_recover_start, kRangedAiRecoverStartSize)
GUEST_COPY_COUNTS(kRangedAiWatchProjectileCopies, kRangedAiWatchProjectileCounts);
GUEST_COPY_FAMILY(kRangedAiWatchProjectileCopies, ranged_ai_watch_projectile, kRangedAiWatchProjectileSize)

}  // namespace game
