// The coin refund on item use, one shared source of the battle item overlays: the
// battle code's item coin bonus, with the icon's HUD element in each copy's own word.

#include "battle_shared_1/coin_refund.h"

#include "battle_actors/player_resource_natives.h"
#include "calls/hud_sprites.h"
#include "recomp/guest_memory.h"
#include "script_interpreter/native.h"

namespace game {

int32_t GiveItemRefund(guest::Rdram rdram, const ItemRefundCopy& copy, ScriptInstance script, bool) {
  script.localWords(0) = give_item_coin_bonus(rdram, copy.hud_id);
  return kScriptDoneGoOn;
}

int32_t RemoveItemRefundHud(guest::Rdram rdram, const ItemRefundCopy& copy, ScriptInstance, bool) {
  if (item_coin_bonus_value(rdram) > 0)
    call::hud_element_destroy(rdram, guest::load<int32_t>(rdram, copy.hud_id));
  return kScriptDoneGoOn;
}

}  // namespace game
