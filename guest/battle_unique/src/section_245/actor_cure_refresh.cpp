// Section 245's item: an actor's primary status and second status slot cured, then every
// actor's status-slot turns refreshed from their primary statuses.

#include "../status_cures.h"
#include "battle_unique/item_statuses.h"
#include "calls/battle_actors.h"
#include "script_interpreter/native.h"

namespace game {

int32_t battle_move_s245_CureActorStatuses(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  cure_primary_and_slot_13(rdram, call::actor_from_id(rdram, args.next_int()));
  call::btl_refresh_status_turn_counters(rdram);
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kItemOverlay245, 0x802A1378, battle_move_s245_CureActorStatuses)

}  // namespace game
