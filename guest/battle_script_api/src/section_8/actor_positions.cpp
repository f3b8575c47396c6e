/*
 * Battle functions that set, shift and read the positions of actors: the current position, the
 * home, and the goals of the main and the alternative motion. Most script functions pair a
 * selector, which names the vector, with an action, which consumes the remaining arguments, and
 * with_actor joins the two. Setting one vector does not update the others, except where a function
 * copies the home on purpose. The three store functions do similar work for callers that pass ids
 * and coordinates directly.
 */
#include "battle_script_api/actor_positions.h"

#include "battle_script_api/battle_script_args.h"
#include "calls/battle_actors.h"
#include "calls/script_interpreter.h"
#include "data/battle_core.h"
#include "data/game_data.h"
#include "guest/arith.h"

namespace game {

namespace actor_positions {

// Three int words as floats.
void put_ints(BattleScriptArgs& args, Vec3f to) {
  // The reads go through named locals because C++ does not fix the order in which function
  // arguments are evaluated; reading inside the set call could swap the axes.
  const float x = static_cast<float>(args.next_int());
  const float y = static_cast<float>(args.next_int());
  const float z = static_cast<float>(args.next_int());
  to.set(x, y, z);
}

// Adds to the vector instead of replacing it, and takes floats so that fractions survive: x of 10
// with a shift of -2.5 becomes 7.5.
void nudge(BattleScriptArgs& args, Vec3f to) {
  const float dx = args.next_float();
  const float dy = args.next_float();
  const float dz = args.next_float();
  to.x() = to.x() + dx;
  to.y() = to.y() + dy;
  to.z() = to.z() + dz;
}

// The three outputs := `from`, each truncated toward zero, x first.
void fetch_truncated(BattleScriptArgs& args, Vec3f from) {
  const ScriptVar x = args.next_var(), y = args.next_var(), z = args.next_var();
  // The fraction is lost, so fetching a position and putting it back can move an actor: 10.9
  // returns as 10, and -3.7 as -3.
  x.set_int(guest::trunc_w(from.x()));
  y.set_int(guest::trunc_w(from.y()));
  z.set_int(guest::trunc_w(from.z()));
}

// A component stays when its word is the keep marker as written; otherwise it is resolved.
float destination_component(BattleScriptArgs& args, float current) {
  // The marker is compared before the word is resolved, so a variable that merely holds the
  // marker's value is not treated as a request to keep the component.
  const int32_t word = args.next_raw();
  return word == kKeepDestination
             ? current
             : static_cast<float>(call::evt_resolve_int(args.script().rdram(), args.script(), word));
}

// Each axis is decided separately. For a goal of (10, 0, -20) and the words keep, 50, keep, the
// new goal is (10, 50, -20).
void put_destination(BattleScriptArgs& args, Vec3f goal) {
  const float x = destination_component(args, goal.x());
  const float y = destination_component(args, goal.y());
  const float z = destination_component(args, goal.z());
  goal.set(x, y, z);
}

using Select = Vec3f (*)(BattleActor);
// The selectors return a vector handle into the actor's data, so an action that writes to it
// changes the actor itself.
Vec3f position(BattleActor actor) { return actor.position(); }
Vec3f home(BattleActor actor) { return actor.home(); }
Vec3f goal(BattleActor actor) { return actor.motion().goal(); }
Vec3f aux_goal(BattleActor actor) { return actor.alt_motion().goal(); }

// The actor is read first, and the same argument reader is then passed on, so the action starts at
// the second argument. Without an actor the action does not run and the script's output variables
// keep their values.
int32_t with_actor(ScriptInstance script, Select select, void (*use)(BattleScriptArgs&, Vec3f)) {
  BattleScriptArgs args(script);
  if (const BattleActor actor = args.next_actor())
    use(args, select(actor));
  return kScriptDoneGoOn;
}

// Copies the home as it is now into the chosen goal. A later change of the home does not carry
// over, and the current position is not touched here.
int32_t head_to(ScriptInstance script, Select goal_of) {
  if (const BattleActor actor = BattleScriptArgs(script).next_actor()) {
    const Vec3f home = actor.home();
    goal_of(actor).set(home.x(), home.y(), home.z());
  }
  return kScriptDoneGoOn;
}

}  // namespace actor_positions

void store_actor_location(guest::Rdram rdram, int32_t id, float x, float y, float z) {
  if (const BattleActor actor = call::actor_from_id(rdram, id))
    actor.position().set(x, y, z);
}
GUEST_FUNCTION(kBattleSection, 0x80269C24, store_actor_location)

void store_part_location(guest::Rdram rdram, int32_t id, int32_t part_index, float x, float y, float z) {
  // An id of any other class is dropped before the actor lookup.
  const int32_t actor_class = actor_id::actor_class(id);
  if (actor_class != actor_id::kPlayer && actor_class != actor_id::kPartner && actor_class != actor_id::kEnemy)
    return;
  const BattleActor actor = call::actor_from_id(rdram, id);
  if (!actor)
    return;
  // For the player the part index is ignored and the actor's position is set. For a partner or an
  // enemy only the named part moves, and an index with no part changes nothing.
  if (actor_class == actor_id::kPlayer) {
    actor.position().set(x, y, z);
  } else if (const ActorPartRecord part = call::actor_part_by_index(rdram, actor, part_index)) {
    part.own_position().set(x, y, z);
  }
}
GUEST_FUNCTION(kBattleSection, 0x80269C70, store_part_location)

void store_actor_station(guest::Rdram rdram, int32_t id, float x, float y, float z) {
  // Sets the home alone, so the actor stays where it stands.
  if (const BattleActor actor = call::actor_from_id(rdram, id))
    actor.home().set(x, y, z);
}
GUEST_FUNCTION(kBattleSection, 0x80269D20, store_actor_station)

int32_t PutActorLocation(guest::Rdram, ScriptInstance script, bool) {
  return actor_positions::with_actor(script, actor_positions::position, actor_positions::put_ints);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026AE40, PutActorLocation)

int32_t PutActorStation(guest::Rdram, ScriptInstance script, bool) {
  return actor_positions::with_actor(script, actor_positions::home, actor_positions::put_ints);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026A2D0, PutActorStation)

int32_t PlantActor(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  if (const BattleActor actor = args.next_actor()) {
    // The home is written first because the position is then copied from it; the other order would
    // place the actor at its old home.
    actor_positions::put_ints(args, actor.home());
    const Vec3f home = actor.home();
    actor.position().set(home.x(), home.y(), home.z());
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026A1EC, PlantActor)

int32_t NudgeActorLocation(guest::Rdram, ScriptInstance script, bool) {
  return actor_positions::with_actor(script, actor_positions::position, actor_positions::nudge);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026B92C, NudgeActorLocation)

int32_t FetchActorLocation(guest::Rdram, ScriptInstance script, bool) {
  return actor_positions::with_actor(script, actor_positions::position, actor_positions::fetch_truncated);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026AAA8, FetchActorLocation)

int32_t FetchActorStation(guest::Rdram, ScriptInstance script, bool) {
  return actor_positions::with_actor(script, actor_positions::home, actor_positions::fetch_truncated);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026AD74, FetchActorStation)

int32_t HeadActorToStation(guest::Rdram, ScriptInstance script, bool) {
  return actor_positions::head_to(script, actor_positions::goal);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80269EC4, HeadActorToStation)

int32_t HeadActorAuxToStation(guest::Rdram, ScriptInstance script, bool) {
  return actor_positions::head_to(script, actor_positions::aux_goal);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80269F2C, HeadActorAuxToStation)

// The index is not checked against the table, which comes with the battle code's data.
int32_t HeadActorToSlotPosition(guest::Rdram rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const int32_t n = args.next_int();
  if (actor) {
    // The row holds integers, which are converted to floats for the goal. All three axes are
    // replaced, and no keep marker applies here.
    const HomePosition row = HomePosition(rdram, data::kBuiltInHomePositions).at(n);
    actor.motion().goal().set(static_cast<float>(row.axis(0)), static_cast<float>(row.axis(1)),
                              static_cast<float>(row.axis(2)));
  }
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x80269F94, HeadActorToSlotPosition)

int32_t PutActorDestination(guest::Rdram, ScriptInstance script, bool) {
  // Unlike PutActorLocation, this accepts the keep marker for each axis, so a script can redirect
  // an actor along one axis only.
  return actor_positions::with_actor(script, actor_positions::goal, actor_positions::put_destination);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026A510, PutActorDestination)

int32_t PutActorAuxDestination(guest::Rdram, ScriptInstance script, bool) {
  return actor_positions::with_actor(script, actor_positions::aux_goal, actor_positions::put_destination);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026A62C, PutActorAuxDestination)

int32_t NudgeActorDestination(guest::Rdram, ScriptInstance script, bool) {
  // Shifts the goal from its present value, so repeated calls add up.
  return actor_positions::with_actor(script, actor_positions::goal, actor_positions::nudge);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026A748, NudgeActorDestination)

int32_t FetchActorDestination(guest::Rdram, ScriptInstance script, bool) {
  return actor_positions::with_actor(script, actor_positions::goal, actor_positions::fetch_truncated);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026A820, FetchActorDestination)

int32_t FetchActorAuxDestination(guest::Rdram, ScriptInstance script, bool) {
  return actor_positions::with_actor(script, actor_positions::aux_goal, actor_positions::fetch_truncated);
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026A8EC, FetchActorAuxDestination)

int32_t FetchPartDestination(guest::Rdram, ScriptInstance script, bool) {
  BattleScriptArgs args(script);
  const BattleActor actor = args.next_actor();
  const ActorPartRecord part = args.next_part(actor);
  // A part may have no motion record, so its pointer is tested before the goal is read. In that
  // case the three output variables are left unwritten, just as for a missing part.
  if (part && part.motion_ptr() != 0)
    actor_positions::fetch_truncated(args, part.motion().goal());
  return kScriptDoneGoOn;
}
GUEST_SCRIPT_NATIVE(kBattleSection, 0x8026A9B8, FetchPartDestination)

}  // namespace game
