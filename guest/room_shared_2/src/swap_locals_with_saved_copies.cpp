// The copies of SwapLocalsWithSaved, each with its own stash word in its room's data.

#include "room_shared_2/locals_stash.h"

namespace game {

GUEST_COPY_COUNTS(kSwapLocalsWithSavedCopies, kSwapLocalsWithSavedCounts);
GUEST_COPY_FAMILY(kSwapLocalsWithSavedCopies, SwapLocalsWithSaved, kSwapLocalsWithSavedSize)

}  // namespace game
