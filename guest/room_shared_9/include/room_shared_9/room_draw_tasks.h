#pragma once

// Render-hook draw callbacks that queue their room's own draw function as a render task
// every frame, among them the reflections of the player's sprite at an NPC.

#include "game_data/npc_record.h"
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
// While the player's reflection flag is set: the player's shadow marked to be drawn
// mirrored too, and the room's draw of the player's reflection queued at the depth of the
// player's mirror image behind the wall plane z = 0 (below the floor plane y = 0), with the
// player's render mode and the player record as its argument.
void queue_player_wall_reflection_task(guest::Rdram rdram, const RoomDrawTaskCopy& copy);
void queue_player_floor_reflection_task(guest::Rdram rdram, const RoomDrawTaskCopy& copy);
// The render task of the NPC reflections: the player's sprite (slot 2) on the NPC's
// animation, turned by the NPC's facing and the camera's yaw, at 5/7 size, at the NPC.
void draw_player_sprite_at_npc(guest::Rdram rdram, const guest::NoCopyValues& copy, NpcRecord npc);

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
inline constexpr guest::CopyRow<RoomDrawTaskCopy> kQueuePlayerWallReflectionTaskCopies[] = {
#include "copies/queue_player_wall_reflection_task.inc"
};
inline constexpr guest::CopyRow<RoomDrawTaskCopy> kQueuePlayerFloorReflectionTaskCopies[] = {
#include "copies/queue_player_floor_reflection_task.inc"
};
#undef COPY_ROW
#define COPY_ROW(section, address) {section, address, {}},
inline constexpr guest::CopyRow<guest::NoCopyValues> kDrawPlayerSpriteAtNpcCopies[] = {
#include "copies/draw_player_sprite_at_npc.inc"
};
#undef COPY_ROW

}  // namespace game
