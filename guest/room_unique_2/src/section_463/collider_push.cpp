// Room kpa_x463's push for whoever stands on a collider.

#include "calls/game_states.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "game_data/player_stats.h"
#include "player_movement/player_actions.h"
#include "room_unique_2/kpa_rooms.h"
#include "script_interpreter/native.h"

namespace game {

// Pushes the player and the partner along x while they are on a given collider, one push per call.
// The player gets a push value, while the partner's position is moved directly. The exempt
// argument spares only the player.
int32_t kpa_x463_PushOnCollider(guest::Rdram rdram, ScriptInstance script, bool) {
  constexpr int32_t kPartnerId = -4;
  ScriptArgs args(script);
  const int32_t amount = args.next_int();
  const int32_t collider = args.next_int();
  const int32_t exempt = args.next_int();
  const PlayerRecord player = player_record(rdram);
  const PlayerContactRecord contact = player_contact(rdram);
  // The takeoff collider counts too, so a player who jumped from it is still pushed, except in a
  // spin or tornado jump.
  if (contact.floor_collider() == collider || contact.takeoff_collider() == collider) {
    const int8_t action = player.action_state();
    if (action != kActionTornadoJump && action != kActionSpinJump && exempt == 0)
      player.push_x() = static_cast<float>(amount);
  }
  if (player_stats(rdram).current_partner() != 0) {
    const NpcRecord partner = call::find_npc_by_id(rdram, kPartnerId);
    if (partner.floor_collider() == collider)
      partner.pos().x() += static_cast<float>(amount);
  }
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kKpaX463Section, 0x8024073C, kpa_x463_PushOnCollider)

}  // namespace game
