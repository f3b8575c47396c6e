#pragma once

// Render-hook draw callbacks that queue their room's own draw function as a render task
// every frame.

#include "guest/copy.h"

namespace game {

// What a copy has of its own: the room's draw function the task calls.
struct RoomDrawTaskCopy {
  guest::addr_t draw_function;
};
// Queues {render mode 45 (or 13), distance 0, argument 0, the room's draw function}.
void queue_room_draw_task(guest::Rdram rdram, const RoomDrawTaskCopy& copy);
void queue_room_draw_task_mode13(guest::Rdram rdram, const RoomDrawTaskCopy& copy);

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address, draw_function) {section, address, {draw_function}},
inline constexpr guest::CopyRow<RoomDrawTaskCopy> kQueueRoomDrawTaskCopies[] = {
#include "copies/queue_room_draw_task.inc"
};
inline constexpr guest::CopyRow<RoomDrawTaskCopy> kQueueRoomDrawTaskMode13Copies[] = {
#include "copies/queue_room_draw_task_mode13.inc"
};
#undef COPY_ROW

}  // namespace game
