// The copies of the move set-up queries, one set in each of the player's move overlays.

#include "battle_shared_2/move_set_up_queries.h"

namespace game {

GUEST_COPY_COUNTS(kSetMoveTimeFromDistanceCopies, kSetMoveTimeFromDistanceCounts);
GUEST_COPY_FAMILY(kSetMoveTimeFromDistanceCopies, SetMoveTimeFromDistance)
GUEST_COPY_COUNTS(kGetActionCommandModeCopies, kGetActionCommandModeCounts);
GUEST_COPY_FAMILY(kGetActionCommandModeCopies, GetActionCommandMode)
GUEST_COPY_COUNTS(kCheckActionCommandAutoSuccessCopies, kCheckActionCommandAutoSuccessCounts);
GUEST_COPY_FAMILY(kCheckActionCommandAutoSuccessCopies, CheckActionCommandAutoSuccess)
GUEST_COPY_COUNTS(kRollChanceAgainstTargetCopies, kRollChanceAgainstTargetCounts);
GUEST_COPY_FAMILY(kRollChanceAgainstTargetCopies, RollChanceAgainstTarget)

}  // namespace game
