// The floor and wall mirrors' shared opacity step and reflection task.

#include "reflection_tasks.h"

#include "calls/entities_models.h"
#include "calls/hud_sprites.h"
#include "game_data/render_queue.h"
#include "guest/frame.h"

namespace game {

namespace {

constexpr uint8_t kFirstOpaque = 254;
constexpr int32_t kTranslucentMode = 17, kOpaqueMode = 13;

}  // namespace

int32_t reflection_render_mode(guest::Rdram rdram, PlayerRecord player, uint32_t slot,
                               guest::Global<uint8_t> last_opacity) {
  // The stored byte is read as signed, so 0xFF becomes -1 rather than 255.
  const int32_t own_mode = static_cast<int8_t>(player.render_mode().get());
  if ((player.flags() & kPlayerAfterimage) != 0) {
    // Zeroing the byte makes the first nonzero opacity after the flag clears count as a change, so
    // the slot's effect is set again.
    last_opacity(rdram) = 0;
    return kTranslucentMode;
  }
  const uint8_t opacity = player.alpha();
  // The effect is touched only on a change. An opacity going from 255 to 128 gives mode 17 on that
  // call, and the next call at 128 gives the player's own mode.
  if (opacity == last_opacity(rdram))
    return own_mode;
  const auto whole_slot = static_cast<int32_t>(slot);
  int32_t mode = kOpaqueMode;
  // 253 is still translucent, while 254 and 255 both clear the effect.
  if (opacity < kFirstOpaque) {
    mode = kTranslucentMode;
    call::player_sprite_apply_imgfx(rdram, whole_slot, kEveryComponent, kImgfxOpacity, 0, 0, 0, opacity, 0);
  } else {
    call::player_sprite_apply_imgfx(rdram, whole_slot, kEveryComponent, kImgfxClear, 0, 0, 0, 0, 0);
  }
  last_opacity(rdram) = player.alpha();
  return mode;
}

void queue_reflection_task(guest::Rdram rdram, PlayerRecord player, int32_t render_mode, int32_t depth,
                           guest::addr_t draw) {
  guest::Frame frame(rdram);
  const DrawQueueRequest request = frame.alloc<DrawQueueRequest>();
  request.render_mode() = render_mode;
  // The sign is turned for the queue, so a depth of 500 is stored as -500.
  request.distance() = -depth;
  request.argument() = player.address();
  request.draw_function() = draw;
  call::render_queue_push(rdram, request);
}

}  // namespace game
