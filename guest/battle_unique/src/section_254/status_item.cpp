// Section 254's item: status 14 on the player for the script's count of turns.

#include "../overlay_actors.h"
#include "battle_unique/item_statuses.h"
#include "calls/battle_actors.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

constexpr int32_t kStatus14 = 14;

}  // namespace

int32_t InflictPlayerStatus14(guest::Rdram rdram, ScriptInstance script, bool) {
  const BattleActor player = overlay_player(rdram);
  call::inflict_status(rdram, player, kStatus14, script.localWords(0));
  player.last_status_key() = 0;
  player.first_part().flags() |= ActorPartRecord::kTranslucent;
  return kScriptDoneGoOn;
}
GUEST_FUNCTION(kItemOverlay254, 0x802A123C, InflictPlayerStatus14)

}  // namespace game
