#pragma once

// Render-hook draw callbacks that queue their room's own draw function as a render task
// every frame, among them the reflections of the player's sprite at an NPC.

#include "guest/copy.h"

namespace game {

// What a copy has of its own: the room's draw function the task calls.
struct RoomDrawTaskCopy {
  guest::addr_t draw_function;
};
// Queues {render mode 45 (or 13), distance 0, argument 0, the room's draw function}.
void queue_room_draw_task(guest::Rdram rdram, const RoomDrawTaskCopy& copy);
void queue_room_draw_task_mode13(guest::Rdram rdram, const RoomDrawTaskCopy& copy);
// While the player's reflection flag is set and NPC 0 (or 5) exists: the room's draw of
// the player's sprite at the NPC, queued at the depth of the NPC's mirror image behind
// the wall plane z = 0 with the NPC's render mode and the NPC as its argument.
void queue_npc0_wall_reflection(guest::Rdram rdram, const RoomDrawTaskCopy& copy);
void queue_npc5_wall_reflection(guest::Rdram rdram, const RoomDrawTaskCopy& copy);

// The placements, from the game's data (guest/common/data/copies).
#define COPY_ROW(section, address, draw_function) {section, address, {draw_function}},
inline constexpr guest::CopyRow<RoomDrawTaskCopy> kQueueRoomDrawTaskCopies[] = {
#include "copies/queue_room_draw_task.inc"
};
inline constexpr guest::CopyRow<RoomDrawTaskCopy> kQueueRoomDrawTaskMode13Copies[] = {
#include "copies/queue_room_draw_task_mode13.inc"
};
inline constexpr guest::CopyRow<RoomDrawTaskCopy> kQueueNpc0WallReflectionCopies[] = {
#include "copies/queue_npc0_wall_reflection.inc"
};
inline constexpr guest::CopyRow<RoomDrawTaskCopy> kQueueNpc5WallReflectionCopies[] = {
#include "copies/queue_npc5_wall_reflection.inc"
};
#undef COPY_ROW

}  // namespace game
