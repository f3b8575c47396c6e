// The copies of the circle point, table match and player spin, one of each function in
// every town room that carries them.

#include "room_shared_4/circle_point_match.h"

namespace game {

GUEST_COPY_COUNTS(kGetCameraCirclePointDeltaCopies, kGetCameraCirclePointDeltaCounts);
GUEST_COPY_FAMILY(kGetCameraCirclePointDeltaCopies, GetCameraCirclePointDelta, kGetCameraCirclePointDeltaSize)
GUEST_COPY_COUNTS(kCheckTableMatchCopies, kCheckTableMatchCounts);
GUEST_COPY_FAMILY(kCheckTableMatchCopies, CheckTableMatch, kCheckTableMatchSize)
GUEST_COPY_COUNTS(kSpinPlayerHeadingCopies, kSpinPlayerHeadingCounts);
GUEST_COPY_FAMILY(kSpinPlayerHeadingCopies, SpinPlayerHeading, kSpinPlayerHeadingSize)

}  // namespace game
