// Room kpa_x471's NPC that follows the player along x.

#include "calls/script_interpreter.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "guest/arith.h"
#include "room_unique_2/kpa_rooms.h"
#include "script_interpreter/native.h"

namespace game {

// Places an NPC along x from the player's x and picks its animation from the player's speed. The
// script passes the NPC's id, then a variable that receives the player's facing heading cut to a
// whole number. When no NPC is found, the call ends before that variable is written.
int32_t kpa_x471_FollowPlayerX(guest::Rdram rdram, ScriptInstance script, bool) {
  constexpr int32_t kPlayerOrigin = 700, kNpcOrigin = 765;
  constexpr uint32_t kStill = 0x000A0001, kWalking = 0x000A0002, kRunning = 0x000A0003;
  constexpr float kRunSpeed = 2.0f;
  ScriptArgs args(script);
  const NpcRecord npc(rdram, call::resolve_script_npc(rdram, script, args.next_int()));
  if (!npc)
    return kScriptDoneGoOn;
  const PlayerRecord player = player_record(rdram);
  const int32_t from = guest::trunc_w(player.pos_x()) - kPlayerOrigin;
  // A player at x 700 gives an offset of 0 and so puts the NPC exactly at 765; other offsets are
  // scaled and cut to a whole number first.
  npc.pos().x() =
      static_cast<float>(guest::trunc_w(static_cast<double>(from) * data::kpa_x471_follow_scale(rdram)) + kNpcOrigin);
  const float speed = player.speed();
  npc.animation() = speed == 0.0f ? kStill : speed < kRunSpeed ? kWalking : kRunning;
  args.next_var().set_int(guest::trunc_w(player.facing_heading()));
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kKpaX471Section, 0x80240050, kpa_x471_FollowPlayerX)

}  // namespace game
