// The copies of the placement and script-value functions.

#include "room_shared_8/placement_values.h"

namespace game {

// Ties the NPC and player placement, buffer cursor and float comparison functions to their copy
// tables, count tables and sizes.
GUEST_COPY_COUNTS(kPlaceNpcAtRestCopies, kPlaceNpcAtRestCounts);
GUEST_COPY_FAMILY(kPlaceNpcAtRestCopies, PlaceNpcAtRest, kPlaceNpcAtRestSize)
GUEST_COPY_COUNTS(kPlacePlayerCopies, kPlacePlayerCounts);
GUEST_COPY_FAMILY(kPlacePlayerCopies, PlacePlayer, kPlacePlayerSize)
GUEST_COPY_COUNTS(kAdvanceBufferPosCopies, kAdvanceBufferPosCounts);
// No per-copy values reach this function; its result depends on the script alone.
GUEST_COPY_FAMILY(kAdvanceBufferPosCopies, AdvanceBufferPos, kAdvanceBufferPosSize)
GUEST_COPY_COUNTS(kIsFloatGreaterCopies, kIsFloatGreaterCounts);
GUEST_COPY_FAMILY(kIsFloatGreaterCopies, IsFloatGreater, kIsFloatGreaterSize)

}  // namespace game
