// Section 241's item: an actor's primary status and second status slot cured.

#include "../status_cures.h"
#include "battle_unique/item_statuses.h"
#include "calls/battle_actors.h"
#include "script_interpreter/native.h"

namespace game {

int32_t battle_move_s241_CureActorStatuses(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  cure_primary_and_slot_13(rdram, call::actor_from_id(rdram, args.next_int()));
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kItemOverlay241, 0x802A123C, battle_move_s241_CureActorStatuses)

}  // namespace game
