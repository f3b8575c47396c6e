// Room kmr_s340's travel time of NPC 0.

#include "calls/game_states.h"
#include "calls/player_movement.h"
#include "game_data/npc_record.h"
#include "guest/arith.h"
#include "room_unique_1/kmr_small_rooms.h"
#include "script_interpreter/native.h"

namespace game {

// Estimates the time NPC 0 needs to reach the player, as 0.8 x distance / move speed, cut to a
// whole number in local word 1: distance 100 at speed 4 gives 20. The speed must not be zero.
int32_t kmr_s340_GetNpcZeroTravelTime(guest::Rdram rdram, ScriptInstance script, bool) {
  const NpcRecord npc = call::find_npc_by_id(rdram, 0);
  const float d = call::distance_to_player(rdram, npc.pos().x(), npc.pos().z());
  script.localWords(1) = guest::trunc_w(d / npc.move_speed() * 0.8f);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kKmrS340Section, 0x802401B0, kmr_s340_GetNpcZeroTravelTime)

}  // namespace game
