// Room tik_s316's delayed reset of the partner's following.

#include "calls/player_data.h"
#include "data/player_data.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "room_unique_1/tik_rooms.h"
#include "script_interpreter/native.h"

namespace game {

// Holds a script for three calls, then makes the partner's following start afresh from the
// player's position and turns both to fixed headings. The count is kept in room data and not
// restarted by an initial call.
int32_t tik_s316_ResetPartnerFollowAfterDelay(guest::Rdram rdram, ScriptInstance, bool) {
  constexpr int32_t kDelay = 3;
  const int32_t waited = data::tik_s316_reset_delay(rdram);
  if (waited >= 0 && waited < kDelay) {
    data::tik_s316_reset_delay(rdram) = waited + 1;
    return kScriptBlocked;
  }
  // A count below 0 or above 3 blocks on every call.
  if (waited != kDelay)
    return kScriptBlocked;
  // The word stays at 3, so every later call resets at once.
  const NpcRecord partner(rdram, data::partner_npc(rdram));
  const PlayerRecord player = player_record(rdram);
  // The old trail is cleared before the player's present position, cut to whole numbers, becomes
  // the new target.
  call::partner_reset_follow_trail(rdram, partner);
  call::partner_set_follow_target(rdram, guest::trunc_w(player.pos_x()), guest::trunc_w(player.pos_z()));
  call::partner_set_follow_substate(rdram, 0);
  partner.yaw() = 270.0f;
  player.facing_heading() = 270.0f;
  player.yaw() = 270.0f;
  player.sprite_rotation() = 180.0f;
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kTikS316Section, 0x802409E0, tik_s316_ResetPartnerFollowAfterDelay)

}  // namespace game
