// The copies of the look-around start and the countdown to the walk home, one of each in
// every room of the cleft and the napping behaviours.

#include "room_shared_8/look_around_states.h"

namespace game {

GUEST_COPY_COUNTS(kAiLookAroundStartCopies, kAiLookAroundStartCounts);
GUEST_COPY_FAMILY(kAiLookAroundStartCopies, ai_look_around_start, kAiLookAroundStartSize)
GUEST_COPY_COUNTS(kAiCountdownToReturnCopies, kAiCountdownToReturnCounts);
GUEST_COPY_FAMILY(kAiCountdownToReturnCopies, ai_countdown_to_return, kAiCountdownToReturnSize)

}  // namespace game
