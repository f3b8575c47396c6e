// The ring rooms' look of a ring NPC by its angle: facing the viewer it is drawn plainly,
// elsewhere translucent through the image effect with the player's own opacity.

#include "room_unique_2/ring_room_looks.h"

#include "calls/game_states.h"
#include "player_movement/player_record.h"

namespace game {

namespace {

constexpr int8_t kRenderPlain = 13, kRenderTranslucent = 22;
constexpr int32_t kImgfxNone = 0, kImgfxOpacity = 7;

void set_look_by_yaw(guest::Rdram rdram, NpcRecord npc, int32_t second) {
  const float yaw = npc.yaw();
  if (yaw > 340.0f || yaw < 20.0f) {
    npc.render_mode() = kRenderPlain;
    npc.imgfx_flags() = 0;
    call::npc_set_imgfx_params(rdram, npc, kImgfxNone, 0, 0, 0, 0, 0);
    return;
  }
  npc.render_mode() = kRenderTranslucent;
  call::npc_set_imgfx_params(rdram, npc, kImgfxOpacity, player_record_ptr(rdram).alpha().get(), second, 0, 0,
                             npc.imgfx_flags());
  npc.imgfx_param(0) = 255;
}

}  // namespace

void obk_04_set_member_look_by_yaw(guest::Rdram rdram, NpcRecord npc) { set_look_by_yaw(rdram, npc, 255); }
GUEST_FUNCTION(kRingRoomSection556, 0x802400D0, obk_04_set_member_look_by_yaw)

void obk_08_update_npc_facing_fx(guest::Rdram rdram, NpcRecord npc) { set_look_by_yaw(rdram, npc, 0); }
GUEST_FUNCTION(kRingRoomSection559, 0x80240920, obk_08_update_npc_facing_fx)

}  // namespace game
