#pragma once

// What every battle script function shares: its arguments are read in order by a cursor
// of its own, an actor argument is an id whose value -127 names the script's own actor,
// and a part argument is an index into the parts of the actor named before it.

#include "game_data/battle_actor.h"
#include "script_interpreter/native.h"

namespace game {

// The id a battle script argument names: -127 stands for the script's owner actor.
int32_t resolve_actor_id(ScriptInstance script, int32_t id);

class BattleScriptArgs : public ScriptArgs {
 public:
  explicit BattleScriptArgs(ScriptInstance script) : ScriptArgs(script), script_(script) {}

  // An actor argument resolved as an int, with -127 made the owner's id.
  int32_t next_actor_id() { return resolve_actor_id(script_, next_int()); }
  // The actor of an actor argument (a null view when the id names nothing).
  BattleActor next_actor();
  // The part of `actor` that a part argument's index names (a null view for a null actor,
  // whose index word is still read).
  ActorPartRecord next_part(BattleActor actor);

  ScriptInstance script() const { return script_; }

 private:
  ScriptInstance script_;
};

}  // namespace game
