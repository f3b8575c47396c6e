// The wall mirror's queueing and facing, one shared unit of the mirror rooms.

#include "room_shared_2/wall_reflection.h"

#include "boot_core/camera.h"
#include "calls/boot_core.h"
#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "entities_models/entity_models.h"
#include "entities_models/render_queue.h"
#include "entities_models/shadows.h"
#include "game_states/state_pause.h"
#include "guest/frame.h"
#include "player_movement/player_record.h"

namespace game {

namespace {

// Sprite 6's ids that come in pairs, the even one the front view, the odd one the back.
constexpr uint32_t kPairedFirst = 0x6000C, kPairedCount = 16;
constexpr uint32_t kLastSprite1BackView = 0x1000C;

constexpr uint32_t kPlayerReflected = 0x1, kPlayerNoImgfx = 0x20000;
constexpr float kBackViewFrom = 135.0f, kBackViewTo = 225.0f;
constexpr uint32_t kReflectionSlot = 2;
constexpr float kAnimationRate = 1.0f;
constexpr int32_t kEveryComponent = -1, kImgfxClear = 0, kImgfxOpacity = 7;
constexpr uint8_t kFirstOpaque = 254;
constexpr int32_t kTranslucentMode = 17, kOpaqueMode = 13;

// The unsigned subtraction checks both ends at once: 0x6000C to 0x6001B pass, while 0x6000B wraps
// to 0xFFFFFFFF and fails.
bool paired(uint32_t id) { return id - kPairedFirst < kPairedCount; }

// The byte the wall hook keeps of the opacity it last gave slot 2 (shared by every room).
const auto& wall_reflection_last_opacity = pause_return_count_source;

}  // namespace

uint32_t anim_id_to_front(guest::Rdram, const guest::NoCopyValues&, uint32_t id) {
  // The back view flag goes first, so that the pair test sees the bare id. An odd paired id then
  // steps down to its even partner, as 0x6000D to 0x6000C.
  id &= ~kPlayerAnimBackView;
  if (paired(id) && (id & 1) != 0)
    id -= 1;
  return id;
}

uint32_t anim_id_to_back(guest::Rdram, const guest::NoCopyValues&, uint32_t id) {
  switch ((id >> 16) & 0xFF) {
    case 6:
      // Paired ids have a back view of their own and need no flag: 0x6000C becomes 0x6000D, and
      // 0x6000D is kept.
      if (paired(id))
        return (id & 1) != 0 ? id : id + 1;
      return id | kPlayerAnimBackView;
    case 8:
    case 9:
      return id;
    case 1:
      // The comparison is signed. 0x1000C still gets the flag and 0x1000D is left alone, but an id
      // with its top bit set counts as negative and gets the flag too.
      return static_cast<int32_t>(id) > static_cast<int32_t>(kLastSprite1BackView) ? id : id | kPlayerAnimBackView;
    default:
      return id | kPlayerAnimBackView;
  }
}

void queue_player_wall_reflection(guest::Rdram rdram, const WallReflectionCopy& copy) {
  const PlayerRecord player = player_record(rdram);
  const uint32_t flags = player.flags();
  // This mode reaches the queue only if the opacity is unchanged and the no-effect flag is clear,
  // as the branches below replace it otherwise.
  int32_t render_mode = static_cast<int8_t>(player.render_mode().get());
  if ((flags & kPlayerReflected) == 0)
    return;
  const Shadow shadow = call::shadow_lookup(rdram, player.shadow_index());
  const EntityModel model = call::entity_model_lookup(rdram, shadow.model());
  // The bit is set on the player's shadow model on each call that gets this far, and nothing here
  // clears it.
  model.flags() = model.flags() | kEntityModelMirroredZ;
  guest::Frame frame(rdram);
  const guest::addr_t screen = frame.bytes(12);
  // Negating z mirrors the player in the plane z = 0, so a player at z = -40 is projected at z =
  // 40. Of the three results only the third is used, as the task's depth.
  call::project_to_screen(rdram, active_camera_index(rdram), player.pos_x(), player.pos_y(), -player.pos_z(), screen,
                          screen + 4, screen + 8);
  uint32_t id = guest::call_copy<&anim_id_to_front>(rdram, copy.anim_id_to_front, player.sprite_anim().get());
  const float facing = player.facing_heading();
  // Both bounds are exclusive: 180 shows the back, while exactly 135 or 225 keeps the front. The
  // id is already in its front form here, whatever view the player's own animation had.
  if (facing > kBackViewFrom && facing < kBackViewTo)
    id = guest::call_copy<&anim_id_to_back>(rdram, copy.anim_id_to_back, id);
  call::player_sprite_animate(rdram, kReflectionSlot, id, kAnimationRate);
  if ((flags & kPlayerNoImgfx) != 0) {
    render_mode = kTranslucentMode;
    // With 0 stored, the first nonzero opacity after the flag clears differs from it and sets the
    // slot's effect anew.
    wall_reflection_last_opacity(rdram) = 0;
  } else if (player.alpha() != wall_reflection_last_opacity(rdram)) {
    const uint8_t opacity = player.alpha();
    if (opacity < kFirstOpaque) {
      render_mode = kTranslucentMode;
      call::player_sprite_apply_imgfx(rdram, kReflectionSlot, kEveryComponent, kImgfxOpacity, 0, 0, 0, opacity, 0);
    } else {
      render_mode = kOpaqueMode;
      call::player_sprite_apply_imgfx(rdram, kReflectionSlot, kEveryComponent, kImgfxClear, 0, 0, 0, 0, 0);
    }
    // Storing the opacity keeps the effect from being applied again until the opacity changes.
    wall_reflection_last_opacity(rdram) = player.alpha();
  }
  const DrawQueueRequest request = frame.alloc<DrawQueueRequest>();
  request.render_mode() = render_mode;
  request.distance() = -guest::load<int32_t>(rdram, screen + 8);
  request.argument() = player.address();
  // The draw function's address comes from the copy's row, as do the two facing functions, so the
  // row decides which copies this one works with.
  request.draw_function() = copy.draw_player_wall_reflection;
  call::render_queue_push(rdram, request);
}

}  // namespace game
