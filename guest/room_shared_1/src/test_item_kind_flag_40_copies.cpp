// The copies of TestItemKindFlag40, one in each of its rooms.

#include "room_shared_1/item_kind_flag.h"

namespace game {

GUEST_COPY_COUNTS(kTestItemKindFlag40Copies, kTestItemKindFlag40Counts);
GUEST_COPY_FAMILY(kTestItemKindFlag40Copies, TestItemKindFlag40, kTestItemKindFlag40Size)

}  // namespace game
