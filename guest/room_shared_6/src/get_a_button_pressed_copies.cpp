// The copies of GetAButtonPressed, one in each of its two rooms.

#include "room_shared_6/a_button_query.h"

namespace game {

GUEST_COPY_COUNTS(kGetAButtonPressedCopies, kGetAButtonPressedCounts);
GUEST_COPY_FAMILY(kGetAButtonPressedCopies, GetAButtonPressed)

}  // namespace game
