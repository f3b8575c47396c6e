// The placements of the script values, waits and room words.

#include "room_shared_9/script_values.h"

namespace game {

GUEST_COPY_COUNTS(kSetRoomWordCopies, kSetRoomWordCounts);
GUEST_COPY_FAMILY(kSetRoomWordCopies, SetRoomWord)
GUEST_COPY_FAMILY(kWaitWhileScriptLiveCopies, WaitWhileScriptLive)
GUEST_COPY_FAMILY(kWatchPlayerSavedHeightCopies, WatchPlayerSavedHeight)
GUEST_COPY_FAMILY(kWanderTowardRoomTargetsCopies, WanderTowardRoomTargets)
GUEST_COPY_FAMILY(kSetOrAddRoomVectorCopies, SetOrAddRoomVector)
GUEST_COPY_FAMILY(kTenthOfDifferenceCopies, TenthOfDifference)

}  // namespace game
