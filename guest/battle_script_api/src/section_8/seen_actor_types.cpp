/*
 * Remembers which actor types have been seen as two bit sets, one in the save data and one in the
 * battle record, both indexed by type. Marking goes through a table of type groups, so that one
 * sighting sets the bit of each type in the group. A query reads the bit of the one type asked for
 * and relies on marking to have spread it. While the ability for all types is active, both queries
 * answer 1 before looking at a bit.
 */
#include "battle_script_api/seen_actor_types.h"

#include "calls/player_data.h"
#include "calls/script_interpreter.h"
#include "data/battle_script_api.h"
#include "game_data/battle_record.h"

namespace game {

namespace seen_types {

// Eight types share a byte: type 29 is in byte 3 of the set, at bit 5 (mask 0x20).
int32_t save_byte_of(int32_t type) { return kSeenTypesSaveByte + (type >> 3); }
uint8_t bit_of(int32_t type) { return static_cast<uint8_t>(1u << (type & 7)); }

bool all_seen(guest::Rdram rdram) { return call::is_ability_active(rdram, kAbilityAllTypesSeen) != 0; }

// The type's save byte with its bit added: into the save data when `to_save`, and always
// into the battle byte (which so gains every type the save byte already holds).
void mark(guest::Rdram rdram, int32_t type, bool to_save) {
  const uint8_t value = static_cast<uint8_t>(call::save_byte_get(rdram, save_byte_of(type)) | bit_of(type));
  if (to_save)
    call::save_byte_set(rdram, save_byte_of(type), value);
  // With save byte 0x01, battle byte 0x10 and type 3, `value` is 0x09 and the battle byte becomes
  // 0x19; the save byte stays 0x01 unless `to_save`.
  const guest::Field<uint8_t> battle = battle_record(rdram).seen_types(type >> 3);
  battle = battle | value;
}

// Marks the group that lists `type` (the first such), or the type alone.
void mark_group(guest::Rdram rdram, int32_t type, bool to_save) {
  // The table is a run of group addresses ended by a zero word, and a group is a run of type bytes
  // ended by kActorTypeGroupEnd. Both walks depend on these end marks.
  for (guest::addr_t entry = data::kActorTypeGroups;; entry += 4) {
    const guest::addr_t group = guest::load<uint32_t>(rdram, entry);
    if (group == 0)
      break;
    bool listed = false;
    for (guest::addr_t at = group; guest::load<uint8_t>(rdram, at) != kActorTypeGroupEnd && !listed; ++at)
      listed = guest::load<uint8_t>(rdram, at) == type;
    if (!listed)
      continue;
    // The search stopped at the match, so this walk starts over to reach the members before it as
    // well.
    for (guest::addr_t at = group; guest::load<uint8_t>(rdram, at) != kActorTypeGroupEnd; ++at)
      mark(rdram, guest::load<uint8_t>(rdram, at), to_save);
    return;
  }
  mark(rdram, type, to_save);
}

int32_t seen(guest::Rdram rdram, int32_t type, bool with_battle_bits) {
  uint32_t bits = static_cast<uint32_t>(call::save_byte_get(rdram, save_byte_of(type)));
  if (with_battle_bits)
    bits |= battle_record(rdram).seen_types(type >> 3);
  return (bits & bit_of(type)) != 0 ? 1 : 0;
}

}  // namespace seen_types

int32_t actor_type_seen_for_actor(guest::Rdram rdram, BattleActor actor) {
  if (seen_types::all_seen(rdram))
    return 1;
  // The actor's own flag decides whether a sighting known only to this battle counts.
  return seen_types::seen(rdram, actor.type(), (actor.flags() & BattleActor::kSeenTypeUsesBattleBits) != 0);
}
GUEST_FUNCTION(kBattleSection, 0x80253C20, actor_type_seen_for_actor)

int32_t actor_type_seen(guest::Rdram rdram, int32_t type) {
  if (seen_types::all_seen(rdram))
    return 1;
  return seen_types::seen(rdram, type, true);
}
GUEST_FUNCTION(kBattleSection, 0x80253C9C, actor_type_seen)

void record_actor_type_seen(guest::Rdram rdram, int32_t type) { seen_types::mark_group(rdram, type, true); }
GUEST_FUNCTION(kBattleSection, 0x80253D10, record_actor_type_seen)

void mark_actor_type_seen_in_battle(guest::Rdram rdram, int32_t type) { seen_types::mark_group(rdram, type, false); }
GUEST_FUNCTION(kBattleSection, 0x80253E78, mark_actor_type_seen_in_battle)

}  // namespace game
