// The item entity placement and the partner's status countdown, one shared source of the
// battle item overlays that carry the pair.

#include "battle_shared_1/item_entity_and_partner_status.h"

#include "calls/battle_damage.h"
#include "calls/messages_items.h"
#include "effect_overlays/counter_badge.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_record.h"
#include "game_data/effects.h"
#include "game_data/item_entities.h"
#include "script_interpreter/native.h"

namespace game {

namespace item_entity_and_partner_status {

constexpr int32_t kItemEntityWord = 14;
constexpr int32_t kStatusEndedEvent = 52;

// The partner's turn counter is told a count: the effect's data record 0.
void show_turns(guest::Rdram rdram, BattleActor partner, int32_t turns) {
  if (partner.status_display() == 0)
    return;
  const EffectObject counter(rdram, partner.status_display());
  if (counter.data() != 0)
    Effect41Data(rdram, counter.data()).target_count() = turns;
}

}  // namespace item_entity_and_partner_status

int32_t PlaceItemEntityAt(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  using namespace item_entity_and_partner_status;
  ScriptArgs args(script);
  const int32_t x = args.next_int(), y = args.next_int(), z = args.next_int();
  const ItemEntity entity = call::item_entity_lookup(rdram, script.localWords(kItemEntityWord));
  // An empty slot has nothing to move.
  if (entity.address() == 0)
    return kScriptDoneGoOn;
  entity.position_x() = static_cast<float>(x);
  entity.position_y() = static_cast<float>(y);
  entity.position_z() = static_cast<float>(z);
  return kScriptDoneGoOn;
}

int32_t ReducePartnerStatusTurns(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  using namespace item_entity_and_partner_status;
  const guest::addr_t partner_address = battle_record(rdram).partner_actor();
  // Without a partner there is no status to count down.
  if (partner_address == 0)
    return kScriptDoneGoOn;
  const BattleActor partner(rdram, partner_address);
  if (partner.status_turns_13() == 0)
    return kScriptDoneGoOn;
  ScriptArgs args(script);
  const int32_t turns = args.next_int();
  partner.status_turns_13() = static_cast<uint8_t>(partner.status_turns_13() - turns);
  if (static_cast<int8_t>(partner.status_turns_13()) < 0)
    partner.status_turns_13() = 0;
  const int8_t left = static_cast<int8_t>(partner.status_turns_13());
  if (left > 0) {
    show_turns(rdram, partner, left);
  } else {
    partner.status_key_13() = 0;
    call::send_event_to_partner(rdram, kStatusEndedEvent);
    show_turns(rdram, partner, 0);
  }
  return kScriptDoneGoOn;
}

}  // namespace game
