// The part-defence and equipment-level readers, one shared source of the battle areas
// that carry them.

#include "battle_shared_2/part_defence_readers.h"

#include <cstdio>

#include "calls/battle_actors.h"
#include "calls/script_interpreter.h"
#include "game_data/actor_blueprint.h"
#include "game_data/actor_part.h"
#include "game_data/battle_actor.h"
#include "game_data/player_stats.h"
#include "script_interpreter/native.h"

namespace game {

int32_t GetPartBaseDefense(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  int32_t id = args.next_int();
  const int32_t index = args.next_int();
  // Taken raw because it names where the result goes; evt_store_int needs that reference and not
  // the value now behind it.
  const int32_t out = args.next_raw();
  // Done before the lookup, so the warning below also shows the owner's real id.
  if (id == actor_id::kSelf)
    id = script.ownerActorId();
  // An actor, part or table that is not there reads as no defence.
  int32_t value = 0;
  const BattleActor actor = call::actor_from_id(rdram, id);
  // The part is looked up only when there is an actor. Otherwise a record at address 0 stands in,
  // and the one test below covers both cases.
  const ActorPartRecord part = actor ? call::actor_part_by_index(rdram, actor, index) : ActorPartRecord(rdram, 0);
  if (!part || part.defence_table() == 0)
    std::fprintf(stderr, "[WARN] Actor 0x%X has no part %d with a defence table: its base defence reads 0\n",
                 static_cast<uint32_t>(id), index);
  else
    value = static_cast<int32_t>(call::table_lookup_or_key1(rdram, part.defence_table(), kAnimTableDefaultKey));
  // Reached on the failing path too, so the script's variable is written with 0 and does not keep
  // an old value.
  call::evt_store_int(rdram, script, out, value);
  return kScriptDoneGoOn;
}

// The first argument receives the boots level and the second the hammer level. If a script names
// one variable for both, the hammer level remains, being stored last.
int32_t GetEquipmentLevels(guest::Rdram rdram, const guest::NoCopyValues&, ScriptInstance script, bool) {
  ScriptArgs args(script);
  const int32_t jump = args.next_raw();
  const int32_t hammer = args.next_raw();
  const PlayerStatsRecord stats = player_stats(rdram);
  call::evt_store_int(rdram, script, jump, stats.boots_level());
  call::evt_store_int(rdram, script, hammer, stats.hammer_level());
  return kScriptDoneGoOn;
}

}  // namespace game
