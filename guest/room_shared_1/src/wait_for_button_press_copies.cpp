// The copies of WaitForButtonPress, each with its room's button mask.

#include "room_shared_1/button_wait.h"

namespace game {

GUEST_COPY_COUNTS(kWaitForButtonPressCopies, kWaitForButtonPressCounts);
GUEST_COPY_FAMILY(kWaitForButtonPressCopies, WaitForButtonPress, kWaitForButtonPressSize)

}  // namespace game
