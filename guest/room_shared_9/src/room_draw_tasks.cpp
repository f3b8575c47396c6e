// The rooms' draw callbacks that queue the room's own draw function every frame.

#include "room_shared_9/room_draw_tasks.h"

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/game_states.h"
#include "calls/hud_sprites.h"
#include "calls/system_library.h"
#include "entities_models/entity_models.h"
#include "game_data/camera.h"
#include "game_data/matrix.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "game_data/render_queue.h"
#include "game_data/shadows.h"
#include "guest/frame.h"

namespace game {

namespace {

// Queues draw requests whose draw function comes from the room's own copy values, so one callback
// serves many rooms. The plain callbacks pass only a render mode. The reflection callbacks first
// project the mirrored position to the screen, then queue with its negated depth as the distance
// and the NPC's or player's record as the argument. The sprite drawing function stands apart: it
// takes an NPC record and draws a player sprite there at once.
constexpr int32_t kRoomTaskRenderMode = 45, kRoomTaskMode13 = 13;

// The request is built in a guest frame that lasts only for this call. Callers without a position
// leave distance and argument at 0.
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

// The player's flag governs NPC reflections as well, so clearing it on the player stops these too.
// A missing NPC queues nothing.
void queue_npc_wall_reflection(guest::Rdram rdram, const RoomDrawTaskCopy& copy, int32_t id) {
  const NpcRecord npc = call::find_npc_by_id_or_null(rdram, id);
  if ((player_record_ptr(rdram).flags() & kPlayerReflected) == 0 || npc.is_null())
    return;
  guest::Frame frame(rdram);
  const guest::addr_t screen = frame.bytes(12);
  // Negating z mirrors the point in the plane z = 0: an NPC at z = -100 is projected as if at z =
  // 100. The three results are words at +0, +4 and +8.
  call::project_to_screen(rdram, data::active_camera_index(rdram), npc.pos().x(), npc.pos().y(), -npc.pos().z(), screen,
                          screen + 4, screen + 8);
  // The third word is the depth, and the queue gets it negated: a depth of 500 becomes a distance
  // of -500.
  queue_room_task(rdram, npc.render_mode(), copy.draw_function, -guest::load<int32_t>(rdram, screen + 8),
                  npc.address());
}

// The player's mirror image in the wall plane z = 0 or the floor plane y = 0.
enum class Mirror { kWall, kFloor };
void queue_player_reflection(guest::Rdram rdram, const RoomDrawTaskCopy& copy, Mirror mirror) {
  const PlayerRecord player = player_record(rdram);
  if ((player.flags() & kPlayerReflected) == 0)
    return;
  const Shadow shadow = call::shadow_lookup(rdram, player.shadow_index());
  const EntityModel model = call::entity_model_lookup(rdram, shadow.model());
  // The flag goes on the model of the player's shadow and is set on each call for wall and floor
  // alike; the other flags are kept, and nothing here clears it again.
  model.flags() = model.flags() | kEntityModelMirroredZ;
  guest::Frame frame(rdram);
  const guest::addr_t screen = frame.bytes(12);
  const bool wall = mirror == Mirror::kWall;
  // The wall turns (x, y, z) into (x, y, -z), the floor into (x, -y, z). Only the projected point
  // is mirrored; the player's record keeps its position.
  call::project_to_screen(rdram, data::active_camera_index(rdram), player.pos_x(),
                          wall ? player.pos_y() : -player.pos_y(), wall ? -player.pos_z() : player.pos_z(), screen,
                          screen + 4, screen + 8);
  // The cast takes the render mode as a signed byte, so a byte of 0xFF would be passed on as -1.
  queue_room_task(rdram, static_cast<int8_t>(player.render_mode().get()), copy.draw_function,
                  -guest::load<int32_t>(rdram, screen + 8), player.address());
}

constexpr uint32_t kReflectionSpriteSlot = 2;
// At 5/7 a sprite 35 units high is drawn 25 high.
constexpr float kReflectionScale = 5.0f / 7.0f, kAnimationRate = 1.0f;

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

void queue_player_wall_reflection_task(guest::Rdram rdram, const RoomDrawTaskCopy& copy) {
  queue_player_reflection(rdram, copy, Mirror::kWall);
}

void queue_player_floor_reflection_task(guest::Rdram rdram, const RoomDrawTaskCopy& copy) {
  queue_player_reflection(rdram, copy, Mirror::kFloor);
}

void draw_player_sprite_at_npc(guest::Rdram rdram, const guest::NoCopyValues&, NpcRecord npc) {
  // The facing is computed first, as the drawn yaw is read for the turn below.
  call::npc_compute_facing_yaw(rdram, npc);
  guest::Frame frame(rdram);
  const FloatMatrix turn = frame.alloc<FloatMatrix>(), scale = frame.alloc<FloatMatrix>(),
                    move = frame.alloc<FloatMatrix>();
  // Turned first (the sum is not wrapped), then scaled, then moved.
  call::mtx_f_rotate_axis(rdram, turn, npc.drawn_yaw() + cameras(rdram, data::active_camera_index(rdram)).yaw(), 0.0f,
                          1.0f, 0.0f);
  call::mtx_f_scale(rdram, scale, kReflectionScale, kReflectionScale, kReflectionScale);
  call::mtx_f_multiply(rdram, turn, scale, turn);
  call::mtx_f_translate(rdram, move, npc.pos().x(), npc.pos().y(), npc.pos().z());
  // The move comes last, so the NPC's position is neither turned nor scaled. Each product is
  // written back into turn, which ends as the full transform.
  call::mtx_f_multiply(rdram, turn, move, turn);
  // Animation and rendering must name the same sprite slot, or the sprite drawn would not be the
  // one just animated.
  call::player_sprite_animate(rdram, kReflectionSpriteSlot, npc.animation(), kAnimationRate);
  call::player_sprite_render(rdram, kReflectionSpriteSlot, 0, 0, 0, turn.address());
}

}  // namespace game
