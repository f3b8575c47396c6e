// The copies of WaitWhileGlobalEquals, each with its room's global and value.

#include "room_shared_4/global_wait.h"

namespace game {

GUEST_COPY_COUNTS(kWaitWhileGlobalEqualsCopies, kWaitWhileGlobalEqualsCounts);
GUEST_COPY_FAMILY(kWaitWhileGlobalEqualsCopies, WaitWhileGlobalEquals, kWaitWhileGlobalEqualsSize)

}  // namespace game
