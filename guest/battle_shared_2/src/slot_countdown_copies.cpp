// The copies of the random slot countdown, in the battle areas that carry it.

#include "battle_shared_2/slot_countdown.h"

namespace game {

GUEST_COPY_FAMILY(kStartRandomSlotCountdownCopies, StartRandomSlotCountdown)

}  // namespace game
