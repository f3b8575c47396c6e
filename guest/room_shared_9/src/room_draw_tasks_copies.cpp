// The placements of the rooms' draw-task callbacks.

#include "room_shared_9/room_draw_tasks.h"

namespace game {

// Ties the draw-task callbacks and the sprite drawing function to their copy families, one macro
// line each. A callback's draw function is not named here; it is read from the copy values at run
// time.
GUEST_COPY_FAMILY(kQueueRoomDrawTaskCopies, queue_room_draw_task)
GUEST_COPY_FAMILY(kQueueRoomDrawTaskMode13Copies, queue_room_draw_task_mode13)
GUEST_COPY_FAMILY(kQueueNpc0WallReflectionCopies, queue_npc0_wall_reflection)
GUEST_COPY_FAMILY(kQueueNpc5WallReflectionCopies, queue_npc5_wall_reflection)
GUEST_COPY_FAMILY(kQueuePlayerWallReflectionTaskCopies, queue_player_wall_reflection_task)
GUEST_COPY_FAMILY(kQueuePlayerFloorReflectionTaskCopies, queue_player_floor_reflection_task)
GUEST_COPY_FAMILY(kDrawPlayerSpriteAtNpcCopies, draw_player_sprite_at_npc)

}  // namespace game
