// The copies of the watch tests and the model placing, once or twice in each room.

#include "room_shared_7/npc_watch.h"

namespace game {

GUEST_COPY_COUNTS(kNpcBoxWatchCopies, kNpcBoxWatchCounts);
GUEST_COPY_FAMILY(kNpcBoxWatchCopies, NpcBoxWatch)
GUEST_COPY_COUNTS(kNpcLightWatchCopies, kNpcLightWatchCounts);
GUEST_COPY_FAMILY(kNpcLightWatchCopies, NpcLightWatch)
GUEST_COPY_COUNTS(kPlaceModelScaledXzCopies, kPlaceModelScaledXzCounts);
GUEST_COPY_FAMILY(kPlaceModelScaledXzCopies, place_model_scaled_xz)

}  // namespace game
