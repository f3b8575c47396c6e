// The placements of the rooms' draw-task callbacks.

#include "room_shared_9/room_draw_tasks.h"

namespace game {

GUEST_COPY_FAMILY(kQueueRoomDrawTaskCopies, queue_room_draw_task)
GUEST_COPY_FAMILY(kQueueRoomDrawTaskMode13Copies, queue_room_draw_task_mode13)

}  // namespace game
