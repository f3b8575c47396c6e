// Item, effect, NPC and encounter setters of the rooms' scripts.

#include "room_shared_9/room_record_setters.h"

#include "calls/messages_items.h"
#include "calls/script_interpreter.h"
#include "game_data/effects.h"
#include "game_data/encounter_records.h"
#include "game_data/item_entities.h"
#include "game_data/npc_record.h"
#include "game_data/player_record.h"
#include "script_interpreter/native.h"

namespace game {

namespace {

using NoCopy = guest::NoCopyValues;

// Lets room scripts change records they do not own: item entities, effect data, NPC sizes and
// encounters. Inputs come either from fixed local words, which the script must fill beforehand, or
// from the call's arguments, read strictly in order. A record that is not found is skipped and the
// script goes on as usual, so a script cannot tell from the result whether anything was set.
constexpr int32_t kItemWord = 0, kTakerWord = 3, kGiverWord = 4;
constexpr uint8_t kOpaqueItem = 255;
// The count of zeros is added to this base, giving 0x2101 to 0x2104.
constexpr int16_t kZeroCountBattles = 0x2100;

// The item entity of local word 0; a slot without one is left alone.
int32_t scale_item(guest::Rdram rdram, ScriptInstance script, float scale) {
  const ItemEntity item = call::item_entity_lookup(rdram, script.localWords(kItemWord));
  if (item)
    item.scale() = scale;
  return kScriptDoneGoOn;
}

// The effect's data block is read again before each store, as the effect may move it.
int32_t set_effect_position(guest::Rdram rdram, ScriptInstance script, guest::addr_t at) {
  // All four arguments are read before the effect is tested: its address, then x, y and z.
  ScriptArgs args(script);
  const EffectObject effect(rdram, static_cast<guest::addr_t>(args.next_int()));
  const float x = args.next_float(), y = args.next_float(), z = args.next_float();
  if (!effect)
    return kScriptDoneGoOn;
  // The offset is that of x within the data block; y and z follow at +4 and +8. With 0x08 the
  // three floats fill 0x08 to 0x13.
  guest::store<float>(rdram, effect.data() + at, x);
  guest::store<float>(rdram, effect.data() + at + 4, y);
  guest::store<float>(rdram, effect.data() + at + 8, z);
  return kScriptDoneGoOn;
}

}  // namespace

int32_t SetItemEntityScale06(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return scale_item(rdram, script, 0.6f);
}

int32_t SetItemEntityScale08(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return scale_item(rdram, script, 0.8f);
}

int32_t EnableItemEntityOpacity(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  const int32_t index = script.localWords(kItemWord);
  const ItemEntity item = call::item_entity_lookup(rdram, index);
  if (!item)
    return kScriptDoneGoOn;
  call::item_entity_add_flags(rdram, index, kItemEntityTranslucent);
  // Alpha starts at 255, so the item still looks solid once it is marked translucent, and a later
  // change of alpha fades it from there.
  item.alpha() = kOpaqueItem;
  return kScriptDoneGoOn;
}

int32_t SetEffectDataPosition8(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return set_effect_position(rdram, script, 0x08);
}

int32_t SetEffectDataPosition4(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  return set_effect_position(rdram, script, 0x04);
}

// Local word 3 names the NPC that is changed and word 4 the one it is copied from. Both must
// resolve, or neither size is written.
int32_t CopyNpcCollisionSize(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  const NpcRecord taker(rdram, call::resolve_script_npc(rdram, script, script.localWords(kTakerWord)));
  const NpcRecord giver(rdram, call::resolve_script_npc(rdram, script, script.localWords(kGiverWord)));
  if (!taker || !giver)
    return kScriptDoneGoOn;
  taker.collision_diameter() = giver.collision_diameter().get();
  taker.collision_height() = giver.collision_height().get();
  return kScriptDoneGoOn;
}

int32_t SetEncounterBattleByZeroCount(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  int16_t zeros = 0;
  // Arguments of 0, 5, 0 and 1 count two zeros, which makes the battle 0x2102. With no zeros the
  // encounter keeps its battle.
  for (int i = 0; i < 4; ++i)
    zeros = static_cast<int16_t>(zeros + (args.next_int() == 0 ? 1 : 0));
  // The script runs for an enemy of one of the room's encounters; without one nothing is set.
  if (zeros == 0 || script.ownerActorId() == -1 || script.ownerActorId() == 0)
    return kScriptDoneGoOn;
  // The owner actor word is used as the guest address of the enemy's record, which is why 0 and -1
  // are turned away first.
  const EnemyRecord enemy(rdram, static_cast<guest::addr_t>(script.ownerActorId().get()));
  const EncounterRecord encounter(rdram,
                                  encounter_status(rdram).encounter(static_cast<int8_t>(enemy.encounter_index())));
  if (encounter)
    encounter.battle_id() = static_cast<int16_t>(kZeroCountBattles + zeros);
  return kScriptDoneGoOn;
}

int32_t SetEncounterStageByPlayerArea(guest::Rdram rdram, const NoCopy&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  // The order is x least, x most, z least, z most, and then the stage for outside before the one
  // for inside.
  const auto x_min = static_cast<float>(args.next_int()), x_max = static_cast<float>(args.next_int());
  const auto z_min = static_cast<float>(args.next_int()), z_max = static_cast<float>(args.next_int());
  const int32_t outside = args.next_int(), inside = args.next_int();
  const PlayerRecord player = player_record(rdram);
  const float px = player.pos_x(), pz = player.pos_z();
  // The edges count as inside: with x from -100 to 100, a player at exactly 100 is within.
  const bool within = px >= x_min && px <= x_max && pz >= z_min && pz <= z_max;  // NaN is outside
  const auto stage = static_cast<int16_t>(within ? inside : outside);
  const EncounterStatusRecord status = encounter_status(rdram);
  // Every encounter in the list gets the same stage, not just the one the player may meet next.
  for (int32_t i = 0; i < status.encounter_count(); ++i)
    EncounterRecord(rdram, status.encounter(i)).stage() = stage;
  return kScriptDoneGoOn;
}

}  // namespace game
