// The placements of the single-call script functions.

#include "room_shared_9/single_calls.h"

namespace game {

// Pairs each single-call function named here with its own table of copies, one line a function,
// and holds no logic beyond that, so a table must stand beside the function whose placements it
// lists.
GUEST_COPY_FAMILY(kCloseCoinCounterNowCopies, CloseCoinCounterNow)
GUEST_COPY_FAMILY(kSyncStatusBarValuesCopies, SyncStatusBarValues)
GUEST_COPY_FAMILY(kResetPartnerFollowParamCopies, ResetPartnerFollowParam)
GUEST_COPY_FAMILY(kHideStatusBarCopies, HideStatusBar)
GUEST_COPY_FAMILY(kUnpinStatusBarCopies, UnpinStatusBar)
GUEST_COPY_FAMILY(kResumeStatusBarCopies, ResumeStatusBar)
GUEST_COPY_FAMILY(kStopStatusBarBlinkBCopies, StopStatusBarBlinkB)
GUEST_COPY_FAMILY(kUseMusicTrackVolumes0Copies, UseMusicTrackVolumes0)
GUEST_COPY_FAMILY(kAddStarPowerBarCopies, AddStarPowerBar)
GUEST_COPY_FAMILY(kPinStatusBarCopies, PinStatusBar)
GUEST_COPY_FAMILY(kSuspendStatusBarCopies, SuspendStatusBar)
GUEST_COPY_FAMILY(kSetPartnerFollowMode40Copies, SetPartnerFollowMode40)

}  // namespace game
