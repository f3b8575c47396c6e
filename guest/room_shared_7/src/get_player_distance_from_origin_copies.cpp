// The copies of GetPlayerDistanceFromOrigin, one in each of its three rooms.

#include "room_shared_7/origin_distance.h"

namespace game {

GUEST_COPY_COUNTS(kGetPlayerDistanceFromOriginCopies, kGetPlayerDistanceFromOriginCounts);
GUEST_COPY_FAMILY(kGetPlayerDistanceFromOriginCopies, GetPlayerDistanceFromOrigin, kGetPlayerDistanceFromOriginSize)

}  // namespace game
