#pragma once

// Finding battle actors by `ActorId` and their parts by index, and the lookups of the
// key/value tables an actor carries (animation, status and defence tables).

#include "game_data/battle_actor.h"
#include "game_data/battle_section.h"
#include "recomp/guest_function.h"

namespace game {

// The player, the partner or the enemy in the id's slot; a null view for a class that
// names no actor, an empty place, or an enemy slot past the enemy array.
BattleActor actor_from_id(guest::Rdram rdram, int32_t id);
// A negative index and a one-part actor give the first part; otherwise the part whose
// blueprint carries the index, or a null view.
ActorPartRecord actor_part_by_index(guest::Rdram rdram, BattleActor actor, int32_t index);

// The value for `key`, or the value of the table's default key (0 when it has none).
uint32_t anim_table_lookup(guest::Rdram rdram, guest::addr_t table, uint32_t key);  // a null table gives 0
uint32_t table_lookup_or_key1(guest::Rdram rdram, guest::addr_t table, uint32_t key);
uint32_t table_lookup_or_key2(guest::Rdram rdram, guest::addr_t table, uint32_t key);
uint32_t table_lookup_or_key31(guest::Rdram rdram, guest::addr_t table, uint32_t key);

}  // namespace game
