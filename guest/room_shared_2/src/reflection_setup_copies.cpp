// The copies of the reflection set-up, one of each function in every mirror room.

#include "room_shared_2/reflection_setup.h"

namespace game {

GUEST_COPY_COUNTS(kEnablePlayerFloorReflectionCopies, kEnablePlayerFloorReflectionCounts);
GUEST_COPY_FAMILY(kEnablePlayerFloorReflectionCopies, EnablePlayerFloorReflection)
GUEST_COPY_COUNTS(kEnablePartnerReflectionCopies, kEnablePartnerReflectionCounts);
GUEST_COPY_FAMILY(kEnablePartnerReflectionCopies, EnablePartnerReflection)

}  // namespace game
