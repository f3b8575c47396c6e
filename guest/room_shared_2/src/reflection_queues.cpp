// The floor and wall mirrors' queueing and the wall's facing, one shared unit of the
// mirror rooms.

#include "room_shared_2/reflection_queues.h"

#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "entities_models/entity_models.h"
#include "game_data/camera.h"
#include "game_data/player_record.h"
#include "game_data/shadows.h"
#include "game_states/state_pause.h"
#include "guest/frame.h"
#include "reflection_tasks.h"

namespace game {

namespace {

// Sprite 6's ids that come in pairs, the even one the front view, the odd one the back.
constexpr uint32_t kPairedFirst = 0x6000C, kPairedCount = 16;
constexpr uint32_t kLastSprite1BackView = 0x1000C;

constexpr float kBackViewFrom = 135.0f, kBackViewTo = 225.0f;
constexpr uint32_t kFloorReflectionSlot = 1, kWallReflectionSlot = 2;
constexpr float kAnimationRate = 1.0f;

bool paired(uint32_t id) { return id - kPairedFirst < kPairedCount; }

// The bytes the floor and wall hooks keep of the opacity they last gave their slots
// (each shared by every room).
const auto& floor_reflection_last_opacity = data::pause_return_count;
const auto& wall_reflection_last_opacity = data::pause_return_count_source;

}  // namespace

uint32_t anim_id_to_front(guest::Rdram, const guest::NoCopyValues&, uint32_t id) {
  id &= ~kPlayerAnimBackView;
  if (paired(id) && (id & 1) != 0)
    id -= 1;
  return id;
}

uint32_t anim_id_to_back(guest::Rdram, const guest::NoCopyValues&, uint32_t id) {
  switch ((id >> 16) & 0xFF) {
    case 6:
      if (paired(id))
        return (id & 1) != 0 ? id : id + 1;
      return id | kPlayerAnimBackView;
    case 8:
    case 9:
      return id;
    case 1:
      return static_cast<int32_t>(id) > static_cast<int32_t>(kLastSprite1BackView) ? id : id | kPlayerAnimBackView;
    default:
      return id | kPlayerAnimBackView;
  }
}

void queue_player_wall_reflection(guest::Rdram rdram, const WallReflectionCopy& copy) {
  const PlayerRecord player = player_record(rdram);
  if ((player.flags() & kPlayerReflected) == 0)
    return;
  const Shadow shadow = call::shadow_lookup(rdram, player.shadow_index());
  const EntityModel model = call::entity_model_lookup(rdram, shadow.model());
  model.flags() = model.flags() | kEntityModelMirroredZ;
  guest::Frame frame(rdram);
  const guest::addr_t screen = frame.bytes(12);
  // The mirror image behind the wall plane z = 0.
  call::project_to_screen(rdram, data::active_camera_index(rdram), player.pos_x(), player.pos_y(), -player.pos_z(),
                          screen, screen + 4, screen + 8);
  uint32_t id = guest::call_copy<&anim_id_to_front>(rdram, copy.anim_id_to_front, player.sprite_anim().get());
  const float facing = player.facing_heading();
  if (facing > kBackViewFrom && facing < kBackViewTo)
    id = guest::call_copy<&anim_id_to_back>(rdram, copy.anim_id_to_back, id);
  call::player_sprite_animate(rdram, kWallReflectionSlot, id, kAnimationRate);
  const int32_t mode = reflection_render_mode(rdram, player, kWallReflectionSlot, wall_reflection_last_opacity);
  queue_reflection_task(rdram, player, mode, guest::load<int32_t>(rdram, screen + 8), copy.draw_player_wall_reflection);
}

void queue_player_floor_reflection(guest::Rdram rdram, const FloorReflectionCopy& copy) {
  const PlayerRecord player = player_record(rdram);
  if ((player.flags() & kPlayerReflected) == 0)
    return;
  guest::Frame frame(rdram);
  const guest::addr_t screen = frame.bytes(12);
  // The mirror image below the floor plane y = 0.
  call::project_to_screen(rdram, data::active_camera_index(rdram), player.pos_x(), -player.pos_y(), player.pos_z(),
                          screen, screen + 4, screen + 8);
  call::player_sprite_animate(rdram, kFloorReflectionSlot, player.sprite_anim().get(), kAnimationRate);
  const bool afterimage = (player.flags() & kPlayerAfterimage) != 0;
  const int32_t mode = reflection_render_mode(rdram, player, kFloorReflectionSlot, floor_reflection_last_opacity);
  queue_reflection_task(rdram, player, mode, guest::load<int32_t>(rdram, screen + 8),
                        afterimage ? copy.draw_with_afterimage : copy.draw_player_floor_reflection);
}

}  // namespace game
