// The copies of the dupleshade kit, one of each function in every overlay of the kit
// (the skid twice).

#include "battle_shared_1/dupleshade_kit.h"

namespace game {

// Ties each script function of the kit to its table of copies, with no logic of its own. Every
// function takes two lines that name the same table: the first pairs it with its counts, the
// second with the function and its size constant. A line naming another function's table or size
// would describe the wrong copies, so the names in a pair have to change together.
GUEST_COPY_COUNTS(kArcJumpToGoalCopies, kArcJumpToGoalCounts);
GUEST_COPY_FAMILY(kArcJumpToGoalCopies, ArcJumpToGoal, kArcJumpToGoalSize)
GUEST_COPY_COUNTS(kRunDupleshadeFxCopies, kRunDupleshadeFxCounts);
// The driver takes values from its copy's row: the offset of the record word in the actor and the
// address of the height used in status 10.
GUEST_COPY_FAMILY(kRunDupleshadeFxCopies, RunDupleshadeFx, kRunDupleshadeFxSize)
GUEST_COPY_COUNTS(kArcJumpToFloorCopies, kArcJumpToFloorCounts);
GUEST_COPY_FAMILY(kArcJumpToFloorCopies, ArcJumpToFloor, kArcJumpToFloorSize)
GUEST_COPY_COUNTS(kAdjustForTargetHeightCopies, kAdjustForTargetHeightCounts);
GUEST_COPY_FAMILY(kAdjustForTargetHeightCopies, AdjustForTargetHeight, kAdjustForTargetHeightSize)
GUEST_COPY_COUNTS(kSpawnEffect6CCopies, kSpawnEffect6CCounts);
GUEST_COPY_FAMILY(kSpawnEffect6CCopies, SpawnEffect6C, kSpawnEffect6CSize)
GUEST_COPY_COUNTS(kHideEffect6CCopies, kHideEffect6CCounts);
GUEST_COPY_FAMILY(kHideEffect6CCopies, HideEffect6C, kHideEffect6CSize)
GUEST_COPY_COUNTS(kEndEffect6CCopies, kEndEffect6CCounts);
GUEST_COPY_FAMILY(kEndEffect6CCopies, EndEffect6C, kEndEffect6CSize)
GUEST_COPY_COUNTS(kSkidToStopCopies, kSkidToStopCounts);
GUEST_COPY_FAMILY(kSkidToStopCopies, SkidToStop, kSkidToStopSize)
GUEST_COPY_COUNTS(kStopDupleshadeFxCopies, kStopDupleshadeFxCounts);
// The stop function and the three setters below also take a record word from their rows. It has to
// match the driver's offset for the same actor, or they would load something other than the
// record's address.
GUEST_COPY_FAMILY(kStopDupleshadeFxCopies, StopDupleshadeFx, kStopDupleshadeFxSize)
GUEST_COPY_COUNTS(kSetDupleshadeFxBobCopies, kSetDupleshadeFxBobCounts);
GUEST_COPY_FAMILY(kSetDupleshadeFxBobCopies, SetDupleshadeFxBob, kSetDupleshadeFxBobSize)
GUEST_COPY_COUNTS(kSetDupleshadeFxShownCopies, kSetDupleshadeFxShownCounts);
GUEST_COPY_FAMILY(kSetDupleshadeFxShownCopies, SetDupleshadeFxShown, kSetDupleshadeFxShownSize)
GUEST_COPY_COUNTS(kSetDupleshadeFxVariantCopies, kSetDupleshadeFxVariantCounts);
GUEST_COPY_FAMILY(kSetDupleshadeFxVariantCopies, SetDupleshadeFxVariant, kSetDupleshadeFxVariantSize)
GUEST_COPY_COUNTS(kGetPartnerIdAndLevelCopies, kGetPartnerIdAndLevelCounts);
GUEST_COPY_FAMILY(kGetPartnerIdAndLevelCopies, GetPartnerIdAndLevel, kGetPartnerIdAndLevelSize)

}  // namespace game
