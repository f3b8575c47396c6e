// The copies of the item entity kept above an NPC.

#include "room_shared_8/item_above_npc.h"

namespace game {

GUEST_COPY_COUNTS(kKeepItemAboveNpcCopies, kKeepItemAboveNpcCounts);
GUEST_COPY_FAMILY(kKeepItemAboveNpcCopies, KeepItemAboveNpc, kKeepItemAboveNpcSize)

}  // namespace game
