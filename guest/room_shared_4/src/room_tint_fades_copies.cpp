// The copies of the room tint fades, one of each function in every town room that
// carries them.

#include "room_shared_4/room_tint_fades.h"

namespace game {

GUEST_COPY_COUNTS(kFadeInRoomTintCopies, kFadeInRoomTintCounts);
GUEST_COPY_FAMILY(kFadeInRoomTintCopies, FadeInRoomTint, kFadeInRoomTintSize)
GUEST_COPY_COUNTS(kFadeOutRoomTintCopies, kFadeOutRoomTintCounts);
GUEST_COPY_FAMILY(kFadeOutRoomTintCopies, FadeOutRoomTint, kFadeOutRoomTintSize)

}  // namespace game
