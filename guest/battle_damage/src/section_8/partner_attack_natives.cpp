/*
 * These script natives let a battle script pick a target, read an actor's level, delete the
 * partner actor, grade the last hit and shift an effect. Each one takes its arguments from the
 * script in a fixed order and passes values back through a script variable, a script local or the
 * battle record. All of them finish in one call; the two twins hand their return value on from the
 * function they forward to.
 */
#include "battle_damage/partner_attack_natives.h"

#include "battle_damage/player_damage.h"
#include "battle_script_api/battle_script_args.h"
#include "calls/battle_core.h"
#include "calls/battle_damage.h"
#include "calls/battle_script_api.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_record.h"
#include "game_data/effects.h"

namespace game {

// Counts the bounds that the damage reaches, so the bounds must stay in rising order: below 4
// (negatives too) gives 0, 4 to 6 gives 1, 7 to 9 gives 2, and 10 or more gives 3.
int32_t damage_tier(int32_t damage) {
  constexpr int32_t kTierBounds[] = {4, 7, 10};
  int32_t tier = 0;
  for (const int32_t bound : kTierBounds) {
    if (damage < bound)
      break;
    tier++;
  }
  return tier;
}

int32_t ChooseTargetByPosition(guest::Rdram rdram, ScriptInstance script, bool) {
  const BattleActor actor = call::actor_from_id(rdram, script.ownerActorId());
  ScriptArgs args(script);
  args.next_int();  // read and not used
  const int32_t position = args.next_int();
  ScriptVar result = args.next_var();
  const int32_t count = actor.target_count();
  if (count <= 0) {
    // An empty list (or targeting refused) leaves the chosen target as it was.
    result.set_int(-1);
    return kScriptDoneGoOn;
  }
  // The script counts positions from 1 and the place counts from 0, clamped at both ends. With
  // three targets, positions 0 and 1 give place 0, 2 gives 1, and 3 or more gives 2.
  const int32_t place = position <= 0 ? 0 : position >= count ? count - 1 : position - 1;
  const TargetEntry entry = actor.target(actor.target_order(place));
  actor.target_actor() = entry.actor();
  actor.target_part() = static_cast<int8_t>(entry.part_index());
  // The script gets the clamped place, not the entry index that target_order returned for it.
  result.set_int(place);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027FBB8, ChooseTargetByPosition)

int32_t ReadActorLevel(guest::Rdram rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = call::actor_from_id(rdram, args.next_actor_id());
  ScriptVar result = args.next_var();
  // With no such actor the script's variable keeps its old value.
  if (actor)
    result.set_int(actor.blueprint().level());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8027FD48, ReadActorLevel)

int32_t FreePartnerActor(guest::Rdram rdram, ScriptInstance, bool) {
  const guest::addr_t partner = battle_record(rdram).partner_actor();
  if (partner != 0)
    call::btl_delete_actor(rdram, partner);
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802807A8, FreePartnerActor)

// The same code as the player damage code's own pair, in the partner attack file.
int32_t ReadBattleByte81Twin(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return call::ReadBattleByte81(rdram, script, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x802807D0, ReadBattleByte81Twin)

int32_t RaiseBattleFlag200000Twin(guest::Rdram rdram, ScriptInstance script, bool isInitialCall) {
  return call::RaiseBattleFlag200000(rdram, script, isInitialCall);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80280818, RaiseBattleFlag200000Twin)

int32_t ReadLastDamageTier(guest::Rdram rdram, ScriptInstance script, bool) {
  script.localWords(0) = damage_tier(battle_record(rdram).hit_damage());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80280840, ReadLastDamageTier)

int32_t OffsetEffectInstance(guest::Rdram rdram, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const EffectObject effect(rdram, args.next_address());
  // The instance's data block is looked up again for each axis, as the game does.
  for (const guest::addr_t offset : {0x04u, 0x08u, 0x0Cu}) {
    // Arguments are read one per pass, so the script lists whole-number offsets in the order of
    // the fields at 0x04, 0x08 and 0x0C.
    const float delta = static_cast<float>(args.next_int());
    const guest::addr_t word = effect.data() + offset;
    guest::store<float>(rdram, word, guest::load<float>(rdram, word) + delta);
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80280880, OffsetEffectInstance)

}  // namespace game
