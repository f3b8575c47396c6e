/*
 * Resolves an actor id, a part index or a table key to guest data, reading the battle record, an
 * actor's linked parts or a table of key and value entries. The four table lookups share one scan
 * and differ in the default key they pass to it. One of them also accepts a null table and answers
 * 0 for it. An id or index that matches nothing generally comes back as a null record, which the
 * caller has to test for.
 */
#include "battle_actors/actor_lookup.h"

#include "game_data/battle_record.h"

namespace game {

namespace {

// The entry with key 0 ends the table, so key 0 itself can't be found. The default's value is
// noted in passing because that entry may stand before or after the wanted one. With neither key
// present the result is 0.
uint32_t lookup_with_default(guest::Rdram rdram, guest::addr_t table, uint32_t key, uint32_t default_key) {
  uint32_t fallback = 0;
  for (KeyValueEntry entry(rdram, table); entry.key() != 0; entry = entry.at(1)) {
    if (entry.key() == default_key)
      fallback = entry.value();
    if (entry.key() == key)
      return entry.value();
  }
  return fallback;
}

}  // namespace

BattleActor actor_from_id(guest::Rdram rdram, int32_t id) {
  const BattleRecord battle = battle_record(rdram);
  switch (actor_id::actor_class(id)) {
    case actor_id::kPlayer:
      return BattleActor(rdram, battle.player_actor());
    case actor_id::kPartner:
      return BattleActor(rdram, battle.partner_actor());
    case actor_id::kEnemy: {
      // The guest reads past the enemy array for a slot above 23; here such an id names
      // no actor.
      const int32_t slot = id & actor_id::kSlotMask;
      return BattleActor(rdram, slot < BattleRecord::kEnemySlots ? battle.enemy_actors(slot).get() : 0);
    }
    default:
      return BattleActor(rdram, 0);
  }
}
GUEST_FUNCTION(kBattleSection, 0x80269D6C, actor_from_id)

ActorPartRecord actor_part_by_index(guest::Rdram rdram, BattleActor actor, int32_t index) {
  const ActorPartRecord first = actor.first_part();
  // An actor with a single part yields that part for any index: asking it for index 5 still
  // returns the first part, with no comparison made.
  if (index < 0 || first.next() == 0)
    return first;
  for (ActorPartRecord part = first; part; part = part.next_part())
    if (part.blueprint().index() == index)
      return part;
  return ActorPartRecord(rdram, 0);
}
GUEST_FUNCTION(kBattleSection, 0x8026445C, actor_part_by_index)

uint32_t anim_table_lookup(guest::Rdram rdram, guest::addr_t table, uint32_t key) {
  return table == 0 ? 0 : lookup_with_default(rdram, table, key, kAnimTableDefaultKey);
}
GUEST_FUNCTION(kBattleSection, 0x80265CE8, anim_table_lookup)

uint32_t table_lookup_or_key1(guest::Rdram rdram, guest::addr_t table, uint32_t key) {
  return lookup_with_default(rdram, table, key, kAnimTableDefaultKey);
}
GUEST_FUNCTION(kBattleSection, 0x80265E44, table_lookup_or_key1)

uint32_t table_lookup_or_key2(guest::Rdram rdram, guest::addr_t table, uint32_t key) {
  return lookup_with_default(rdram, table, key, kStatusChanceDefaultKey);
}
GUEST_FUNCTION(kBattleSection, 0x80265E98, table_lookup_or_key2)

uint32_t table_lookup_or_key31(guest::Rdram rdram, guest::addr_t table, uint32_t key) {
  return lookup_with_default(rdram, table, key, kTurnBonusDefaultKey);
}
GUEST_FUNCTION(kBattleSection, 0x80265EEC, table_lookup_or_key31)

}  // namespace game
