// The copies of the item reel box, one in each item overlay that shows it.

#include "battle_shared_2/item_reel_box.h"

namespace game {

GUEST_COPY_COUNTS(kDrawItemReelBoxCopies, kDrawItemReelBoxCounts);
GUEST_COPY_FAMILY(kDrawItemReelBoxCopies, draw_item_reel_box, kDrawItemReelBoxSize)

}  // namespace game
