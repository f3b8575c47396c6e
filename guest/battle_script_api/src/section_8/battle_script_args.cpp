/*
 * Turns the actor and part arguments of battle scripts into records, with the own-actor id
 * replaced by the script's owner.
 */
#include "battle_script_api/battle_script_args.h"

#include "calls/battle_actors.h"

namespace game {

namespace {

constexpr int32_t kOwnActor = actor_id::kSelf;

}  // namespace

int32_t resolve_actor_id(ScriptInstance script, int32_t id) { return id == kOwnActor ? script.ownerActorId() : id; }

BattleActor BattleScriptArgs::next_actor() { return call::actor_from_id(script_.rdram(), next_actor_id()); }

ActorPartRecord BattleScriptArgs::next_part(BattleActor actor) {
  // The index is read even without an actor, so that the following arguments keep their places.
  const int32_t index = next_int();
  return actor ? call::actor_part_by_index(script_.rdram(), actor, index) : ActorPartRecord(script_.rdram(), 0);
}

}  // namespace game
