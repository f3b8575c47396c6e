// The copies of the ribbon set's script functions and render task.

#include "room_shared_8/ribbon_set.h"

namespace game {

// Ties each of the ribbon set's functions to a table of copies, one pair of lines per function.
// The first line takes the table with its counts constant, the second the table with the function
// and its size constant, so both must name the same table.
GUEST_COPY_COUNTS(kCreateRibbonSetCopies, kCreateRibbonSetCounts);
GUEST_COPY_FAMILY(kCreateRibbonSetCopies, CreateRibbonSet, kCreateRibbonSetSize)
GUEST_COPY_COUNTS(kSetRibbonPointCopies, kSetRibbonPointCounts);
GUEST_COPY_FAMILY(kSetRibbonPointCopies, SetRibbonPoint, kSetRibbonPointSize)
GUEST_COPY_COUNTS(kSetRibbonAngleCopies, kSetRibbonAngleCounts);
GUEST_COPY_FAMILY(kSetRibbonAngleCopies, SetRibbonAngle, kSetRibbonAngleSize)
GUEST_COPY_COUNTS(kRibbonNoOpCopies, kRibbonNoOpCounts);
GUEST_COPY_FAMILY(kRibbonNoOpCopies, RibbonNoOp, kRibbonNoOpSize)
GUEST_COPY_COUNTS(kLoadRibbonDataCopies, kLoadRibbonDataCounts);
GUEST_COPY_FAMILY(kLoadRibbonDataCopies, LoadRibbonData, kLoadRibbonDataSize)
GUEST_COPY_COUNTS(kDrawRibbonsCopies, kDrawRibbonsCounts);
GUEST_COPY_FAMILY(kDrawRibbonsCopies, draw_ribbons, kDrawRibbonsSize)

}  // namespace game
