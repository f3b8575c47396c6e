// The rooms' draw callbacks that queue the room's own draw function every frame.

#include "room_shared_9/room_draw_tasks.h"

#include "boot_core/camera.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "entities_models/render_queue.h"
#include "game_states/npc_record.h"
#include "guest/frame.h"
#include "player_movement/player_record.h"

namespace game {

namespace {

constexpr int32_t kRoomTaskRenderMode = 45, kRoomTaskMode13 = 13;

void queue_room_task(guest::Rdram rdram, int32_t render_mode, guest::addr_t draw_function, int32_t distance = 0,
                     guest::addr_t argument = 0) {
  guest::Frame frame(rdram);
  const DrawQueueRequest request = frame.alloc<DrawQueueRequest>();
  request.render_mode() = render_mode;
  request.distance() = distance;
  request.argument() = argument;
  request.draw_function() = draw_function;
  call::render_queue_push(rdram, request);
}

constexpr uint32_t kPlayerReflected = 0x1;  // the player's flag: reflections wanted

void queue_npc_wall_reflection(guest::Rdram rdram, const RoomDrawTaskCopy& copy, int32_t id) {
  const NpcRecord npc = call::find_npc_by_id_or_null(rdram, id);
  if ((player_record_ptr(rdram).flags() & kPlayerReflected) == 0 || npc.is_null())
    return;
  guest::Frame frame(rdram);
  const guest::addr_t screen = frame.bytes(12);
  call::project_to_screen(rdram, active_camera_index(rdram), npc.pos().x(), npc.pos().y(), -npc.pos().z(), screen,
                          screen + 4, screen + 8);
  queue_room_task(rdram, npc.render_mode(), copy.draw_function, -guest::load<int32_t>(rdram, screen + 8),
                  npc.address());
}

}  // namespace

void queue_room_draw_task(guest::Rdram rdram, const RoomDrawTaskCopy& copy) {
  queue_room_task(rdram, kRoomTaskRenderMode, copy.draw_function);
}

void queue_room_draw_task_mode13(guest::Rdram rdram, const RoomDrawTaskCopy& copy) {
  queue_room_task(rdram, kRoomTaskMode13, copy.draw_function);
}

void queue_npc0_wall_reflection(guest::Rdram rdram, const RoomDrawTaskCopy& copy) {
  queue_npc_wall_reflection(rdram, copy, 0);
}

void queue_npc5_wall_reflection(guest::Rdram rdram, const RoomDrawTaskCopy& copy) {
  queue_npc_wall_reflection(rdram, copy, 5);
}

}  // namespace game
