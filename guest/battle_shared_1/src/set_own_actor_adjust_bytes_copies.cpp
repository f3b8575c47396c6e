// The copies of the own actor's status offsets, up to ten in one battle area.

#include "battle_shared_1/own_actor_status_offsets.h"

namespace game {

GUEST_COPY_COUNTS(kSetOwnActorAdjustBytesCopies, kSetOwnActorAdjustBytesCounts);
GUEST_COPY_FAMILY(kSetOwnActorAdjustBytesCopies, SetOwnActorAdjustBytes, kSetOwnActorAdjustBytesSize)

}  // namespace game
