// The placements of the story-book intro messages.

#include "room_shared_9/intro_messages.h"

namespace game {

GUEST_COPY_FAMILY(kUpdateIntroMessagesCopies, hos_05_UpdateIntroMessages)

}  // namespace game
