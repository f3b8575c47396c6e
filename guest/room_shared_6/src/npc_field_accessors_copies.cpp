// The copies of the NPC field accessors, each room's pair with its own kept word.

#include "room_shared_6/npc_field_accessors.h"

namespace game {

GUEST_COPY_COUNTS(kStoreNpcCollisionHeightCopies, kStoreNpcCollisionHeightCounts);
GUEST_COPY_FAMILY(kStoreNpcCollisionHeightCopies, StoreNpcCollisionHeight)
GUEST_COPY_COUNTS(kSetNpcAnimationSavingOldCopies, kSetNpcAnimationSavingOldCounts);
GUEST_COPY_FAMILY(kSetNpcAnimationSavingOldCopies, SetNpcAnimationSavingOld)
GUEST_COPY_COUNTS(kRestoreSavedNpcAnimationCopies, kRestoreSavedNpcAnimationCounts);
GUEST_COPY_FAMILY(kRestoreSavedNpcAnimationCopies, RestoreSavedNpcAnimation)

}  // namespace game
