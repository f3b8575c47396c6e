// The copies of the point functions, each in the rooms that carry it.

#include "room_shared_6/nearby_points.h"

namespace game {

GUEST_COPY_COUNTS(kGetPointBesidePlayerCopies, kGetPointBesidePlayerCounts);
GUEST_COPY_FAMILY(kGetPointBesidePlayerCopies, GetPointBesidePlayer)
GUEST_COPY_COUNTS(kGetPointAheadOfPartnerCopies, kGetPointAheadOfPartnerCounts);
GUEST_COPY_FAMILY(kGetPointAheadOfPartnerCopies, GetPointAheadOfPartner)

}  // namespace game
