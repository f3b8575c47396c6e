// The copies of the mirror rooms' reflection drawing, one in every mirror room.

#include "room_shared_2/reflection_drawing.h"

namespace game {

GUEST_COPY_COUNTS(kDrawPlayerWallReflectionCopies, kDrawPlayerWallReflectionCounts);
GUEST_COPY_FAMILY(kDrawPlayerWallReflectionCopies, draw_player_wall_reflection)

}  // namespace game
