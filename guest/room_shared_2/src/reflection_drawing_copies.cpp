// The copies of the mirror rooms' reflection drawing, one of each in every mirror room.

#include "room_shared_2/reflection_drawing.h"

namespace game {

GUEST_COPY_COUNTS(kDrawPlayerFloorReflectionCopies, kDrawPlayerFloorReflectionCounts);
GUEST_COPY_FAMILY(kDrawPlayerFloorReflectionCopies, draw_player_floor_reflection)
GUEST_COPY_COUNTS(kDrawPlayerFloorReflectionWithAfterimageCopies, kDrawPlayerFloorReflectionWithAfterimageCounts);
GUEST_COPY_FAMILY(kDrawPlayerFloorReflectionWithAfterimageCopies, draw_player_floor_reflection_with_afterimage,
                  kDrawPlayerFloorReflectionWithAfterimageSize)
GUEST_COPY_COUNTS(kDrawPlayerWallReflectionCopies, kDrawPlayerWallReflectionCounts);
GUEST_COPY_FAMILY(kDrawPlayerWallReflectionCopies, draw_player_wall_reflection)

}  // namespace game
