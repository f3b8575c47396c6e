// The copies of the back screen overlay that follows the player.

#include "room_shared_8/back_overlay.h"

namespace game {

GUEST_COPY_COUNTS(kUpdateBackOverlayAtPlayerCopies, kUpdateBackOverlayAtPlayerCounts);
GUEST_COPY_FAMILY(kUpdateBackOverlayAtPlayerCopies, UpdateBackOverlayAtPlayer, kUpdateBackOverlayAtPlayerSize)

}  // namespace game
