// The rooms' draw callbacks that queue the room's own draw function every frame.

#include "room_shared_9/room_draw_tasks.h"

#include "calls/entities_models.h"
#include "entities_models/render_queue.h"
#include "guest/frame.h"

namespace game {

namespace {

constexpr int32_t kRoomTaskRenderMode = 45, kRoomTaskMode13 = 13;

void queue_room_task(guest::Rdram rdram, int32_t render_mode, guest::addr_t draw_function) {
  guest::Frame frame(rdram);
  const DrawQueueRequest request = frame.alloc<DrawQueueRequest>();
  request.render_mode() = render_mode;
  request.distance() = 0;
  request.argument() = 0;
  request.draw_function() = draw_function;
  call::render_queue_push(rdram, request);
}

}  // namespace

void queue_room_draw_task(guest::Rdram rdram, const RoomDrawTaskCopy& copy) {
  queue_room_task(rdram, kRoomTaskRenderMode, copy.draw_function);
}

void queue_room_draw_task_mode13(guest::Rdram rdram, const RoomDrawTaskCopy& copy) {
  queue_room_task(rdram, kRoomTaskMode13, copy.draw_function);
}

}  // namespace game
