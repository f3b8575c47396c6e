// The instances of the posted room value, one or more in each room that carries it.

#include "room_shared_6/posted_value.h"

namespace game {

GUEST_COPY_COUNTS(kWaitForPostedValueCopies, kWaitForPostedValueCounts);
GUEST_COPY_FAMILY(kWaitForPostedValueCopies, WaitForPostedValue)
GUEST_COPY_COUNTS(kPostValueCopies, kPostValueCounts);
GUEST_COPY_FAMILY(kPostValueCopies, PostValue)

}  // namespace game
