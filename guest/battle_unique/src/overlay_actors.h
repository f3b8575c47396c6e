#pragma once

// The actors the move and item overlays' functions work on: the player, and the target
// that the script's owner has chosen.

#include "calls/battle_actors.h"
#include "game_data/battle_actor.h"
#include "game_data/battle_record.h"
#include "game_data/script_instance.h"

namespace game {

inline BattleActor overlay_player(guest::Rdram rdram) {
  return BattleActor(rdram, battle_record(rdram).player_actor());
}

// The actor that runs the script.
inline BattleActor overlay_owner(guest::Rdram rdram, ScriptInstance script) {
  return call::actor_from_id(rdram, script.ownerActorId());
}

// The actor the owner has chosen as its target.
inline BattleActor overlay_owner_target(guest::Rdram rdram, BattleActor owner) {
  return call::actor_from_id(rdram, owner.target_actor());
}

}  // namespace game
