// The copies of the shared pause start, one or two in each room that carries it.

#include "room_shared_7/ai_pause_start.h"

namespace game {

GUEST_COPY_COUNTS(kAiPauseStartCopies, kAiPauseStartCounts);
GUEST_COPY_FAMILY(kAiPauseStartCopies, ai_pause_start, kAiPauseStartSize)

}  // namespace game
