// The copies of the item-slot counts, each variant in the rooms that carry it.

#include "room_shared_5/item_slot_counts.h"

namespace game {

GUEST_COPY_FAMILY(kGetUsedItemSlotsCopies, GetUsedItemSlots, kItemSlotCountSize)
GUEST_COPY_FAMILY(kGetFreeItemSlotsCopies, GetFreeItemSlots, kItemSlotCountSize)
GUEST_COPY_FAMILY(kGetFreeItemSlotsToLocal1Copies, GetFreeItemSlotsToLocal1, kItemSlotCountSize)

}  // namespace game
