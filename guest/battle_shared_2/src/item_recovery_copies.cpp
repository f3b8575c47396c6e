// The copies of the item overlays' recovery and status setters, each in the item
// overlays that carry it.

#include "battle_shared_2/item_recovery.h"

namespace game {

GUEST_COPY_FAMILY(kRestorePlayerStatFromItemCopies, RestorePlayerStatFromItem, kRestorePlayerStatFromItemSize)
GUEST_COPY_FAMILY(kAddPlayerHpFixedCopies, AddPlayerHpFixed, kAddPlayerHpFixedSize)
GUEST_COPY_FAMILY(kApplyPlayerStatusKind11Copies, ApplyPlayerStatusKind11, kApplyPlayerStatusKind11Size)

}  // namespace game
