// The copies of the item toss.

#include "room_shared_8/item_toss.h"

namespace game {

GUEST_COPY_COUNTS(kTossItemEntityToCopies, kTossItemEntityToCounts);
GUEST_COPY_FAMILY(kTossItemEntityToCopies, TossItemEntityTo, kTossItemEntityToSize)

}  // namespace game
