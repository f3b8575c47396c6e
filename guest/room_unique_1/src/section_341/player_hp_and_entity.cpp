// Room kmr_s341's read of the player's HP and its run of an entity's command list.

#include "calls/entities_models.h"
#include "calls/player_data.h"
#include "game_data/player_stats.h"
#include "room_unique_1/kmr_small_rooms.h"
#include "script_interpreter/native.h"

namespace game {

int32_t kmr_s341_GetPlayerHp(guest::Rdram rdram, ScriptInstance script, bool) {
  script.localWords(0) = PlayerStatsRecord(rdram, call::player_data_ptr(rdram)).hp();
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kKmrS341Section, 0x8024002C, kmr_s341_GetPlayerHp)

int32_t kmr_s341_RunEntityCommands(guest::Rdram rdram, ScriptInstance script, bool) {
  call::run_entity_commandlist(rdram, call::entity_lookup(rdram, script.localWords(0)));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kKmrS341Section, 0x80240444, kmr_s341_RunEntityCommands)

}  // namespace game
