// The script functions with which a partner's move script switches the partner's
// after-image trail on and off; both finish at once.

#include "battle_actors/after_image.h"
#include "battle_core/battle_states.h"
#include "calls/battle_actors.h"
#include "game_data/battle_record.h"

namespace game {

int32_t EnablePartnerAfterImage(guest::Rdram rdram, ScriptInstance, bool) {
  if (const guest::addr_t partner = battle_record(rdram).partner_actor(); partner != 0)
    call::actor_trail_start(rdram, BattleActor(rdram, partner));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802456B8, EnablePartnerAfterImage)

int32_t DisablePartnerAfterImage(guest::Rdram rdram, ScriptInstance, bool) {
  if (const guest::addr_t partner = battle_record(rdram).partner_actor(); partner != 0)
    call::actor_trail_stop(rdram, BattleActor(rdram, partner));
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802456D8, DisablePartnerAfterImage)

}  // namespace game
